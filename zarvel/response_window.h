// response: the "Frequency Response" window of zarvel: gain (dB) and phase against log
// frequency of the circuit in the main window's fields, for an ideal op-amp
// and for one with the gain-bandwidth product set here, f0 and the -3 dB
// points marked, and the gain-bandwidth product the circuit needs. The
// figures come from filter_response; this window plots and writes them.
#pragma once

#include "zarvel/filter_response.h"
#include "zarvel/tolerance_analysis.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class QChart;
class QChartView;
class QAreaSeries;
class QLineSeries;
class QScatterSeries;
class QLogValueAxis;
class QValueAxis;

namespace zarvel {

class ResponseWindow final : public QWidget {
public:
    explicit ResponseWindow(double gbw);

    // Plots the circuit and writes its figures.
    void set_circuit(const MfbCircuit& circuit);
    // Empties the charts and writes why the fields give no circuit.
    void set_no_circuit(const QString& reason);
    double gbw() const { return m_gbw; }
    // Called with the new gain-bandwidth product when the user sets one.
    void on_gbw_change(std::function<void(double)> handler) { m_gbw_changed = std::move(handler); }
    // Called when the user asks for resistors that make up for the op-amp.
    void on_compensate(std::function<void()> handler) { m_compensate = std::move(handler); }
    // Draws the least and greatest gain over the draws of a tolerance run as
    // a band; a new circuit takes it away.
    void set_spread(const std::vector<MfbParts>& draws);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void gbw_entered();
    void refresh();
    void clear_charts();
    void follow_palette();

    std::optional<MfbCircuit> m_circuit;
    double m_gbw { 1e6 };
    std::function<void(double)> m_gbw_changed;
    std::function<void()> m_compensate;
    std::vector<MfbParts> m_spread_draws;

    QLineEdit* m_gbw_field { nullptr };
    QPushButton* m_update_button { nullptr };
    QLabel* m_ideal_line { nullptr };
    QLabel* m_limited_line { nullptr };
    QLabel* m_need_line { nullptr };
    QChartView* m_gain_chart { nullptr };
    QChartView* m_phase_chart { nullptr };
    QLineSeries* m_gain_ideal { nullptr };
    QLineSeries* m_gain_limited { nullptr };
    QScatterSeries* m_marks_ideal { nullptr };
    QScatterSeries* m_marks_limited { nullptr };
    QLineSeries* m_phase_ideal { nullptr };
    QLineSeries* m_phase_limited { nullptr };
    QAreaSeries* m_spread { nullptr };
};

} // namespace zarvel
