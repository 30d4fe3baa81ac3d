// supply_simulation: the Supply Simulation window: the transformer of the
// main window's last Calculate, with its bridge and reservoir capacitor, run
// as a transient in the circuit simulator beside the quick model. It reads its own few fields,
// runs simulate_supply on a worker thread (with progress and Cancel), and
// shows the plot of the last two mains cycles, the table of figures and the
// headroom check; File > Export Supply Netlist... saves the circuit it ran.
// The circuit, the figures and the settle rule are the engine's.
#pragma once

#include "transformer/model.h"
#include "transformer/spice_runner.h"
#include "transformer/supply_simulation.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QValueAxis;

namespace transformer {

class SupplySimulationWindow final : public QWidget {
public:
    // model gives the record as the main window's last Calculate left it.
    explicit SupplySimulationWindow(std::function<Model()> model, QWidget* parent = nullptr,
        std::unique_ptr<SpiceRunner> runner = nullptr);
    ~SupplySimulationWindow() override;

    static QString title(); // "Supply Simulation"

    void simulate_clicked();
    void cancel_clicked();
    void export_netlist_clicked();
    // Saves the netlist of the last result; a message and false when there is
    // none or the file cannot be written.
    bool export_netlist(const QString& path);

    bool running() const { return m_worker.joinable(); }
    // The last finished simulation, when it succeeded.
    const std::optional<SupplySimulation>& result() const { return m_result; }
    // The line under the progress bar, as the user reads it.
    QString status() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_chart();
    void follow_palette();
    void show_progress(const SupplyProgress& progress);
    void finish(SupplySimulation simulation);
    void show_result(const SupplySimulation& simulation);
    void set_running(bool running);
    void stop_worker();

    std::function<Model()> m_model;
    std::unique_ptr<SpiceRunner> m_runner;
    std::thread m_worker;
    std::atomic<bool> m_cancel { false };
    std::optional<SupplySimulation> m_result;

    QLineEdit* m_diode_field { nullptr };
    QComboBox* m_load_kind { nullptr };
    QLineEdit* m_tolerance_field { nullptr };
    QLineEdit* m_needed_field { nullptr };
    QLabel* m_diode_note { nullptr };
    QPushButton* m_simulate { nullptr };
    QPushButton* m_cancel_button { nullptr };
    QProgressBar* m_progress { nullptr };
    QLabel* m_status { nullptr };
    QChart* m_chart { nullptr };
    QValueAxis* m_time_axis { nullptr };
    QValueAxis* m_volts_axis { nullptr };
    QValueAxis* m_amps_axis { nullptr };
    QLineSeries* m_secondary { nullptr };
    QLineSeries* m_output { nullptr };
    QLineSeries* m_diode { nullptr };
    QTableWidget* m_table { nullptr };
    QLabel* m_headroom { nullptr };
};

} // namespace transformer
