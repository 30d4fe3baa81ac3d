// Form1: the calculator window "Barvion Calculator": the reference voltage and LED
// current fields with "Calculate Ideal", the two resistor fields with
// "Calculate Actual", the chip diagram, and the link label that starts
// shelexec with the maker's web site. The formulas are in bar_graph; this
// window moves the field texts in and out and shows why a calculation stopped.
#pragma once

#include "barvion/bar_graph.h"
#include "barvion/find_pairs_window.h"
#include "barvion/tolerance_window.h"
#include "common/program_starter.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace common {
class LinkLabel;
}

namespace barvion {

class MainWindow final : public QWidget {
public:
    // The starter starts shelexec when the link label is clicked.
    explicit MainWindow(common::ProgramStarter& starter, QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void form_load();
    void command1_click();
    void command2_click();
    void label2_mouse_move();
    void label2_click();
    void form_mouse_move();
    // main_window_design.cpp: the Design menu, Find Pairs and Tolerance.
    void build_menus();
    void design_find_pairs_click();
    void design_tolerance_click();
    void use_pair(const PairSet& pair);
    std::optional<PairTargets> targets_or_message();
    std::optional<std::pair<double, double>> resistors_or_message();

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
    QMenuBar* m_menu_bar { nullptr }; // above the controls, which keep their places
    QPointer<FindPairsWindow> m_find_pairs;
    QPointer<ToleranceWindow> m_tolerance;
};

} // namespace barvion
