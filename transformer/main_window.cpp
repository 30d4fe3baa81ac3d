#include "transformer/main_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/recent_files.h"
#include "transformer/field_help_panel.h"
#include "transformer/load_curve_window.h"
#include "transformer/supply_simulation_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

using common::name_control;
using common::to_qt;
using common::to_text;

namespace transformer {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString approx_caption = QStringLiteral("Rectified DC (Approx)");
const QString plus_minus_caption = QStringLiteral("Rectified DC Volts (+/-)");
const QString data_error_title = QStringLiteral("Transformer Calculator Data Error");

struct Row {
    int field;
    const char* caption_label;
    const char* caption;
    const char* unit_label; // nullptr when the row has no unit
    const char* unit;
};

// Rows top to bottom, as on screen.
const Row input_rows[] = {
    { 1, "Label1", "Primary Resistance", "Label3", "Ohms" },
    { 2, "Label2", "Secondary Resistance", "Label4", "Ohms" },
    { 3, "Label5", "Secondary Volts (No Load)", "Label6", "Volts AC" },
    { 4, "Label7", "Rated Voltage (Full Load)", "Label8", "Volts AC" },
    { 7, "Label13", "Rated VA", nullptr, nullptr },
    { 5, "Label9", "-3dB Frequency *", "Label10", "kHz" },
    { 6, "Label11", "-3dB Load Resistance *", "Label12", "Ohms" },
    { 8, "Label14", "Secondary Load Current", "Label15", "Amps DC" },
    { 24, "Label47", "Equiv. Load Resistance", "Label49", "Ohms" },
    { 9, "Label16", "Filter Cap Size", "Label17", "uF" },
};

const Row output_rows[] = {
    { 10, "Label18", "Loaded Voltage", "Label19", "Volts RMS" },
    { 11, "Label20", "Loaded Current", "Label21", "Amps RMS" },
    { 12, "Label22", "Voltage Drop", "Label23", "Volts RMS" },
    { 13, "Label24", "Regulation Factor", "Label25", "% (DC)" },
    { 14, "Label26", "Nominal Regulation", "Label27", "%" },
    { 15, "Label28", "Leakage Inductance", "Label29", "mH" },
    { 16, "Label30", "Copper Loss", "Label31", "Watts" },
    { 17, "Label32", "Short Circuit Prim. Amps", "Label33", "Amps RMS" },
    { 22, "Label43", "Primary Current", "Label44", "Amps RMS" },
    { 25, "Label50", "Secondary Current", "Label48", "Amps Peak" },
    { 23, "Label45", "Power (at present load)", "Label46", "VA" },
};

const Row dc_rows[] = {
    { 18, "Label34", "Rectified DC (Approx)", "Label35", "Peak Volts" },
    { 19, "Label36", "At DC Load Current", "Label37", "Peak Amps" },
    { 20, "Label38", "Ripple Voltage", "Label39", "Volts P-P" },
    { 21, "Label40", "Duty Cycle", "Label41", "%" },
};

const char* const mains_settings[] = { "240V 50Hz", "230V 50Hz", "220V 50Hz", "120V 60Hz", "115V 60Hz" };

// Fields the user types into; the others only show results.
bool is_editable(int field) { return field <= 9 || field == 25; }

QString picture(double value) { return to_qt(common::picture_text(value)); }
QString general(double value) { return to_qt(common::general_text(value)); }
double number(const QLineEdit* field) { return common::lenient_number(to_text(field->text())); }

// Shows a program-written value from its start: a value longer than its
// field then reads as cut off ("3611111111") rather than as a smaller number
// ("1111111.11"), and a click into the field shows the rest.
void show_value(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

QLabel* make_label(const char* name, const QString& caption, Qt::Alignment alignment)
{
    return common::make_label(nullptr, name, caption, { .alignment = alignment | Qt::AlignVCenter });
}

QGroupBox* make_frame(const char* name, const QString& caption)
{
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    return frame;
}

} // namespace

std::vector<ResultSection> MainWindow::shown_results() const
{
    auto section = [this](const char* frame, const auto& rows) {
        ResultSection result {
            to_text(common::caption_without_markers(findChild<QGroupBox*>(frame)->title())), {}
        };
        for (const Row& row : rows) {
            const QLabel* caption = findChild<QLabel*>(row.caption_label);
            result.rows.push_back({ to_text(common::caption_without_markers(caption->text())),
                to_text(m_text[row.field]->text()), row.unit ? row.unit : "" });
        }
        return result;
    };
    std::vector<ResultSection> sections { section("Frame1", input_rows), section("Frame2", output_rows),
        section("Frame3", dc_rows) };
    sections[0].rows.push_back(
        { to_text(common::caption_without_markers(findChild<QLabel*>("Label51")->text())),
            to_text(m_combo1->currentText()), "" });
    return sections;
}

QString MainWindow::window_title() { return QStringLiteral("Vandra Transformer Calculator"); }

QString MainWindow::default_instructions()
{
    return QStringLiteral(
               "Instructions and comments will appear here when you place the mouse cursor over any of the data input or output field labels.")
        + crlf + crlf
        + QStringLiteral(
            "The purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer.  Note that the input fields marked * are the ONLY optional values.");
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("Form1");
    build_menus();
    build_layout();
    install_reading_marks();
    m_label42->explain_controls(*this, [this] { m_links.show_test_circuits(); });
    command2_click();
    // Data files are saved in the folder the program starts in, unless the
    // user picks another; a save killed there may have left its hidden file.
    common::remove_stale_temporaries(common::to_text(QDir::currentPath()));
    // The panel's height follows its width, which only the laid-out window
    // knows: lay it out here, so that the window is shown once, at its final
    // size, and never grows after its first paint. A hidden widget hands its
    // size to its own layout only when shown, so each is told its size here,
    // containers before what they hold; then every row gets its full height.
    ensurePolished();
    adjustSize();
    for (QWidget* widget : QList<QWidget*> { this } + findChildren<QWidget*>()) {
        QResizeEvent resize(widget->size(), widget->size());
        QCoreApplication::sendEvent(widget, &resize);
    }
    for (QWidget* widget = m_label42; widget != nullptr; widget = widget->parentWidget())
        if (widget->layout() != nullptr)
            widget->layout()->invalidate();
    adjustSize();
    resize(width(), std::max(height(), sizeHint().height()));
}

void MainWindow::build_menus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("file");
    auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    QAction* file_new = add(file, "file_new", tr("&New"), &MainWindow::file_new_click);
    QAction* file_load
        = add(file, "file_load", tr("&Load"), [this] { m_links.show_select_file(FileMode::Load); });
    QAction* file_save
        = add(file, "file_save", tr("&Save"), [this] { m_links.show_select_file(FileMode::Save); });
    m_recent = std::make_unique<common::RecentFiles>(
        *this, *file, [this](const QString& path) { open_data_file(path); });
    add(file, "file_save_pdf", tr("Save &as PDF..."), &MainWindow::file_save_pdf_click);
    // The circuit of the last supply simulation; the Supply Simulation window
    // holds it and offers the same item.
    add(file, "file_export_netlist", tr("&Export Supply Netlist..."),
        [this] { show_supply_window()->export_netlist_clicked(); });
    QAction* file_print = add(file, "file_print", tr("&Print"), &MainWindow::file_print_click);
    QAction* file_exit = add(file, "file_exit", tr("E&xit"), &MainWindow::command3_click);
    // The same keys on every desktop, whatever its own bindings say.
    file_new->setShortcut(Qt::CTRL | Qt::Key_N);
    file_load->setShortcut(Qt::CTRL | Qt::Key_O);
    file_save->setShortcut(Qt::CTRL | Qt::Key_S);
    file_print->setShortcut(Qt::CTRL | Qt::Key_P);
    file_exit->setShortcut(Qt::CTRL | Qt::Key_Q);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName("edit");
    add(edit, "edit_copy_results", tr("&Copy Results"), &MainWindow::edit_copy_results_click);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName("view");
    add(view, "view_load_curve", tr("&Load Curve..."), &MainWindow::view_load_curve_click);
    add(view, "view_simulate_supply", tr("&Simulate Supply..."), [this] { show_supply_window(); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("help");
    QMenu* circuit = help->addMenu(tr("&Circuit"));
    circuit->setObjectName("help_circuit");
    circuit->menuAction()->setObjectName("help_circuit");
    add(circuit, "help_circuit_equiv", tr("&Equivalent Circuit"),
        [this] { m_links.show_equivalent_circuit(); });
    add(circuit, "help_circuit_test", tr("&Test Circuits"), [this] { m_links.show_test_circuits(); });
    add(help, "help_help", tr("&Help"), [this] { m_links.show_help(); });
    add(help, "help_about", tr("&About"), [this] { m_links.show_about(); });
}

SupplySimulationWindow* MainWindow::show_supply_window()
{
    // A window of its own beside this one, with no parent to keep it above
    // this window; it ends with this window.
    return common::show_window(
        m_supply_window, [this] { return new SupplySimulationWindow([this] { return m_model; }); });
}

void MainWindow::build_layout()
{
    auto* client = new QWidget;
    client->setObjectName("client");
    common::set_colours(*client, Qt::white, Qt::black);
    setCentralWidget(client);

    auto add_rows = [this](QGroupBox* frame, auto& rows) {
        auto* grid = new QGridLayout(frame);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(4);
        int r = 0;
        for (const Row& row : rows) {
            QLabel* caption = make_label(row.caption_label, row.caption, Qt::AlignRight);
            auto* text = new QLineEdit;
            name_control(text, QStringLiteral("Text%1").arg(row.field), row.caption);
            text->setFixedWidth(80);
            if (!is_editable(row.field)) {
                // Out of the tab order, but a click lets the user scroll
                // through a long value and copy it.
                text->setReadOnly(true);
                text->setFocusPolicy(Qt::ClickFocus);
            }
            m_text[row.field] = text;
            // The caption labels its field, for a screen reader and for the
            // instructions panel, which explains the caption of the field
            // the keyboard reaches.
            caption->setBuddy(text);
            grid->addWidget(caption, r, 0);
            grid->addWidget(text, r, 1);
            if (row.unit_label)
                grid->addWidget(make_label(row.unit_label, row.unit, Qt::AlignLeft), r, 2);
            if (row.field == 18)
                m_label34 = caption;
            ++r;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnMinimumWidth(2, 70);
        return grid;
    };

    QGroupBox* frame1 = make_frame("Frame1", tr("Input Parameters"));
    QGridLayout* inputs = add_rows(frame1, input_rows);
    QLabel* label51 = make_label("Label51", tr("Mains Voltage && Freq."), Qt::AlignLeft);
    m_combo1 = new QComboBox;
    name_control(m_combo1, "Combo1", label51->text());
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setCompleter(nullptr); // the text is what was typed, never completed to an entry
    for (const char* setting : mains_settings)
        m_combo1->addItem(setting);
    m_combo1->setCurrentText(mains_settings[0]);
    label51->setBuddy(m_combo1); // shows "&&" as a single "&"
    const int last = inputs->rowCount();
    inputs->addWidget(label51, last, 0, 1, 1);
    inputs->addWidget(m_combo1, last, 1, 1, 2);

    QGroupBox* frame2 = make_frame("Frame2", tr("Output Parameters"));
    add_rows(frame2, output_rows);
    QGroupBox* frame3 = make_frame("Frame3", tr("DC Conditions"));
    add_rows(frame3, dc_rows);

    QGroupBox* frame4 = make_frame("Frame4", tr("Instructions && Comments"));
    m_label42 = new FieldHelpPanel;
    auto* instructions = new QVBoxLayout(frame4);
    instructions->addWidget(m_label42);

    auto make_button = [this](const char* name, const QString& caption, void (MainWindow::*handler)()) {
        auto* button = new QPushButton(caption);
        name_control(button, name, caption);
        // Enter on a focused button presses that button, as Enter elsewhere
        // presses Calculate.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    QPushButton* command1 = make_button("Command1", tr("&Calculate"), &MainWindow::command1_click);
    QPushButton* command4 = make_button("Command4", tr("&Reset"), &MainWindow::command4_click);
    QPushButton* command2 = make_button("Command2", tr("Clear &All"), &MainWindow::command2_click);
    QPushButton* command3 = make_button("Command3", tr("E&xit"), &MainWindow::command3_click);
    command1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { command1, command4, command2, command3 })
        buttons->addWidget(button);

    auto* line2 = new QFrame;
    line2->setObjectName("Line2");
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Plain);
    line2->setLineWidth(1);
    line2->setFixedHeight(3);
    QPalette line_colour = line2->palette();
    line_colour.setColor(QPalette::WindowText, Qt::darkGray);
    line2->setPalette(line_colour);

    auto* columns = new QGridLayout;
    columns->setSpacing(8);
    columns->addWidget(frame1, 0, 0);
    columns->addWidget(frame4, 1, 0, 2, 1);
    columns->addWidget(frame2, 0, 1);
    columns->addWidget(frame3, 1, 1);
    columns->addLayout(buttons, 2, 1);
    columns->setRowStretch(1, 1);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(client);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(line2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(columns);
    outer->addLayout(body);

    // Leaving Text7 fills in Text6 before the user reaches it; leaving Text8
    // fills in Text24.
    QWidget* order[] = { m_text[1], m_text[2], m_text[3], m_text[4], m_text[7], m_text[5], m_text[6],
        m_text[8], m_text[9], command1, command2, command3, command4, m_text[25], m_combo1 };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (int n : { 4, 7, 8 })
        m_text[n]->installEventFilter(this);
    common::on_event(m_text[18], QEvent::MouseButtonDblClick, [this] { text18_dbl_click(); });
    common::on_event(m_label34, QEvent::MouseButtonDblClick, [this] { text18_dbl_click(); });
}

MainWindow::~MainWindow()
{
    delete m_load_curve_window.data();
    delete m_supply_window.data();
}

QString MainWindow::text(int number) const { return m_text[number]->text(); }

void MainWindow::show_text(int number, const QString& text) { show_value(m_text[number], text); }

void MainWindow::set_mains(common::ByteText line)
{
    m_mains_line = std::move(line);
    m_combo1->setCurrentText(to_qt(m_mains_line.shown()));
}

common::ByteText MainWindow::mains() const { return m_mains_line.edited(to_text(m_combo1->currentText())); }

void MainWindow::set_title_suffix(const QString& suffix) { setWindowTitle(window_title() + " - " + suffix); }

void MainWindow::set_red(QLineEdit* field, bool red)
{
    // Red is not the only cue: the warning is also in the tooltip and the
    // accessible description, for those who cannot tell red apart.
    const QString cue = field == m_text[21] ? tr("duty cycle below 100%: not recommended for a linear supply")
                                            : tr("over temperature: copper loss above VA/10");
    if (red) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, QColor(255, 0, 0));
        palette.setColor(QPalette::Text, Qt::black);
        field->setPalette(palette);
    } else {
        // Back to the window colour, whatever it is now or becomes later.
        field->setPalette(QPalette());
    }
    field->setToolTip(red ? cue : QString());
    field->setAccessibleDescription(red ? cue : QString());
}

void MainWindow::command1_click()
{
    FieldTexts fields;
    Cycle cycle;
    {
        common::BusyPointer busy;
        set_label34(approx_caption);
        for (int n = 1; n <= 9; ++n)
            fields.text[size_t(n - 1)] = to_text(m_text[n]->text());
        fields.mains = to_text(m_combo1->currentText());
        m_curve_base = CurveBase { m_model, fields };
        cycle = run_calculation_cycle(m_model, fields);
        for (size_t i = 0; i < cycle.runs.size(); ++i) {
            if (i > 0) {
                show_value(m_text[1], to_qt(cycle.raised_primary_text));
                show_value(m_text[2], to_qt(cycle.raised_secondary_text));
            }
            show_calculation(cycle.runs[i]);
        }
        refresh_load_curve();
    }
    const Calculation& last = cycle.last();
    if (!last.ok()) {
        common::show_message(this, to_qt(last.message), data_error_title, common::MessageButtons::Ok,
            common::MessageIcon::Stop);
        focus_field_to_fill(fields, last);
    } else if (cycle.warn_overheated) {
        common::show_message(this,
            "The transformer will run very hot at this load." + crlf + crlf
                + "The winding resistance has been increased by 20% and the calculation has been re-run to obtain a more accurate result",
            QStringLiteral("transformer"));
    }
}

// Writes the results of the steps the calculation completed, in their order.
void MainWindow::show_calculation(const Calculation& calc)
{
    const Model& m = calc.model;
    const int done = calc.completed_step;
    if (done >= 2) {
        if (calc.default_corner_load)
            show_value(m_text[6], picture(m.corner_load_ohms));
        if (calc.default_corner_khz)
            show_value(m_text[5], QStringLiteral("5"));
    }
    if (done >= 3)
        show_value(m_text[24], picture(m.equiv_load_ohms));
    if (done >= 4) {
        show_value(m_text[10], picture(m.loaded_volts));
        show_value(m_text[11], picture(m.loaded_amps));
        show_value(m_text[12], picture(m.volts_drop));
        show_value(m_text[13], picture(m.regulation_pct));
        show_value(m_text[14], picture(m.nominal_reg_pct));
        show_value(m_text[15], picture(m.leakage_mh));
        show_value(m_text[16], picture(m.copper_watts));
    }
    if (done >= 5) {
        if (calc.overheated) {
            for (int n : { 16, 1, 2 })
                set_red(m_text[n], true);
        } else {
            set_red(m_text[16], false);
        }
        show_value(m_text[17], picture(m.short_circuit_amps));
    }
    if (done >= 6) {
        show_value(m_text[22], picture(m.primary_amps));
        show_value(m_text[23], picture(m.load_va));
    }
    if (done >= 7)
        show_value(m_text[25], picture(calc.peak_amps));
    if (done >= 8)
        show_value(m_text[13], picture(m.regulation_pct));
    if (done >= 9) {
        set_red(m_text[21], calc.duty_limited);
        show_value(m_text[18], picture(m.dc_volts));
        show_value(m_text[19], picture(m.dc_amps));
        show_value(m_text[20], picture(m.ripple_volts));
        show_value(m_text[21], picture(m.duty_pct));
    }
}

void MainWindow::command2_click()
{
    for (int n = 1; n <= 25; ++n)
        m_text[n]->clear();
    m_model.overheat_state = OverheatState::None;
    for (int n : { 16, 1, 2 })
        set_red(m_text[n], false);
    set_label34(approx_caption);
    m_label42->setText(default_instructions());
    setWindowTitle(window_title());
    // The curve drawn was that of the fields just cleared.
    m_curve_base.reset();
    refresh_load_curve();
}

void MainWindow::command3_click() { common::end_program(); }

void MainWindow::file_new_click()
{
    command2_click();
    set_mains(common::ByteText(mains_settings[0]));
    m_text[1]->setFocus();
}

common::FieldTexts MainWindow::typed_fields() const
{
    common::FieldTexts texts;
    for (int n = 1; n <= data_field_count; ++n)
        texts.emplace_back(m_text[n]->objectName(), m_text[n]->text());
    texts.emplace_back(m_combo1->objectName(), m_combo1->currentText());
    return texts;
}

void MainWindow::restore_fields(const common::FieldTexts& texts)
{
    for (const auto& [name, text] : texts) {
        if (name == m_combo1->objectName())
            set_mains(common::ByteText(to_text(text)));
        for (int n = 1; n <= data_field_count; ++n)
            if (name == m_text[n]->objectName())
                show_value(m_text[n], text);
    }
    // As after a load: the record follows the restored rated voltage and load current.
    text4_lost_focus();
    text8_lost_focus();
}

QStringList MainWindow::recent_files() const { return m_recent->files(); }

void MainWindow::set_recent_files(const QStringList& files) { m_recent->set_files(files); }

bool MainWindow::open_data_file(const QString& path) { return m_links.open_data_file(path); }

void MainWindow::remember_file(const QString& path) { m_recent->add(path); }

void MainWindow::command4_click()
{
    // Nothing saved yet gives empty fields.
    m_model.primary_ohms = m_model.saved_primary_ohms.value_or(0);
    m_model.secondary_ohms = m_model.saved_secondary_ohms.value_or(0);
    show_value(m_text[1], to_qt(common::general_text(m_model.saved_primary_ohms)));
    show_value(m_text[2], to_qt(common::general_text(m_model.saved_secondary_ohms)));
    for (int n : { 16, 1, 2 })
        set_red(m_text[n], false);
}

// Text18 is named by the caption beside it, so a screen reader says which of
// the two values the field holds.
void MainWindow::set_label34(const QString& caption)
{
    m_label34->setText(caption);
    m_text[18]->setAccessibleName(caption);
}

void MainWindow::text18_dbl_click()
{
    const bool halving = m_label34->text() == approx_caption;
    const double value = number(m_text[18]);
    const double next = halving ? value / 2 : value * 2;
    if (!std::isfinite(next))
        return; // no number to show: the display stays as it is
    set_label34(halving ? plus_minus_caption : approx_caption);
    show_value(m_text[18], general(next));
}

void MainWindow::text4_lost_focus() { m_model.full_load_volts = number(m_text[4]); }

void MainWindow::text7_lost_focus()
{
    m_model.no_load_volts = number(m_text[3]);
    m_model.rated_va = number(m_text[7]);
    if (m_model.no_load_volts == 0 || m_model.rated_va == 0)
        return;
    const auto ohms = recommended_corner_load(m_model.no_load_volts, m_model.rated_va);
    if (!ohms)
        return; // no number to show: what the user typed stays
    m_model.corner_load_ohms = *ohms;
    show_value(m_text[6], picture(*ohms));
}

bool MainWindow::text8_lost_focus()
{
    m_model.load_amps = number(m_text[8]);
    const auto ohms = equivalent_load(m_model.full_load_volts, m_model.load_amps);
    if (!ohms) {
        // A current of 0 gives no resistance: an empty field, never a stale one.
        m_text[24]->clear();
        return false;
    }
    m_model.equiv_load_ohms = *ohms;
    show_value(m_text[24], picture(*ohms));
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_links.close_side_windows();
    if (m_load_curve_window)
        m_load_curve_window->close();
    QMainWindow::closeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        command1_click();
        return;
    case Qt::Key_Escape:
        command2_click();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A field loses the focus when the user moves to another control, not
    // when another window or a popup takes it for a while.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_text[4])
                text4_lost_focus();
            else if (watched == m_text[7])
                text7_lost_focus();
            else if (watched == m_text[8])
                text8_lost_focus();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace transformer
