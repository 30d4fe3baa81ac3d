// tolerance: the "Tolerance" window of barvion: the resistors' tolerance and
// the spread of the chip's reference and adjust current; the least and
// greatest Vref and LED current over every corner, seeded Monte Carlo draws
// with their percentiles, and a histogram of each. The analysis is
// bar_tolerance's; the resistors come from the main window's fields.
#pragma once

#include "barvion/bar_tolerance.h"
#include "common/random.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

namespace common {
class HistogramChart;
class ResultTable;
} // namespace common

namespace barvion {

class ToleranceWindow final : public QWidget {
public:
    // read_resistors gives R1 and R2 (kilo-ohms) from the fields, or nothing
    // after saying why it cannot.
    explicit ToleranceWindow(std::function<std::optional<std::pair<double, double>>()> read_resistors);

    void run();
    // Where New Seed draws from; the program's own generator unless a test sets another.
    void set_seed_source(common::RandomSource& source) { m_seed_source = &source; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<BarToleranceSettings> read_settings();

    std::function<std::optional<std::pair<double, double>>()> m_read_resistors;
    common::Random m_own_random;
    common::RandomSource* m_seed_source { &m_own_random };

    std::array<QLineEdit*, 7> m_fields {};
    QLabel* m_summary { nullptr };
    common::ResultTable* m_figures_table { nullptr };
    std::array<common::HistogramChart*, 2> m_charts {};
};

} // namespace barvion
