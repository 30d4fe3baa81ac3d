// zarvel: the main window of zarvel: seven number fields, the two calculate buttons,
// the schematic, the help line and the Help menu's reference windows. It
// reads and writes its fields; the arithmetic is in filter_equations.
#pragma once

#include "common/design_file.h"
#include "common/preferred_values.h"
#include "common/session_memory.h"
#include "zarvel/about_window.h"
#include "zarvel/filter_response.h"
#include "zarvel/find_parts_window.h"
#include "zarvel/reference_window.h"
#include "zarvel/response_window.h"
#include "zarvel/tolerance_window.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace common {
class DesignFiles;
class FieldUndo;
class MakerLogo;
}

namespace zarvel {

struct FilterOutcome;
class SchematicPicture;

class MainWindow final : public QMainWindow, public common::RememberedWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The fields the user typed (not those a calculation wrote), and the
    // recent design files, kept between sessions.
    common::FieldTexts typed_fields() const override;
    void restore_fields(const common::FieldTexts& texts) override;
    QStringList recent_files() const override;
    void set_recent_files(const QStringList& files) override;
    // File > New, Open..., Save, Save As... and Recent.
    common::DesignFiles& design_files() { return *m_files; }

    static QString initial_help_text();

    // Stands for the dialog that asks where to save a netlist; an empty
    // answer cancels. The standard save dialog unless a test sets another.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void set_save_path_chooser(SavePathChooser chooser) { m_choose_save_path = std::move(chooser); }

private:
    void build_menus();
    void build_controls();
    void build_undo();
    void wire_hover_texts();
    void fit_minimum_size();

    void calculate_resistors_clicked();
    void calculate_filter_clicked();
    void clear_clicked();
    void exit_clicked();
    void octaves_chosen();
    void preferred_values_chosen();
    void keyboard_chosen();
    void about_chosen();
    void snap_chosen(common::ESeries series);
    void response_chosen();
    void export_netlist_chosen();
    // main_window_design.cpp: Find Parts, Tolerance and Compensate for GBW.
    void find_parts_chosen();
    void tolerance_chosen();
    void compensate_clicked();
    void use_part_set(const PartSet& set);
    std::optional<PartTargets> targets_or_message(const QString& action);
    void new_design_chosen();
    common::DesignValues design_texts() const;
    void set_design_texts(const common::DesignValues& values);
    template <typename Window> Window* place_over_me(Window* window);

    // Shows the outcome's message, or writes its three results from first.
    // True when the results were written.
    bool show_outcome(const FilterOutcome& outcome, size_t first);
    bool calculate_resistors();
    bool calculate_filter();
    std::string field_text(size_t index) const;
    // Runs a handler as one step of Edit > Undo.
    void as_step(const QString& what, void (MainWindow::*handler)());

    // Freq, Gain or Q (index 0 to 2) as the user asked for it: the asked-for
    // record while the field still shows what the built circuit gives, else
    // the field itself.
    std::string asked_text(size_t index) const;
    bool asked_record_applies(size_t index) const;
    // Puts the values asked for back into Freq, Gain and Q.
    void restore_asked();
    QStringList undo_extra() const;
    void set_undo_extra(const QStringList& texts);
    // The circuit in the fields, or nothing after saying why it cannot be built.
    std::optional<MfbCircuit> circuit_or_message();
    void update_response();
    void set_help_on_hover(QWidget* control, const QString& text);

    std::array<QLineEdit*, 7> m_fields {};
    // Whether each field's text was typed (or opened) rather than written
    // by a calculation or a snap.
    std::array<bool, 7> m_typed {};
    std::array<QLabel*, 7> m_captions {};
    QLabel* m_title { nullptr };
    QLabel* m_design_steps { nullptr };
    QLabel* m_check_steps { nullptr };
    QPushButton* m_calculate_resistors_button { nullptr };
    QPushButton* m_calculate_filter_button { nullptr };
    QPushButton* m_clear_button { nullptr };
    QPushButton* m_exit_button { nullptr };
    SchematicPicture* m_schematic { nullptr };
    common::MakerLogo* m_maker_logo { nullptr };
    QLabel* m_maker_name { nullptr };
    QLabel* m_maker_address { nullptr };
    QFrame* m_rule { nullptr };
    QLineEdit* m_help_line { nullptr };
    QLabel* m_snap_report { nullptr }; // errors of the last snap to preferred values
    QVBoxLayout* m_page { nullptr };
    QMenu* m_edit_menu { nullptr };
    common::FieldUndo* m_undo { nullptr };

    // What the user asked for in Freq, Gain and Q, kept when Calculate F, a
    // snap or Use writes there what the built circuit gives instead; `shown`
    // is what was written. Typing into a field ends its part (`kept`), Clear
    // or a file opened the whole; Calculate R designs for it.
    struct AskedValues {
        std::array<QString, 3> asked;
        std::array<QString, 3> shown;
        std::array<bool, 3> kept { true, true, true };
    };
    std::optional<AskedValues> m_asked;

    double m_gbw { 1e6 }; // Hz, the op-amp of the response window and the netlist
    SavePathChooser m_choose_save_path;
    std::unique_ptr<common::DesignFiles> m_files;

    QPointer<OctavesWindow> m_octaves_window;
    QPointer<PreferredWindow> m_preferred_window;
    QPointer<AboutWindow> m_about_window;
    QPointer<KeyboardWindow> m_keyboard_window;
    QPointer<ResponseWindow> m_response_window;
    QPointer<FindPartsWindow> m_find_parts_window;
    QPointer<ToleranceWindow> m_tolerance_window;
};

} // namespace zarvel
