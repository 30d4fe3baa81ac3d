// Form1: the calculator window "Barvion Calculator": the reference voltage and LED
// current fields with "Calculate Ideal", the two resistor fields with
// "Calculate Actual", the chip diagram, and the link label that starts
// shelexec with the maker's web site, under a menu bar whose File menu keeps
// designs in files. The formulas are in bar_graph; this window moves the
// field texts in and out and shows why a calculation stopped.
#pragma once

#include "barvion/bar_graph.h"
#include "barvion/find_pairs_window.h"
#include "barvion/tolerance_window.h"
#include "common/design_file.h"
#include "common/program_starter.h"
#include "common/session_memory.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace common {
class DesignFiles;
class LinkLabel;
}

namespace barvion {

class MainWindow final : public QWidget, public common::RememberedWindow {
public:
    // The starter starts shelexec when the link label is clicked.
    explicit MainWindow(common::ProgramStarter& starter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The fields the user typed (not those a calculation wrote), and the
    // recent design files, kept between sessions.
    common::FieldTexts typed_fields() const override;
    void restore_fields(const common::FieldTexts& texts) override;
    QStringList recent_files() const override;
    void set_recent_files(const QStringList& files) override;
    // File > New, Open..., Save, Save As... and Recent.
    common::DesignFiles& design_files() { return *m_files; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The File menu, first in the menu bar: New, Open..., Save, Save As..., Recent, Exit.
    void build_file_menu();
    void file_new_click();
    common::DesignValues design_texts() const;
    void set_design_texts(const common::DesignValues& values);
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
    std::unique_ptr<common::DesignFiles> m_files;
    // Whether each field's text (Text1 to Text4) was typed or opened rather
    // than written by a calculation.
    std::array<bool, 4> m_typed {};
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
