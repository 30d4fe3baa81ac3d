// find_parts: the "Find Parts" window of zarvel: the capacitor series and
// range, the resistor series and range, and the best ten sets of parts for
// the frequency, gain and Q in the main window's fields, with their errors.
// Use hands the chosen set to the main window; the search is part_search's.
#pragma once

#include "zarvel/part_search.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace common {
class ResultTable;
}

namespace zarvel {

class FindPartsWindow final : public QWidget {
public:
    // read_targets gives the fields' frequency, gain and Q, or nothing after
    // saying why it cannot; use writes a chosen set.
    FindPartsWindow(
        std::function<std::optional<PartTargets>()> read_targets, std::function<void(const PartSet&)> use);

    // Searches with the fields' targets and the ranges set here.
    void search();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void use_clicked();
    std::optional<PartRanges> read_ranges();

    std::function<std::optional<PartTargets>()> m_read_targets;
    std::function<void(const PartSet&)> m_use;
    std::vector<PartSet> m_sets;

    QComboBox* m_capacitor_series { nullptr };
    QComboBox* m_resistor_series { nullptr };
    QLineEdit* m_capacitor_low { nullptr };
    QLineEdit* m_capacitor_high { nullptr };
    QLineEdit* m_resistor_low { nullptr };
    QLineEdit* m_resistor_high { nullptr };
    QLabel* m_summary { nullptr };
    common::ResultTable* m_sets_table { nullptr };
};

} // namespace zarvel
