#include "transformer/main_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/field_undo.h"
#include "common/widgets/menus.h"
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
#include <QScopedValueRollback>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>
#include <map>

using common::name_control;
using common::to_qt;
using common::to_text;

namespace transformer {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString approx_caption = QStringLiteral("Rectified DC (Approx)");
const QString plus_minus_caption = QStringLiteral("Rectified DC Volts (+/-)");
const QString data_error_title = QStringLiteral("Transformer Calculator Data Error");

struct FrameRow {
    Frame frame;
    const char* name;
    const char* caption;
};

const FrameRow frame_rows[] = {
    { Frame::Inputs, "Frame1", "Input Parameters" },
    { Frame::Outputs, "Frame2", "Output Parameters" },
    { Frame::DcConditions, "Frame3", "DC Conditions" },
};

const char* const mains_settings[] = { "240V 50Hz", "230V 50Hz", "220V 50Hz", "120V 60Hz", "115V 60Hz" };

// The place of a calculation input among FieldTexts' texts.
size_t input_index(Field field) { return size_t(field_number(field) - 1); }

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
    std::vector<ResultSection> sections;
    for (const FrameRow& frame : frame_rows) {
        ResultSection section {
            to_text(common::caption_without_markers(findChild<QGroupBox*>(frame.name)->title())), {}
        };
        for (const FieldRow& row : field_table) {
            if (row.frame != frame.frame)
                continue;
            const QLabel* caption = findChild<QLabel*>(row.caption_label);
            section.rows.push_back({ to_text(common::caption_without_markers(caption->text())),
                to_text(field(row.field)->text()), row.unit ? row.unit : "" });
        }
        sections.push_back(std::move(section));
    }
    sections[0].rows.push_back(
        { to_text(common::caption_without_markers(findChild<QLabel*>("Label51")->text())),
            to_text(m_mains_field->currentText()), "" });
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
    build_layout();
    build_undo();
    build_menus();
    install_reading_marks();
    m_instructions->explain_controls(*this, [this] { m_links.show_test_circuits(); });
    clear_fields();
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
    for (QWidget* widget = m_instructions; widget != nullptr; widget = widget->parentWidget())
        if (widget->layout() != nullptr)
            widget->layout()->invalidate();
    adjustSize();
    resize(width(), std::max(height(), sizeHint().height()));
}

void MainWindow::build_menus()
{
    using common::add_item;
    QMenu* file = common::add_menu(*menuBar(), QStringLiteral("file"), QStringLiteral("&File"));
    // The same keys on every desktop, whatever its own bindings say.
    add_item(*file, QStringLiteral("file_new"), QStringLiteral("&New"), this, &MainWindow::file_new_clicked,
        QKeySequence(Qt::CTRL | Qt::Key_N));
    add_item(
        *file, QStringLiteral("file_load"), QStringLiteral("&Load"), this,
        [this] { m_links.show_select_file(FileMode::Load); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    add_item(
        *file, QStringLiteral("file_save"), QStringLiteral("&Save"), this,
        [this] { m_links.show_select_file(FileMode::Save); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_recent = std::make_unique<common::RecentFiles>(
        *this, *file, [this](const QString& path) { open_data_file(path); });
    add_item(*file, QStringLiteral("file_save_pdf"), QStringLiteral("Save &as PDF..."), this,
        &MainWindow::file_save_pdf_clicked);
    // The circuit of the last supply simulation; the Supply Simulation window
    // holds it and offers the same item.
    add_item(*file, QStringLiteral("file_export_netlist"), QStringLiteral("&Export Supply Netlist..."), this,
        [this] { show_supply_window()->export_netlist_clicked(); });
    add_item(*file, QStringLiteral("file_print"), QStringLiteral("&Print"), this,
        &MainWindow::file_print_clicked, QKeySequence(Qt::CTRL | Qt::Key_P));
    add_item(*file, QStringLiteral("file_exit"), QStringLiteral("E&xit"), this, &MainWindow::exit_clicked,
        QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = common::add_menu(*menuBar(), QStringLiteral("edit"), QStringLiteral("&Edit"));
    m_undo->add_actions(*edit);
    edit->addSeparator();
    add_item(*edit, QStringLiteral("edit_copy_results"), QStringLiteral("&Copy Results"), this,
        &MainWindow::edit_copy_results_clicked);
    QMenu* view = common::add_menu(*menuBar(), QStringLiteral("view"), QStringLiteral("&View"));
    add_item(*view, QStringLiteral("view_load_curve"), QStringLiteral("&Load Curve..."), this,
        &MainWindow::view_load_curve_clicked);
    add_item(*view, QStringLiteral("view_simulate_supply"), QStringLiteral("&Simulate Supply..."), this,
        [this] { show_supply_window(); });

    QMenu* help = common::add_menu(*menuBar(), QStringLiteral("help"), QStringLiteral("&Help"));
    QMenu* circuit = common::add_submenu(*help, QStringLiteral("help_circuit"), QStringLiteral("&Circuit"));
    add_item(*circuit, QStringLiteral("help_circuit_equiv"), QStringLiteral("&Equivalent Circuit"), this,
        [this] { m_links.show_equivalent_circuit(); });
    add_item(*circuit, QStringLiteral("help_circuit_test"), QStringLiteral("&Test Circuits"), this,
        [this] { m_links.show_test_circuits(); });
    add_item(
        *help, QStringLiteral("help_help"), QStringLiteral("&Help"), this, [this] { m_links.show_help(); });
    add_item(*help, QStringLiteral("help_about"), QStringLiteral("&About"), this,
        [this] { m_links.show_about(); });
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

    std::map<Frame, QGroupBox*> frames;
    std::map<Frame, QGridLayout*> grids;
    for (const FrameRow& row : frame_rows) {
        auto* frame = make_frame(row.name, QString::fromLatin1(row.caption));
        auto* grid = new QGridLayout(frame);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(0, 1);
        grid->setColumnMinimumWidth(2, 70);
        frames[row.frame] = frame;
        grids[row.frame] = grid;
    }
    std::map<Frame, int> next_row;
    for (const FieldRow& row : field_table) {
        QGridLayout* grid = grids.at(row.frame);
        const int r = next_row[row.frame]++;
        QLabel* caption = make_label(row.caption_label, QString::fromLatin1(row.caption), Qt::AlignRight);
        auto* text = new QLineEdit;
        name_control(
            text, QStringLiteral("Text%1").arg(field_number(row.field)), QString::fromLatin1(row.caption));
        text->setFixedWidth(80);
        if (!row.typed) {
            // Out of the tab order, but a click lets the user scroll
            // through a long value and copy it.
            text->setReadOnly(true);
            text->setFocusPolicy(Qt::ClickFocus);
        }
        m_fields[size_t(field_number(row.field))] = text;
        // The caption labels its field, for a screen reader and for the
        // instructions panel, which explains the caption of the field
        // the keyboard reaches.
        caption->setBuddy(text);
        grid->addWidget(caption, r, 0);
        grid->addWidget(text, r, 1);
        if (row.unit_label)
            grid->addWidget(make_label(row.unit_label, QString::fromLatin1(row.unit), Qt::AlignLeft), r, 2);
        if (row.field == Field::RectifiedDc)
            m_rectified_caption = caption;
    }

    QGridLayout* inputs = grids.at(Frame::Inputs);
    QLabel* mains_caption = make_label("Label51", QStringLiteral("Mains Voltage && Freq."), Qt::AlignLeft);
    m_mains_field = new QComboBox;
    name_control(m_mains_field, "Combo1", mains_caption->text());
    m_mains_field->setEditable(true);
    m_mains_field->setInsertPolicy(QComboBox::NoInsert);
    m_mains_field->setCompleter(nullptr); // the text is what was typed, never completed to an entry
    for (const char* setting : mains_settings)
        m_mains_field->addItem(setting);
    m_mains_field->setCurrentText(mains_settings[0]);
    mains_caption->setBuddy(m_mains_field); // shows "&&" as a single "&"
    const int last = inputs->rowCount();
    inputs->addWidget(mains_caption, last, 0, 1, 1);
    inputs->addWidget(m_mains_field, last, 1, 1, 2);

    QGroupBox* instructions_frame = make_frame("Frame4", QStringLiteral("Instructions && Comments"));
    m_instructions = new FieldHelpPanel;
    auto* instructions = new QVBoxLayout(instructions_frame);
    instructions->addWidget(m_instructions);

    auto make_button = [this](const char* name, const QString& caption, void (MainWindow::*handler)()) {
        auto* button = new QPushButton(caption);
        name_control(button, name, caption);
        // Enter on a focused button presses that button, as Enter elsewhere
        // presses Calculate.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    QPushButton* calculate
        = make_button("Command1", QStringLiteral("&Calculate"), &MainWindow::calculate_clicked);
    QPushButton* reset = make_button("Command4", QStringLiteral("&Reset"), &MainWindow::reset_clicked);
    QPushButton* clear_all
        = make_button("Command2", QStringLiteral("Clear &All"), &MainWindow::clear_all_clicked);
    QPushButton* exit = make_button("Command3", QStringLiteral("E&xit"), &MainWindow::exit_clicked);
    calculate->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { calculate, reset, clear_all, exit })
        buttons->addWidget(button);

    auto* line = new QFrame;
    line->setObjectName("Line2");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setFixedHeight(3);
    QPalette line_colour = line->palette();
    line_colour.setColor(QPalette::WindowText, Qt::darkGray);
    line->setPalette(line_colour);

    auto* columns = new QGridLayout;
    columns->setSpacing(8);
    columns->addWidget(frames.at(Frame::Inputs), 0, 0);
    columns->addWidget(instructions_frame, 1, 0, 2, 1);
    columns->addWidget(frames.at(Frame::Outputs), 0, 1);
    columns->addWidget(frames.at(Frame::DcConditions), 1, 1);
    columns->addLayout(buttons, 2, 1);
    columns->setRowStretch(1, 1);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(client);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(line);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(columns);
    outer->addLayout(body);

    // The inputs in the order of the screen (leaving Text7 fills in Text6
    // before the user reaches it; leaving Text8 fills in Text24), the
    // buttons, then the result the user may type into, and the mains.
    std::vector<QWidget*> order;
    for (const FieldRow& row : field_table)
        if (is_calculation_input(row))
            order.push_back(field(row.field));
    order.insert(order.end(), { calculate, clear_all, exit, reset });
    for (const FieldRow& row : field_table)
        if (row.typed && !is_calculation_input(row))
            order.push_back(field(row.field));
    order.push_back(m_mains_field);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (Field left : { Field::RatedVolts, Field::RatedVa, Field::LoadCurrent })
        field(left)->installEventFilter(this);
    common::on_event(
        field(Field::RectifiedDc), QEvent::MouseButtonDblClick, [this] { rectified_dc_double_clicked(); });
    common::on_event(
        m_rectified_caption, QEvent::MouseButtonDblClick, [this] { rectified_dc_double_clicked(); });
}

// Every field, and beside them the mains, the caption of Text18 and the red
// marks: what the program writes there, a step at a time.
void MainWindow::build_undo()
{
    std::vector<QLineEdit*> fields;
    for (const FieldRow& row : field_table)
        fields.push_back(field(row.field));
    common::FieldUndo::Extra extra;
    extra.read = [this] {
        m_recorded_mains = m_mains_field->currentText();
        QStringList red;
        for (Field marked : m_red_fields)
            red << QString::number(field_number(marked));
        const common::ByteText line = mains();
        return QStringList { QString::fromLatin1(line.bytes().data(), qsizetype(line.bytes().size())),
            m_rectified_caption->text(), red.join(u' ') };
    };
    extra.write = [this](const QStringList& state) {
        if (m_mains_field->currentText() == m_recorded_mains) {
            set_mains(common::ByteText::from_bytes(state.at(0).toLatin1().toStdString()));
            m_recorded_mains = m_mains_field->currentText();
        }
        set_rectified_caption(state.at(1));
        const QStringList red = state.at(2).split(u' ', Qt::SkipEmptyParts);
        for (const FieldRow& row : field_table)
            if (row.warning != Warning::None)
                set_warning(row.field, red.contains(QString::number(field_number(row.field))));
    };
    m_undo = new common::FieldUndo(this, std::move(fields), std::move(extra));
    // The record holds the full-load voltage as Text4 was last left; a step
    // undone or redone puts it back as a loaded file does.
    // The values put back read from their start, as the program shows them.
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, [this] {
        if (m_recording)
            return;
        rated_volts_left();
        for (const FieldRow& row : field_table)
            if (!field(row.field)->hasFocus())
                field(row.field)->setCursorPosition(0);
    });
}

void MainWindow::record_change(const QString& what, const std::function<void()>& change)
{
    if (m_recording || m_undo == nullptr) {
        change();
        return;
    }
    QScopedValueRollback recording(m_recording, true);
    m_undo->record(what, change);
}

MainWindow::~MainWindow()
{
    // The stack empties itself as it ends, after this window has.
    QObject::disconnect(&m_undo->stack(), nullptr, this, nullptr);
    delete m_load_curve_window.data();
    delete m_supply_window.data();
}

QString MainWindow::text(int number) const { return m_fields.at(size_t(number))->text(); }

void MainWindow::show_text(int number, const QString& text) { show_value(m_fields.at(size_t(number)), text); }

void MainWindow::set_mains(common::ByteText line)
{
    m_mains_line = std::move(line);
    m_mains_field->setCurrentText(to_qt(m_mains_line.shown()));
}

common::ByteText MainWindow::mains() const
{
    return m_mains_line.edited(to_text(m_mains_field->currentText()));
}

void MainWindow::set_title_suffix(const QString& suffix) { setWindowTitle(window_title() + " - " + suffix); }

void MainWindow::set_warning(Field which, bool red)
{
    QLineEdit* text = field(which);
    // Red is not the only cue: the warning is also in the tooltip and the
    // accessible description, for those who cannot tell red apart.
    const QString cue = field_row(which).warning == Warning::DutyCycle
        ? QStringLiteral("duty cycle below 100%: not recommended for a linear supply")
        : QStringLiteral("over temperature: copper loss above VA/10");
    if (red) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::Base, QColor(255, 0, 0));
        palette.setColor(QPalette::Text, Qt::black);
        text->setPalette(palette);
        m_red_fields.insert(which);
    } else {
        // Back to the window colour, whatever it is now or becomes later.
        text->setPalette(QPalette());
        m_red_fields.erase(which);
    }
    text->setToolTip(red ? cue : QString());
    text->setAccessibleDescription(red ? cue : QString());
}

void MainWindow::calculate_clicked()
{
    FieldTexts fields;
    Cycle cycle;
    record_change(QStringLiteral("Calculate"), [&] {
        common::BusyPointer busy;
        set_rectified_caption(approx_caption);
        for (const FieldRow& row : field_table)
            if (is_calculation_input(row))
                fields.text[input_index(row.field)] = to_text(field(row.field)->text());
        fields.mains = to_text(m_mains_field->currentText());
        m_curve_base = CurveBase { m_model, fields };
        cycle = run_calculation_cycle(m_model, fields);
        for (size_t i = 0; i < cycle.runs.size(); ++i) {
            if (i > 0) {
                show_value(field(Field::PrimaryResistance), to_qt(cycle.raised_primary_text));
                show_value(field(Field::SecondaryResistance), to_qt(cycle.raised_secondary_text));
            }
            show_calculation(cycle.runs[i]);
        }
        refresh_load_curve();
    });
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

// Writes what the steps the calculation completed show, field by field as
// the table says, and the warnings of the steps that decide them.
void MainWindow::show_calculation(const Calculation& calc)
{
    const int done = calc.completed_step;
    for (const FieldRow& row : field_table)
        if (row.shown != nullptr && row.step <= done)
            if (auto text = row.shown(calc))
                show_value(field(row.field), to_qt(*text));
    for (const FieldRow& row : field_table) {
        if (row.warning == Warning::None || warning_step(row.warning) > done)
            continue;
        // A mark on a typed field stays until Reset or Clear All: the
        // raised resistances are still in it.
        const bool red = warning_raised(row.warning, calc);
        if (red || !row.typed)
            set_warning(row.field, red);
    }
}

void MainWindow::clear_fields()
{
    for (QLineEdit* text : m_fields)
        if (text != nullptr)
            text->clear();
    m_model.overheat_state = OverheatState::None;
    for (const FieldRow& row : field_table)
        if (row.warning == Warning::OverTemperature)
            set_warning(row.field, false);
    set_rectified_caption(approx_caption);
    m_instructions->setText(default_instructions());
    setWindowTitle(window_title());
    // The curve drawn was that of the fields just cleared.
    m_curve_base.reset();
    refresh_load_curve();
}

void MainWindow::clear_all_clicked()
{
    record_change(QStringLiteral("Clear All"), [this] { clear_fields(); });
}

void MainWindow::exit_clicked() { common::end_program(); }

void MainWindow::file_new_clicked()
{
    record_change(QStringLiteral("New"), [this] {
        clear_fields();
        set_mains(common::ByteText(mains_settings[0]));
    });
    field(Field::PrimaryResistance)->setFocus();
}

common::FieldTexts MainWindow::typed_fields() const
{
    common::FieldTexts texts;
    for (const FieldRow& row : field_table)
        if (is_calculation_input(row))
            texts.emplace_back(field(row.field)->objectName(), field(row.field)->text());
    texts.emplace_back(m_mains_field->objectName(), m_mains_field->currentText());
    return texts;
}

void MainWindow::restore_fields(const common::FieldTexts& texts)
{
    for (const auto& [name, text] : texts) {
        if (name == m_mains_field->objectName())
            set_mains(common::ByteText(to_text(text)));
        for (const FieldRow& row : field_table)
            if (is_calculation_input(row) && name == field(row.field)->objectName())
                show_value(field(row.field), text);
    }
    // As after a load: the record follows the restored rated voltage and load current.
    rated_volts_left();
    load_current_left();
}

QStringList MainWindow::recent_files() const { return m_recent->files(); }

void MainWindow::set_recent_files(const QStringList& files) { m_recent->set_files(files); }

bool MainWindow::open_data_file(const QString& path) { return m_links.open_data_file(path); }

void MainWindow::remember_file(const QString& path) { m_recent->add(path); }

void MainWindow::reset_clicked()
{
    record_change(QStringLiteral("Reset"), [this] {
        // Nothing saved yet gives empty fields.
        m_model.primary_ohms = m_model.saved_primary_ohms.value_or(0);
        m_model.secondary_ohms = m_model.saved_secondary_ohms.value_or(0);
        show_value(field(Field::PrimaryResistance), to_qt(common::general_text(m_model.saved_primary_ohms)));
        show_value(
            field(Field::SecondaryResistance), to_qt(common::general_text(m_model.saved_secondary_ohms)));
        for (const FieldRow& row : field_table)
            if (row.warning == Warning::OverTemperature)
                set_warning(row.field, false);
    });
}

// Text18 is named by the caption beside it, so a screen reader says which of
// the two values the field holds.
void MainWindow::set_rectified_caption(const QString& caption)
{
    m_rectified_caption->setText(caption);
    field(Field::RectifiedDc)->setAccessibleName(caption);
}

void MainWindow::rectified_dc_double_clicked()
{
    QLineEdit* dc = field(Field::RectifiedDc);
    const bool halving = m_rectified_caption->text() == approx_caption;
    const double value = number(dc);
    const double next = halving ? value / 2 : value * 2;
    if (!std::isfinite(next))
        return; // no number to show: the display stays as it is
    record_change(
        halving ? QStringLiteral("Halve Rectified DC") : QStringLiteral("Double Rectified DC"), [&] {
            set_rectified_caption(halving ? plus_minus_caption : approx_caption);
            show_value(dc, general(next));
        });
}

void MainWindow::rated_volts_left() { m_model.full_load_volts = number(field(Field::RatedVolts)); }

void MainWindow::rated_va_left()
{
    m_model.no_load_volts = number(field(Field::NoLoadVolts));
    m_model.rated_va = number(field(Field::RatedVa));
    if (m_model.no_load_volts == 0 || m_model.rated_va == 0)
        return;
    const auto ohms = recommended_corner_load(m_model.no_load_volts, m_model.rated_va);
    if (!ohms)
        return; // no number to show: what the user typed stays
    m_model.corner_load_ohms = *ohms;
    show_value(field(Field::CornerLoad), picture(*ohms));
}

bool MainWindow::load_current_left()
{
    m_model.load_amps = number(field(Field::LoadCurrent));
    const auto ohms = equivalent_load(m_model.full_load_volts, m_model.load_amps);
    if (!ohms) {
        // A current of 0 gives no resistance: an empty field, never a stale one.
        field(Field::EquivalentLoad)->clear();
        return false;
    }
    m_model.equiv_load_ohms = *ohms;
    show_value(field(Field::EquivalentLoad), picture(*ohms));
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
        calculate_clicked();
        return;
    case Qt::Key_Escape:
        clear_all_clicked();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A field loses the focus when the user moves to another control, not
    // when another window or a popup takes it for a while. What leaving a
    // field writes into another is a step of its own for Undo.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == field(Field::RatedVolts))
                rated_volts_left();
            else if (watched == field(Field::RatedVa))
                record_change(QStringLiteral("Recommended Load Resistance"), [this] { rated_va_left(); });
            else if (watched == field(Field::LoadCurrent))
                record_change(QStringLiteral("Equivalent Load Resistance"), [this] { load_current_left(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace transformer
