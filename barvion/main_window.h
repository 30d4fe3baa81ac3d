// Form1: the calculator window "Barvion Calculator": the reference voltage and LED
// current fields with "Calculate Ideal", the two resistor fields with
// "Calculate Actual", the chip diagram, and the link label that starts
// shelexec with the maker's web site, under a menu bar whose File menu keeps
// designs in files and whose Edit menu undoes what the program wrote into the
// fields. The formulas are in bar_graph; this window moves the field texts in
// and out and shows why a calculation stopped.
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
class FieldUndo;
class HelpTextWindow;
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
    // The menus: File (New, Open..., Save, Save As..., Recent, Exit), Edit
    // (Undo, Redo), Design and Help, in that order.
    void build_menus();
    void file_new_clicked();
    common::DesignValues design_texts() const;
    void set_design_texts(const common::DesignValues& values);
    void clear_fields();
    void calculate_ideal_clicked();
    void calculate_actual_clicked();
    void calculate_ideal();
    void calculate_actual();
    void link_hovered();
    void link_clicked();
    void background_hovered();
    void keyboard_clicked();
    // main_window_design.cpp: the Design menu, Find Pairs and Tolerance.
    void build_design_menu(QMenuBar& menu_bar);
    void find_pairs_clicked();
    void tolerance_clicked();
    void use_pair(const PairSet& pair);
    std::optional<PairTargets> targets_or_message();
    std::optional<std::pair<double, double>> resistors_or_message();

    // Runs a calculation and writes the fields it changed; true when it ran to its end.
    bool calculate(BarOutcome (*calculation)(BarFields&, std::string_view));
    QLineEdit* field(BarField which) const;
    // What an undone step puts back besides the field texts: which fields
    // held typed text and the nearest E24 line.
    QStringList undo_extra() const;
    void set_undo_extra(const QStringList& extra);

    common::ProgramStarter& m_starter;
    std::unique_ptr<common::DesignFiles> m_files;
    common::FieldUndo* m_undo { nullptr };
    // Whether each field's text (in the order of field_names) was typed or
    // opened rather than written by a calculation.
    std::array<bool, 4> m_typed {};
    QLineEdit* m_vref_field { nullptr };
    QLineEdit* m_current_field { nullptr };
    QLineEdit* m_r1_field { nullptr };
    QLineEdit* m_r2_field { nullptr };
    common::LinkLabel* m_link { nullptr };
    QLabel* m_nearest_e24_line { nullptr }; // the nearest E24 pair after Calculate Ideal
    QMenuBar* m_menu_bar { nullptr }; // above the controls, which keep their places
    QPointer<FindPairsWindow> m_find_pairs_window;
    QPointer<ToleranceWindow> m_tolerance_window;
    QPointer<common::HelpTextWindow> m_keyboard_window;
};

} // namespace barvion
