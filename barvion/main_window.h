// Form1: the calculator window "Barvion Calculator": the reference voltage and LED
// current fields with "Calculate Ideal", the two resistor fields with
// "Calculate Actual", the chip diagram, and the link label that starts
// shelexec with the maker's web site. The formulas are in bar_graph; this
// window moves the field texts in and out and shows why a calculation stopped.
#pragma once

#include "barvion/bar_graph.h"
#include "common/program_starter.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
class LinkLabel;
}

namespace barvion {

class MainWindow final : public QWidget {
public:
    // The starter starts shelexec when the link label is clicked.
    explicit MainWindow(common::ProgramStarter& starter, QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void form_load();
    void command1_click();
    void command2_click();
    void label2_mouse_move();
    void label2_click();
    void form_mouse_move();

    // Runs a calculation and writes the fields it changed; true when it ran to its end.
    bool calculate(BarOutcome (*calculation)(BarFields&, std::string_view));
    QLineEdit* field(BarField which) const;

    common::ProgramStarter& m_starter;
    QLineEdit* m_text1 { nullptr };
    QLineEdit* m_text2 { nullptr };
    QLineEdit* m_text3 { nullptr };
    QLineEdit* m_text4 { nullptr };
    common::LinkLabel* m_label2 { nullptr };
    QLabel* m_label5 { nullptr }; // the nearest E24 pair after Calculate Ideal
};

} // namespace barvion
