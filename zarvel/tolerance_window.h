// tolerance: the "Tolerance" window of zarvel: the parts' tolerances and,
// optionally, the op-amp's GBW with its spread; a seeded Monte Carlo run and
// the worst case over every corner of the circuit in the main window's
// fields, as a table of percentiles and extremes, the yield against limits
// and histograms of f0, gain and Q. The analysis is tolerance_analysis's.
#pragma once

#include "common/random.h"
#include "zarvel/tolerance_analysis.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace common {
class HistogramChart;
class ResultTable;
} // namespace common

namespace zarvel {

class ToleranceWindow final : public QWidget {
public:
    // read_circuit gives the fields' circuit, or nothing after saying why it
    // cannot; ran hears the draws of each run. gbw starts the GBW field.
    ToleranceWindow(std::function<std::optional<MfbCircuit>()> read_circuit,
        std::function<void(const std::vector<MfbParts>&)> ran, double gbw);

    // Runs the analysis with the settings here on the fields' circuit.
    void run();
    // Where New Seed draws from; the program's own generator unless a test sets another.
    void set_seed_source(common::RandomSource& source) { m_seed_source = &source; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void new_seed_clicked();
    std::optional<ToleranceSettings> read_settings();
    std::optional<YieldLimits> read_limits();

    std::function<std::optional<MfbCircuit>()> m_read_circuit;
    std::function<void(const std::vector<MfbParts>&)> m_ran;
    common::Random m_own_random;
    common::RandomSource* m_seed_source { &m_own_random };

    std::array<QLineEdit*, 9> m_fields {};
    QCheckBox* m_use_gbw { nullptr };
    QLabel* m_summary { nullptr };
    QLabel* m_yield { nullptr };
    common::ResultTable* m_figures_table { nullptr };
    std::array<common::HistogramChart*, 3> m_charts {};
};

} // namespace zarvel
