// Form1: the main window of the transformer calculator: the input fields, the
// results of the model, the instructions area, the buttons and the menus.
// It reads its fields, runs the model and writes the results back, as the
// field table says, each change one step for Edit > Undo; the other windows
// it opens are kept by LinkedWindows, and the instructions area is a
// FieldHelpPanel.
#pragma once

#include "common/byte_text.h"
#include "common/session_memory.h"
#include "common/widgets/report.h"
#include "transformer/field_table.h"
#include "transformer/linked_windows.h"
#include "transformer/model.h"
#include "transformer/results_text.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace common {
class FieldUndo;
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

    // Runs `change`, which writes into the fields, as one step that Edit >
    // Undo reverts; a change made while another is recorded joins that one.
    void record_change(const QString& what, const std::function<void()>& change);

    // The model record the fields feed.
    Model& model() { return m_model; }
    const Model& model() const { return m_model; }

    // The handlers, also run by the data-file loader and by tests. A loaded
    // file refreshes Text24 as leaving Text4 and then Text8 does.
    void calculate_clicked();
    void clear_all_clicked(); // also Esc
    void exit_clicked();
    void reset_clicked();
    void file_new_clicked();
    void file_print_clicked();
    void file_save_pdf_clicked();
    void edit_copy_results_clicked();
    void view_load_curve_clicked();
    // The inputs and results as shown, and the load curve of the last
    // Calculate where the model gives one, as a report dated when.
    common::Report report(const common::DateTime& when) const;
    // Saves the report as a PDF file and says where; a message and false
    // when it cannot.
    bool save_pdf(const QString& path);
    // Prints the report where the print dialog (dialog, when given) says.
    bool print_report(const common::PrintDialog& dialog = {});
    void rectified_dc_double_clicked(); // Text18 or its caption
    void rated_volts_left();
    void rated_va_left();
    // Refreshes Text24 from the stored full-load voltage and Text8; false,
    // with Text24 emptied, when the load current gives no resistance (0).
    bool load_current_left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field(Field which) const { return m_fields[size_t(field_number(which))]; }
    void set_warning(Field which, bool red);
    void set_rectified_caption(const QString& caption);
    void clear_fields();
    void show_calculation(const Calculation& calc);
    void build_menus();
    SupplySimulationWindow* show_supply_window(); // View > Simulate Supply...
    void build_layout();
    void build_undo();
    // The captions, texts and units of every row, frame by frame, as shown.
    std::vector<ResultSection> shown_results() const;

    // main_window_results.cpp: the load curve, the marks on fields not wholly a
    // number, and the field to fill after a failed calculation.
    void refresh_load_curve();
    void install_reading_marks();
    void mark_reading(Field which);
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
    LinkedWindows m_links { *this };
    std::unique_ptr<common::RecentFiles> m_recent;

    // Text1 to Text25 at their numbers, as the field table names them.
    std::array<QLineEdit*, field_table.size() + 1> m_fields {};
    std::array<QAction*, field_table.size() + 1> m_reading_marks {}; // on the calculation's inputs
    std::set<Field> m_red_fields;
    QComboBox* m_mains_field { nullptr };
    QLabel* m_rectified_caption { nullptr };
    FieldHelpPanel* m_instructions { nullptr };
    common::FieldUndo* m_undo { nullptr };
    bool m_recording { false };
    // The mains text as the last recorded step left it: Undo and Redo put
    // back the mains only while the user has not typed another since.
    QString m_recorded_mains;
};

} // namespace transformer
