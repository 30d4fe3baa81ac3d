#include "zarvel/main_window.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/text_file.h"
#include "common/widgets/design_files.h"
#include "common/widgets/field_undo.h"
#include "common/widgets/maker_logo.h"
#include "common/widgets/menus.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/wrapped_label.h"
#include "zarvel/filter_design.h"
#include "zarvel/filter_equations.h"
#include "zarvel/maker.h"
#include "zarvel/parts.h"
#include "zarvel/schematic_picture.h"
#include "zarvel/spice_netlist.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvel {

namespace {

const QString program_title = QStringLiteral("zarvel");
const QString snap_hint = QStringLiteral(
    "Design, Snap to E12, E24 or E96 replaces R1, R2 and R3 by values you can buy; their errors show here.");

const char* const captions[7] = { "Freq (Hz)", "Gain", "Q", "Cap (nF)", "R1 (k)", "R2 (k)", "R3 (k)" };

const char* const caption_help[7] = {
    "Enter frequency in Hz for the filter design",
    "The gain will most commonly be 1.  If higher, limit Q",
    "Q determines bandwidth.  This filter should be limited to Q < 10",
    "Capacitance in nF - e.g. 0.1uF is 100nF (REQUIRED FIELD)",
    "Value for R1 in k-ohms",
    "Value for R2 in k-ohms",
    "Value for R3 in k-ohms",
};

// Wide enough for the longest text a result can take, a negative number in
// exponent form, so that no digit hides past the field's edge.
int result_field_width(const QLineEdit& field)
{
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
    return field.fontMetrics().horizontalAdvance(QStringLiteral("-8.88888888888888E+888")) + 2 * frame + 8;
}

QString indexed(const char* name, size_t index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

void set_white(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(colours);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("zarvel");
    setWindowTitle(program_title);
    build_menus();
    build_controls();
    build_undo();
    wire_hover_texts();
    m_fields[0]->setFocus();
}

MainWindow::~MainWindow()
{
    // The reference windows have no parent; any still open go with the program.
    delete m_octaves_window.data();
    delete m_preferred_window.data();
    delete m_about_window.data();
    delete m_keyboard_window.data();
    delete m_find_parts_window.data();
    delete m_tolerance_window.data();
}

QString MainWindow::initial_help_text()
{
    return QStringLiteral("Move the mouse over any caption for basic help information.");
}

void MainWindow::build_menus()
{
    QMenuBar& bar = *menuBar();
    QMenu* file = common::add_menu(bar, "file", "&File");
    m_files = std::make_unique<common::DesignFiles>(*this, *file,
        common::DesignFileRules { design_kind(), "zrv", "zarvel designs", program_title },
        common::DesignFiles::Fields { [this] { return design_texts(); },
            [this](const common::DesignValues& values) {
                m_undo->record("Open", [&] { set_design_texts(values); });
            },
            [this] { as_step("New", &MainWindow::new_design_chosen); } });
    file->addSeparator();
    // Ctrl+Q as written: the platform's standard Quit key is empty where no
    // desktop theme supplies one.
    common::add_item(
        *file, "file_exit", "E&xit", this, &MainWindow::exit_clicked, QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Undo and Redo join it once the fields they keep exist.
    m_edit_menu = common::add_menu(bar, "edit", "&Edit");

    QMenu* design = common::add_menu(bar, "design", "&Design");
    const std::pair<const char*, common::ESeries> snaps[] = {
        { "Snap to E1&2", common::ESeries::E12 },
        { "Snap to E2&4", common::ESeries::E24 },
        { "Snap to E&96", common::ESeries::E96 },
    };
    for (auto [caption, series] : snaps)
        common::add_item(*design, "design_snap_" + common::to_qt(common::series_name(series)).toLower(),
            caption, this, [this, series] {
                m_undo->record("Snap to " + common::to_qt(common::series_name(series)),
                    [this, series] { snap_chosen(series); });
            });
    design->addSeparator();
    common::add_item(
        *design, "design_response", "&Frequency Response...", this, &MainWindow::response_chosen);
    common::add_item(
        *design, "design_export", "&Export SPICE Netlist...", this, &MainWindow::export_netlist_chosen);
    design->addSeparator();
    common::add_item(*design, "design_find_parts", "Find P&arts...", this, &MainWindow::find_parts_chosen);
    common::add_item(*design, "design_tolerance", "&Tolerance...", this, &MainWindow::tolerance_chosen);

    QMenu* help = common::add_menu(bar, "help", "&Help");
    common::add_item(*help, "help_octv", "&Octaves", this, &MainWindow::octaves_chosen);
    common::add_item(*help, "help_pref", "&Preferred Values", this, &MainWindow::preferred_values_chosen);
    common::add_item(*help, "help_keys", "&Keyboard", this, &MainWindow::keyboard_chosen);
    common::add_item(*help, "help_about", "&About", this, &MainWindow::about_chosen);
}

void MainWindow::build_controls()
{
    // Says where a file was written; the help line keeps to help.
    statusBar()->setObjectName("status");
    statusBar()->setSizeGripEnabled(false);

    auto* client = new QWidget;
    client->setObjectName("client");
    set_white(client);
    // On a screen smaller than the window needs, the client scrolls.
    setCentralWidget(common::make_scroll_area(client));

    // Only layouts, no container widgets, lie between the controls and the
    // client area, so the mouse over any gap is over the background.
    auto* page = m_page = new QVBoxLayout(client);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    m_rule = new QFrame(client);
    m_rule->setObjectName("Line1");
    m_rule->setFrameShape(QFrame::HLine);
    m_rule->setFrameShadow(QFrame::Plain);
    m_rule->setLineWidth(1);
    QPalette rule_colours = m_rule->palette();
    rule_colours.setColor(QPalette::WindowText, Qt::darkGray);
    m_rule->setPalette(rule_colours);
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->addWidget(m_rule);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 8);
    body->setSpacing(10);
    page->addLayout(body);

    m_title = new QLabel("Multiple Feedback Bandpass Filter Design", client);
    m_title->setObjectName("Label2");
    QFont title_font = m_title->font();
    title_font.setPointSizeF(9.75);
    title_font.setBold(true);
    m_title->setFont(title_font);
    m_title->setAlignment(Qt::AlignCenter);
    body->addWidget(m_title);

    // Left column frequency, gain and Q; right column capacitance and R1 to R3.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(6);
    rows->setColumnStretch(2, 1);
    for (size_t i = 0; i < 7; ++i) {
        m_captions[i] = new QLabel(captions[i], client);
        m_captions[i]->setObjectName(indexed("Label1", i));
        m_captions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_fields[i] = new QLineEdit(client);
        common::name_control(m_fields[i], indexed("Text1", i), captions[i]);
        m_fields[i]->setFixedWidth(result_field_width(*m_fields[i]));
        int row = i < 3 ? int(i) : int(i) - 3;
        int column = i < 3 ? 0 : 3;
        rows->addWidget(m_captions[i], row, column);
        rows->addWidget(m_fields[i], row, column + 1);
        QLineEdit* field = m_fields[i];
        common::on_event(field, QEvent::MouseButtonDblClick, [field] { field->clear(); });
        connect(field, &QLineEdit::textEdited, this, [this, i] {
            m_typed[i] = true;
            // A new value typed over a built figure is what the user now asks for.
            if (i < 3 && m_asked)
                m_asked->kept[i] = false;
        });
        // Enter runs the calculation of the field's side: the design inputs
        // (frequency, gain, Q and capacitance) Calculate R, the resistors Calculate F.
        connect(field, &QLineEdit::returnPressed, this, [this, i] {
            if (i < 4)
                as_step("Calculate R", &MainWindow::calculate_resistors_clicked);
            else
                as_step("Calculate F", &MainWindow::calculate_filter_clicked);
        });
    }
    m_calculate_resistors_button = new QPushButton("Calculate &R", client);
    common::name_control(m_calculate_resistors_button, "Command1", m_calculate_resistors_button->text());
    m_calculate_filter_button = new QPushButton("Calculate &F", client);
    common::name_control(m_calculate_filter_button, "Command3", m_calculate_filter_button->text());
    rows->addWidget(m_calculate_resistors_button, 3, 1);
    rows->addWidget(m_calculate_filter_button, 4, 4);
    connect(m_calculate_resistors_button, &QPushButton::clicked, this,
        [this] { as_step("Calculate R", &MainWindow::calculate_resistors_clicked); });
    connect(m_calculate_filter_button, &QPushButton::clicked, this,
        [this] { as_step("Calculate F", &MainWindow::calculate_filter_clicked); });
    body->addLayout(rows);

    m_design_steps = new common::WrappedLabel(
        "Select the filter parameters (frequency, gain and Q) and the preferred capacitor value.  Press Calculate R to determine the resistances for the filter.  See Preferred Values form (under Help) to select actual values.",
        client);
    m_design_steps->setObjectName("Label3");
    m_check_steps = new common::WrappedLabel(
        "With preferred values for the capacitance and resistances, now press Calculate F.  This will calculate the frequency, gain and Q of the circuit.",
        client);
    m_check_steps->setObjectName("Label4");
    m_snap_report = new common::WrappedLabel(snap_hint, client);
    m_snap_report->setObjectName("Label6");
    m_snap_report->setAccessibleDescription("Snap errors");
    m_snap_report->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : { m_design_steps, m_check_steps, m_snap_report })
        body->addWidget(label);

    auto* lower = new QHBoxLayout;
    m_schematic = new SchematicPicture(client);
    m_schematic->setObjectName("Picture1");
    lower->addWidget(m_schematic, 1);

    auto* maker = new QVBoxLayout;
    m_maker_logo = new common::MakerLogo(64, client);
    m_maker_logo->setObjectName("Picture2(0)");
    maker->addWidget(m_maker_logo, 0, Qt::AlignHCenter);
    m_maker_name = new QLabel(common::to_qt(maker_name), client);
    m_maker_name->setObjectName("Label5(0)");
    QFont name_font = m_maker_name->font();
    name_font.setBold(true);
    m_maker_name->setFont(name_font);
    maker->addWidget(m_maker_name, 0, Qt::AlignHCenter);
    m_maker_address = new QLabel(common::to_qt(maker_web_address), client);
    m_maker_address->setObjectName("Label5(1)");
    maker->addWidget(m_maker_address, 0, Qt::AlignHCenter);
    maker->addStretch(1);
    m_clear_button = new QPushButton("&Clear", client);
    common::name_control(m_clear_button, "Command4", m_clear_button->text());
    m_exit_button = new QPushButton("E&xit", client);
    common::name_control(m_exit_button, "Command2", m_exit_button->text());
    maker->addWidget(m_clear_button);
    maker->addWidget(m_exit_button);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton* button :
        { m_calculate_resistors_button, m_calculate_filter_button, m_clear_button, m_exit_button })
        button->setAutoDefault(true);
    connect(m_clear_button, &QPushButton::clicked, this,
        [this] { as_step("Clear", &MainWindow::clear_clicked); });
    connect(m_exit_button, &QPushButton::clicked, this, &MainWindow::exit_clicked);
    lower->addLayout(maker);
    body->addLayout(lower, 1);

    m_help_line = new QLineEdit(initial_help_text(), client);
    common::name_control(m_help_line, "Text2", "Help");
    m_help_line->setReadOnly(true);
    m_help_line->setFocusPolicy(Qt::NoFocus);
    set_white(m_help_line);
    body->addWidget(m_help_line);

    QWidget* order[] = { m_fields[0], m_fields[1], m_fields[2], m_fields[3], m_fields[4], m_fields[5],
        m_fields[6], m_calculate_resistors_button, m_calculate_filter_button, m_clear_button, m_exit_button };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    fit_minimum_size();
    common::resize_within_screen(*this, { std::max(minimumWidth(), 600), std::max(minimumHeight(), 580) });
}

void MainWindow::fit_minimum_size()
{
    // The instructions and the snap report take more lines as the window
    // narrows, so the smallest window is as tall as everything needs at its
    // narrowest; where that is taller than the screen, it is as wide as it
    // must be for everything to fit the screen's height, and where no width
    // is enough, the client scrolls.
    const QSize least = common::least_size_within_screen(*this, *m_page, m_page->totalMinimumSize().width(),
        menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    setMinimumSize(least.boundedTo(common::window_room(*this)));
}

void MainWindow::set_help_on_hover(QWidget* control, const QString& text)
{
    // The control keeps its moves to itself, so the background under it does
    // not put its own text back straight away.
    control->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(control, QEvent::MouseMove, [this, text] { m_help_line->setText(text); });
    // The keyboard brings the same help as the mouse.
    common::on_keyboard_focus(control, [this, text] { m_help_line->setText(text); });
}

void MainWindow::wire_hover_texts()
{
    // Controls without a text of their own keep their moves too: the mouse
    // over them leaves the help line as it was, even while a button is held.
    for (QWidget* quiet : std::initializer_list<QWidget*> { m_title, m_design_steps, m_check_steps,
             m_snap_report, m_maker_name, m_maker_address, m_help_line })
        quiet->setAttribute(Qt::WA_NoMousePropagation);
    for (QLineEdit* field : m_fields)
        field->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(
        m_page->parentWidget(), QEvent::MouseMove, [this] { m_help_line->setText(initial_help_text()); });
    set_help_on_hover(m_calculate_resistors_button, "Press to calculate component values for R1, R2 and R3");
    set_help_on_hover(m_exit_button, "Press to exit program");
    set_help_on_hover(m_calculate_filter_button, "Press to determine filter characteristics from values");
    set_help_on_hover(m_clear_button, "Press to clear all values from boxes");
    for (size_t i = 0; i < 7; ++i) {
        set_help_on_hover(m_captions[i], caption_help[i]);
        // A field reached with the keyboard shows its caption's help.
        common::on_keyboard_focus(m_fields[i], [this, i] { m_help_line->setText(caption_help[i]); });
    }
    set_help_on_hover(m_schematic, "The schematic of a Multiple Feedback Bandpass Filter");
    set_help_on_hover(m_maker_logo, "Copyright (C) 2000 Vandra.  All rights reserved.");
}

bool MainWindow::show_outcome(const FilterOutcome& outcome, size_t first)
{
    if (!outcome.ok()) {
        common::show_message(this, common::to_qt(outcome.message), program_title);
        return false;
    }
    for (size_t i = 0; i < outcome.results.size(); ++i) {
        m_fields[first + i]->setText(common::to_qt(outcome.results[i]));
        m_typed[first + i] = false;
    }
    return true;
}

std::string MainWindow::field_text(size_t index) const { return common::to_text(m_fields[index]->text()); }

bool MainWindow::calculate_resistors()
{
    const std::string separator = common::locale_decimal_separator();
    auto text = [this](size_t i) { return field_text(i); };
    const FilterOutcome outcome
        = calc_resistors(asked_text(0), asked_text(1), asked_text(2), text(3), separator);
    // The design is for what was asked: the built figures in Freq, Gain and Q give way to it.
    if (outcome.ok())
        restore_asked();
    if (!show_outcome(outcome, 4))
        return false;
    // The results stand as written; a design that no shop can fill is then explained.
    auto value = [&](size_t i) { return field_number(text(i), i, separator).value_or(0); };
    if (auto problem = design_problem(value(1), value(2), { value(4), value(5), value(6) }, separator))
        common::show_message(this, common::to_qt(*problem), program_title);
    return true;
}

bool MainWindow::calculate_filter()
{
    const std::string separator = common::locale_decimal_separator();
    // Only a frequency, gain and Q that design a filter were asked for; empty
    // fields simply take the results.
    AskedValues record;
    bool asked_for = true;
    for (size_t i = 0; i < 3; ++i) {
        record.asked[i] = common::to_qt(asked_text(i));
        asked_for = asked_for && field_number(asked_text(i), i, separator).has_value();
    }
    auto text = [this](size_t i) { return field_text(i); };
    if (!show_outcome(calc_filter(text(3), text(4), text(5), text(6), separator), 0))
        return false;
    m_asked.reset();
    if (asked_for) {
        for (size_t i = 0; i < 3; ++i)
            record.shown[i] = m_fields[i]->text();
        m_asked = record;
    }
    return true;
}

void MainWindow::as_step(const QString& what, void (MainWindow::*handler)())
{
    m_undo->record(what, [this, handler] { (this->*handler)(); });
}

bool MainWindow::asked_record_applies(size_t index) const
{
    return m_asked && m_asked->kept[index] && m_fields[index]->text() == m_asked->shown[index];
}

std::string MainWindow::asked_text(size_t index) const
{
    return asked_record_applies(index) ? common::to_text(m_asked->asked[index]) : field_text(index);
}

void MainWindow::restore_asked()
{
    for (size_t i = 0; i < 3; ++i)
        if (asked_record_applies(i)) {
            m_fields[i]->setText(m_asked->asked[i]);
            m_fields[i]->setCursorPosition(0);
            m_typed[i] = true;
        }
    m_asked.reset();
}

void MainWindow::build_undo()
{
    m_undo = new common::FieldUndo(this, { m_fields.begin(), m_fields.end() },
        { [this] { return undo_extra(); }, [this](const QStringList& texts) { set_undo_extra(texts); } });
    m_undo->add_actions(*m_edit_menu);
    // An open response window follows the fields back and forth as well. The
    // stack announces a change as it is destroyed too, after this window is
    // gone: with the keeper as the context, the connection ends first.
    connect(&m_undo->stack(), &QUndoStack::indexChanged, m_undo, [this] { update_response(); });
}

// The snap report; each field's text with whether it was typed or written;
// then the asked-for record when there is one: for each of Freq, Gain and Q
// what was asked, what was shown and whether it still counts.
QStringList MainWindow::undo_extra() const
{
    QStringList texts { m_snap_report->text() };
    for (size_t i = 0; i < m_fields.size(); ++i)
        texts << m_fields[i]->text() << (m_typed[i] ? "typed" : "written");
    if (m_asked)
        for (size_t i = 0; i < 3; ++i)
            texts << m_asked->asked[i] << m_asked->shown[i] << (m_asked->kept[i] ? "kept" : "typed over");
    return texts;
}

void MainWindow::set_undo_extra(const QStringList& texts)
{
    m_snap_report->setText(texts.value(0));
    // A field typed into since the step keeps its text, and so stays typed.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->text() == texts.value(qsizetype(1 + 2 * i)))
            m_typed[i] = texts.value(qsizetype(2 + 2 * i)) == "typed";
    const qsizetype asked_at = qsizetype(1 + 2 * m_fields.size());
    m_asked.reset();
    if (texts.size() == asked_at + 9) {
        AskedValues record;
        for (size_t i = 0; i < 3; ++i) {
            record.asked[i] = texts[asked_at + qsizetype(3 * i)];
            record.shown[i] = texts[asked_at + qsizetype(3 * i + 1)];
            record.kept[i] = texts[asked_at + qsizetype(3 * i + 2)] == "kept";
        }
        m_asked = record;
    }
    fit_minimum_size();
}

void MainWindow::calculate_resistors_clicked()
{
    if (calculate_resistors()) {
        // New ideal values: the errors of an earlier snap no longer apply.
        m_snap_report->setText(snap_hint);
        update_response();
    }
}

void MainWindow::calculate_filter_clicked()
{
    if (calculate_filter())
        update_response();
}

void MainWindow::clear_clicked()
{
    m_asked.reset();
    m_snap_report->setText(snap_hint);
    for (QLineEdit* field : m_fields)
        field->clear();
    m_fields[0]->setFocus();
}

void MainWindow::new_design_chosen()
{
    clear_clicked();
    m_typed = {};
}

common::DesignValues MainWindow::design_texts() const
{
    common::DesignValues values;
    for (size_t i = 0; i < m_fields.size(); ++i)
        values.emplace_back(field_names[i].key, field_text(i));
    return values;
}

void MainWindow::set_design_texts(const common::DesignValues& values)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setText(common::to_qt(common::design_value(values, field_names[i].key)));
        m_fields[i]->setCursorPosition(0);
        m_typed[i] = true;
    }
    m_asked.reset();
    m_snap_report->setText(snap_hint);
    update_response();
}

common::FieldTexts MainWindow::typed_fields() const
{
    common::FieldTexts texts;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (i < 3 && asked_record_applies(i))
            texts.emplace_back(m_fields[i]->objectName(), m_asked->asked[i]);
        else if (m_typed[i])
            texts.emplace_back(m_fields[i]->objectName(), m_fields[i]->text());
    return texts;
}

void MainWindow::restore_fields(const common::FieldTexts& texts)
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        for (const auto& [name, text] : texts)
            if (name == m_fields[i]->objectName()) {
                m_fields[i]->setText(text);
                m_fields[i]->setCursorPosition(0);
                m_typed[i] = true;
            }
}

QStringList MainWindow::recent_files() const { return m_files->recent().files(); }

void MainWindow::set_recent_files(const QStringList& files) { m_files->recent().set_files(files); }

void MainWindow::exit_clicked()
{
    // Ends the program at once: every window closes, nothing is asked.
    common::end_program();
}

template <typename Window> Window* MainWindow::place_over_me(Window* window)
{
    // A new window opens centred over the main window, wholly on its screen,
    // rather than wherever the desktop finds room.
    QRect placed(QPoint(), window->size());
    placed.moveCenter(frameGeometry().center());
    const QRect screen_room = screen()->availableGeometry();
    placed.moveLeft(
        std::max(screen_room.left(), std::min(placed.left(), screen_room.right() - placed.width())));
    placed.moveTop(
        std::max(screen_room.top(), std::min(placed.top(), screen_room.bottom() - placed.height())));
    window->move(placed.topLeft());
    return window;
}

// The windows that main_window_design opens.
template FindPartsWindow* MainWindow::place_over_me(FindPartsWindow*);
template ToleranceWindow* MainWindow::place_over_me(ToleranceWindow*);

void MainWindow::octaves_chosen()
{
    common::show_window(m_octaves_window, [this] { return place_over_me(new OctavesWindow); });
}

void MainWindow::preferred_values_chosen()
{
    common::show_window(m_preferred_window, [this] { return place_over_me(new PreferredWindow); });
}

void MainWindow::keyboard_chosen()
{
    common::show_window(m_keyboard_window, [this] { return place_over_me(new KeyboardWindow); });
}

void MainWindow::about_chosen()
{
    common::show_window(m_about_window, [this] { return place_over_me(new AboutWindow); });
}

void MainWindow::snap_chosen(common::ESeries series)
{
    const std::string separator = common::locale_decimal_separator();
    const std::string r1 = field_text(4), r2 = field_text(5), r3 = field_text(6);
    SnapOutcome snap = snap_resistors({ r1, r2, r3 }, series, separator);
    if (!snap.ok()) {
        common::show_message(this, common::to_qt(snap.message), program_title);
        return;
    }
    // What was asked for, before Calculate F writes what the parts give.
    std::array<std::optional<double>, 3> asked;
    for (size_t i = 0; i < asked.size(); ++i)
        asked[i] = field_number(asked_text(i), i, separator);
    for (size_t i = 0; i < snap.texts.size(); ++i) {
        m_fields[4 + i]->setText(common::to_qt(snap.texts[i]));
        m_typed[4 + i] = false;
    }

    std::vector<BuiltFigure> figures;
    if (calculate_filter()) {
        constexpr std::string_view captions[3] = { "Freq", "Gain", "Q" };
        for (size_t i = 0; i < asked.size(); ++i)
            figures.push_back({ captions[i], i == 0 ? "Hz" : "", field_text(i),
                field_number(field_text(i), i, separator), asked[i] });
    }
    QStringList lines;
    for (const std::string& line : snap_report(snap, series, figures, separator))
        lines << common::to_qt(line);
    if (figures.empty())
        lines.removeLast();
    m_snap_report->setText(lines.join('\n'));
    fit_minimum_size();
    update_response();
}

std::optional<MfbCircuit> MainWindow::circuit_or_message()
{
    const std::string c = field_text(3), r1 = field_text(4), r2 = field_text(5), r3 = field_text(6);
    CircuitOutcome outcome = read_circuit({ c, r1, r2, r3 }, common::locale_decimal_separator());
    if (!outcome.ok()) {
        common::show_message(this, common::to_qt(outcome.message), program_title);
        return std::nullopt;
    }
    return outcome.circuit;
}

void MainWindow::update_response()
{
    // An open response window follows the fields whenever they hold a circuit.
    if (!m_response_window)
        return;
    const std::string c = field_text(3), r1 = field_text(4), r2 = field_text(5), r3 = field_text(6);
    CircuitOutcome outcome = read_circuit({ c, r1, r2, r3 }, common::locale_decimal_separator());
    if (outcome.ok())
        m_response_window->set_circuit(outcome.circuit);
    else
        m_response_window->set_no_circuit(common::to_qt(outcome.message));
}

void MainWindow::response_chosen()
{
    auto circuit = circuit_or_message();
    if (!circuit)
        return;
    auto* window = common::show_window(m_response_window, [this] {
        auto* made = place_over_me(new ResponseWindow(m_gbw));
        made->on_gbw_change([this](double gbw) { m_gbw = gbw; });
        made->on_compensate([this] { as_step("Compensate for GBW", &MainWindow::compensate_clicked); });
        return made;
    });
    window->set_circuit(*circuit);
}

void MainWindow::export_netlist_chosen()
{
    auto circuit = circuit_or_message();
    if (!circuit)
        return;
    NetlistDesign design { *circuit, m_gbw, {} };
    // The header quotes the frequency, gain and Q asked for, not those the parts give.
    for (size_t i = 0; i < design.field_texts.size(); ++i)
        design.field_texts[i] = i < 3 ? asked_text(i) : field_text(i);
    // Said before the dialog: there is no point choosing a name for a file that cannot be written.
    const NetlistOutcome netlist = spice_netlist(design);
    if (!netlist.ok()) {
        common::show_message(this, common::to_qt(netlist.message), program_title);
        return;
    }
    const QString path = common::choose_save_path(this,
        { "Export SPICE Netlist", QDir::current().filePath("mfb_bandpass.cir"),
            "SPICE netlists (*.cir);;All files (*)", "cir" },
        m_choose_save_path);
    if (path.isEmpty())
        return;
    // Written beside the target and renamed over it: a failed save leaves the old file.
    const common::SaveOutcome saved = common::save_lines_atomically(common::to_text(path), netlist.lines);
    if (saved.ok())
        statusBar()->showMessage("SPICE netlist written to " + QDir::toNativeSeparators(path));
    else
        common::show_message(this,
            common::to_qt(common::with_system_reason(
                "The netlist could not be saved as " + common::to_text(path) + ".", saved.reason))
                + " Check that the folder exists and that you may write there; a file already there is as it was.",
            program_title);
}

} // namespace zarvel
