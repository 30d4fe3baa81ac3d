// find_pairs: the "Find Pairs" window of barvion: a resistor series and
// range, and the best five pairs of R1 and R2 for the reference voltage and
// LED current in the main window's fields, each with what it gives. Use
// hands the chosen pair to the main window; the search is pair_search's.
#pragma once

#include "barvion/pair_search.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace common {
class ResultTable;
}

namespace barvion {

class FindPairsWindow final : public QWidget {
public:
    // read_targets gives the fields' Vref and current, or nothing after
    // saying why it cannot; use writes a chosen pair.
    FindPairsWindow(
        std::function<std::optional<PairTargets>()> read_targets, std::function<void(const PairSet&)> use);

    void search();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void use_clicked();

    std::function<std::optional<PairTargets>()> m_read_targets;
    std::function<void(const PairSet&)> m_use;
    std::vector<PairSet> m_pairs;

    QComboBox* m_series { nullptr };
    QLineEdit* m_low { nullptr };
    QLineEdit* m_high { nullptr };
    QLabel* m_summary { nullptr };
    common::ResultTable* m_pairs_table { nullptr };
};

} // namespace barvion
