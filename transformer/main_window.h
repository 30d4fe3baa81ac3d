// Form1: the main window of the transformer calculator: the input fields, the
// results of the model, the instructions area, the buttons and the menus.
// It reads its fields, runs the model and writes the results back; the other
// windows it opens are kept by LinkedWindows, and the instructions area is a
// FieldHelpPanel.
#pragma once

#include "common/byte_text.h"
#include "common/session_memory.h"
#include "common/widgets/report.h"
#include "transformer/linked_windows.h"
#include "transformer/model.h"
#include "transformer/results_text.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace common {
class RecentFiles;
}

namespace transformer {

class FieldHelpPanel;
class LoadCurveWindow;
class SupplySimulationWindow;
struct Calculation;

class MainWindow final : public QMainWindow, public common::RememberedWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Text1 to Text9 and the mains setting, and the recent data files, kept
    // between sessions.
    common::FieldTexts typed_fields() const override;
    void restore_fields(const common::FieldTexts& texts) override;
    QStringList recent_files() const override;
    void set_recent_files(const QStringList& files) override;
    // Loads a data file as Select File does (File > Recent, a file named on
    // the command line); a message and false when it cannot.
    bool open_data_file(const QString& path);
    // A data file was loaded or saved.
    void remember_file(const QString& path);
    void file_new_click();

    static QString window_title(); // "Vandra Transformer Calculator"
    static QString default_instructions(); // the text Label42 starts with

    // The text of the input or result field TextN (1 to 25); a value the
    // program shows there reads from its start.
    QString text(int number) const;
    void show_text(int number, const QString& text);
    // The title followed by " - " and the given text (a file name).
    void set_title_suffix(const QString& suffix);

    // set_mains shows in Combo1 the mains line a data file gave; mains() is
    // what Combo1 shows, with that line's own bytes while it still shows it.
    void set_mains(common::ByteText line);
    common::ByteText mains() const;

    // The model record the fields feed.
    Model& model() { return m_model; }
    const Model& model() const { return m_model; }

    // The handlers, also run by the data-file loader and by tests. A loaded
    // file refreshes Text24 as leaving Text4 and then Text8 does.
    void command1_click(); // Calculate
    void command2_click(); // Clear All
    void command3_click(); // Exit
    void command4_click(); // Reset
    void file_print_click();
    void file_save_pdf_click();
    void edit_copy_results_click();
    void view_load_curve_click();
    // The inputs and results as shown, and the load curve of the last
    // Calculate where the model gives one, as a report dated when.
    common::Report report(const common::DateTime& when) const;
    // Saves the report as a PDF file and says where; a message and false
    // when it cannot.
    bool save_pdf(const QString& path);
    // Prints the report where the print dialog (dialog, when given) says.
    bool print_report(const common::PrintDialog& dialog = {});
    void text18_dbl_click(); // also Label34
    void text4_lost_focus();
    void text7_lost_focus();
    // Refreshes Text24 from the stored full-load voltage and Text8; false,
    // with Text24 emptied, when the load current gives no resistance (0).
    bool text8_lost_focus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_red(QLineEdit* field, bool red);
    void set_label34(const QString& caption);
    void show_calculation(const Calculation& calc);
    void build_menus();
    SupplySimulationWindow* show_supply_window(); // View > Simulate Supply...
    void build_layout();
    // The captions, texts and units of every row, frame by frame, as shown.
    std::vector<ResultSection> shown_results() const;

    // main_window_results.cpp: the load curve, the marks on fields not wholly a
    // number, and the field to fill after a failed calculation.
    void refresh_load_curve();
    void install_reading_marks();
    void mark_reading(int field);
    void focus_field_to_fill(const FieldTexts& fields, const Calculation& failed);

    Model m_model;
    common::ByteText m_mains_line;
    // The record and the fields as the last Calculate found them: the
    // transformer whose load curve is drawn.
    struct CurveBase {
        Model model;
        FieldTexts fields;
    };
    std::optional<CurveBase> m_curve_base;
    QPointer<LoadCurveWindow> m_load_curve_window;
    QPointer<SupplySimulationWindow> m_supply_window;
    QAction* m_reading_mark[10] {}; // Text1 to Text9 at their numbers
    LinkedWindows m_links { *this };
    std::unique_ptr<common::RecentFiles> m_recent;

    QLineEdit* m_text[26] {}; // Text1 to Text25 at their numbers
    QComboBox* m_combo1 { nullptr };
    QLabel* m_label34 { nullptr };
    FieldHelpPanel* m_label42 { nullptr };
};

} // namespace transformer
