#include "zarvel/main_window.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/text_file.h"
#include "common/widgets/design_files.h"
#include "common/widgets/maker_logo.h"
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
#include <QStyle>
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
    wire_hover_texts();
    m_text1[0]->setFocus();
}

MainWindow::~MainWindow()
{
    // The reference windows have no parent; any still open go with the program.
    delete m_octaves.data();
    delete m_preferred.data();
    delete m_about.data();
    delete m_find_parts.data();
    delete m_tolerance.data();
}

QString MainWindow::initial_help_text()
{
    return QStringLiteral("Move the mouse over any caption for basic help information.");
}

void MainWindow::build_menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("file");
    m_files = std::make_unique<common::DesignFiles>(*this, *file,
        common::DesignFileRules { design_kind(), "zrv", "zarvel designs", program_title },
        common::DesignFiles::Fields { [this] { return design_texts(); },
            [this](const common::DesignValues& values) { set_design_texts(values); },
            [this] { file_new_click(); } });
    file->addSeparator();
    QAction* file_exit = file->addAction("E&xit", this, &MainWindow::command2_click);
    file_exit->setObjectName("file_exit");
    // Ctrl+Q as written: the platform's standard Quit key is empty where no
    // desktop theme supplies one.
    file_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* design = menuBar()->addMenu("&Design");
    design->setObjectName("design");
    const std::pair<const char*, common::ESeries> snaps[] = {
        { "Snap to E1&2", common::ESeries::E12 },
        { "Snap to E2&4", common::ESeries::E24 },
        { "Snap to E&96", common::ESeries::E96 },
    };
    for (auto [caption, series] : snaps) {
        QAction* snap = design->addAction(caption, this, [this, series] { design_snap_click(series); });
        snap->setObjectName("design_snap_" + common::to_qt(common::series_name(series)).toLower());
    }
    design->addSeparator();
    design->addAction("&Frequency Response...", this, &MainWindow::design_response_click)
        ->setObjectName("design_response");
    design->addAction("&Export SPICE Netlist...", this, &MainWindow::design_export_click)
        ->setObjectName("design_export");
    design->addSeparator();
    design->addAction("Find P&arts...", this, &MainWindow::design_find_parts_click)
        ->setObjectName("design_find_parts");
    design->addAction("&Tolerance...", this, &MainWindow::design_tolerance_click)
        ->setObjectName("design_tolerance");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("help");
    help->addAction("&Octaves", this, &MainWindow::help_octv_click)->setObjectName("help_octv");
    help->addAction("&Preferred Values", this, &MainWindow::help_pref_click)->setObjectName("help_pref");
    help->addAction("&About", this, &MainWindow::help_about_click)->setObjectName("help_about");
}

void MainWindow::build_controls()
{
    auto* client = new QWidget(this);
    client->setObjectName("client");
    set_white(client);
    setCentralWidget(client);

    // Only layouts, no container widgets, lie between the controls and the
    // client area, so the mouse over any gap is over the background.
    auto* page = m_page = new QVBoxLayout(client);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    m_line1 = new QFrame(client);
    m_line1->setObjectName("Line1");
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Plain);
    m_line1->setLineWidth(1);
    QPalette rule_colours = m_line1->palette();
    rule_colours.setColor(QPalette::WindowText, Qt::darkGray);
    m_line1->setPalette(rule_colours);
    m_line1->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->addWidget(m_line1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 8);
    body->setSpacing(10);
    page->addLayout(body);

    m_label2 = new QLabel("Multiple Feedback Bandpass Filter Design", client);
    m_label2->setObjectName("Label2");
    QFont title_font = m_label2->font();
    title_font.setPointSizeF(9.75);
    title_font.setBold(true);
    m_label2->setFont(title_font);
    m_label2->setAlignment(Qt::AlignCenter);
    body->addWidget(m_label2);

    // Left column frequency, gain and Q; right column capacitance and R1 to R3.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(6);
    rows->setColumnStretch(2, 1);
    for (size_t i = 0; i < 7; ++i) {
        m_label1[i] = new QLabel(captions[i], client);
        m_label1[i]->setObjectName(indexed("Label1", i));
        m_label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_text1[i] = new QLineEdit(client);
        common::name_control(m_text1[i], indexed("Text1", i), captions[i]);
        m_text1[i]->setFixedWidth(result_field_width(*m_text1[i]));
        int row = i < 3 ? int(i) : int(i) - 3;
        int column = i < 3 ? 0 : 3;
        rows->addWidget(m_label1[i], row, column);
        rows->addWidget(m_text1[i], row, column + 1);
        QLineEdit* field = m_text1[i];
        common::on_event(field, QEvent::MouseButtonDblClick, [field] { field->clear(); });
        connect(field, &QLineEdit::textEdited, this, [this, i] { m_typed[i] = true; });
        // Enter runs the calculation of the field's side: the design inputs
        // (frequency, gain, Q and capacitance) Calculate R, the resistors Calculate F.
        connect(field, &QLineEdit::returnPressed, this,
            i < 4 ? &MainWindow::command1_click : &MainWindow::command3_click);
    }
    m_command1 = new QPushButton("Calculate &R", client);
    common::name_control(m_command1, "Command1", m_command1->text());
    m_command3 = new QPushButton("Calculate &F", client);
    common::name_control(m_command3, "Command3", m_command3->text());
    rows->addWidget(m_command1, 3, 1);
    rows->addWidget(m_command3, 4, 4);
    connect(m_command1, &QPushButton::clicked, this, &MainWindow::command1_click);
    connect(m_command3, &QPushButton::clicked, this, &MainWindow::command3_click);
    body->addLayout(rows);

    m_label3 = new QLabel(
        "Select the filter parameters (frequency, gain and Q) and the preferred capacitor value.  Press Calculate R to determine the resistances for the filter.  See Preferred Values form (under Help) to select actual values.",
        client);
    m_label3->setObjectName("Label3");
    m_label4 = new QLabel(
        "With preferred values for the capacitance and resistances, now press Calculate F.  This will calculate the frequency, gain and Q of the circuit.",
        client);
    m_label4->setObjectName("Label4");
    m_label6 = new QLabel(snap_hint, client);
    m_label6->setObjectName("Label6");
    m_label6->setAccessibleDescription("Snap errors");
    m_label6->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : { m_label3, m_label4, m_label6 }) {
        label->setWordWrap(true);
        body->addWidget(label);
    }

    auto* lower = new QHBoxLayout;
    m_picture1 = new SchematicPicture(client);
    m_picture1->setObjectName("Picture1");
    lower->addWidget(m_picture1, 1);

    auto* maker = new QVBoxLayout;
    m_picture2 = new common::MakerLogo(64, client);
    m_picture2->setObjectName("Picture2(0)");
    maker->addWidget(m_picture2, 0, Qt::AlignHCenter);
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
    m_command4 = new QPushButton("&Clear", client);
    common::name_control(m_command4, "Command4", m_command4->text());
    m_command2 = new QPushButton("E&xit", client);
    common::name_control(m_command2, "Command2", m_command2->text());
    maker->addWidget(m_command4);
    maker->addWidget(m_command2);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton* button : { m_command1, m_command3, m_command4, m_command2 })
        button->setAutoDefault(true);
    connect(m_command4, &QPushButton::clicked, this, &MainWindow::command4_click);
    connect(m_command2, &QPushButton::clicked, this, &MainWindow::command2_click);
    lower->addLayout(maker);
    body->addLayout(lower, 1);

    m_text2 = new QLineEdit(initial_help_text(), client);
    common::name_control(m_text2, "Text2", "Help");
    m_text2->setReadOnly(true);
    m_text2->setFocusPolicy(Qt::NoFocus);
    set_white(m_text2);
    body->addWidget(m_text2);

    QWidget* order[] = { m_text1[0], m_text1[1], m_text1[2], m_text1[3], m_text1[4], m_text1[5], m_text1[6],
        m_command1, m_command3, m_command4, m_command2 };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    fit_minimum_size();
    resize(std::max(minimumWidth(), 600), std::max(minimumHeight(), 580));
}

void MainWindow::fit_minimum_size()
{
    // The instructions take more lines as the window narrows, so the
    // smallest window is as tall as everything needs at its narrowest.
    const int narrowest = minimumSizeHint().width();
    setMinimumSize(narrowest, menuBar()->sizeHint().height() + m_page->totalHeightForWidth(narrowest));
}

void MainWindow::set_help_on_hover(QWidget* control, const QString& text)
{
    // The control keeps its moves to itself, so the background under it does
    // not put its own text back straight away.
    control->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(control, QEvent::MouseMove, [this, text] { m_text2->setText(text); });
    // The keyboard brings the same help as the mouse.
    common::on_keyboard_focus(control, [this, text] { m_text2->setText(text); });
}

void MainWindow::wire_hover_texts()
{
    // Controls without a text of their own keep their moves too: the mouse
    // over them leaves the help line as it was, even while a button is held.
    for (QWidget* quiet : std::initializer_list<QWidget*> {
             m_label2, m_label3, m_label4, m_label6, m_maker_name, m_maker_address, m_text2 })
        quiet->setAttribute(Qt::WA_NoMousePropagation);
    for (QLineEdit* field : m_text1)
        field->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(centralWidget(), QEvent::MouseMove, [this] { m_text2->setText(initial_help_text()); });
    set_help_on_hover(m_command1, "Press to calculate component values for R1, R2 and R3");
    set_help_on_hover(m_command2, "Press to exit program");
    set_help_on_hover(m_command3, "Press to determine filter characteristics from values");
    set_help_on_hover(m_command4, "Press to clear all values from boxes");
    for (size_t i = 0; i < 7; ++i) {
        set_help_on_hover(m_label1[i], caption_help[i]);
        // A field reached with the keyboard shows its caption's help.
        common::on_keyboard_focus(m_text1[i], [this, i] { m_text2->setText(caption_help[i]); });
    }
    set_help_on_hover(m_picture1, "The schematic of a Multiple Feedback Bandpass Filter");
    set_help_on_hover(m_picture2, "Copyright (C) 2000 Vandra.  All rights reserved.");
}

bool MainWindow::show_outcome(const FilterOutcome& outcome, size_t first)
{
    if (!outcome.ok()) {
        common::show_message(this, common::to_qt(outcome.message), program_title);
        return false;
    }
    for (size_t i = 0; i < outcome.results.size(); ++i) {
        m_text1[first + i]->setText(common::to_qt(outcome.results[i]));
        m_typed[first + i] = false;
    }
    return true;
}

std::string MainWindow::field_text(size_t index) const { return common::to_text(m_text1[index]->text()); }

bool MainWindow::calculate_resistors()
{
    const std::string separator = common::locale_decimal_separator();
    auto text = [this](size_t i) { return field_text(i); };
    if (!show_outcome(calc_resistors(text(0), text(1), text(2), text(3), separator), 4))
        return false;
    // The results stand as written; a design that no shop can fill is then explained.
    auto value = [&](size_t i) { return field_number(text(i), i, separator).value_or(0); };
    if (auto problem = design_problem(value(1), value(2), { value(4), value(5), value(6) }, separator))
        common::show_message(this, common::to_qt(*problem), program_title);
    return true;
}

bool MainWindow::calculate_filter()
{
    auto text = [this](size_t i) { return field_text(i); };
    return show_outcome(
        calc_filter(text(3), text(4), text(5), text(6), common::locale_decimal_separator()), 0);
}

void MainWindow::command1_click()
{
    if (calculate_resistors()) {
        // New ideal values: the errors of an earlier snap no longer apply.
        m_label6->setText(snap_hint);
        update_response();
    }
}

void MainWindow::command3_click()
{
    if (calculate_filter())
        update_response();
}

void MainWindow::command4_click()
{
    m_label6->setText(snap_hint);
    for (QLineEdit* field : m_text1)
        field->clear();
    m_text1[0]->setFocus();
}

void MainWindow::file_new_click()
{
    command4_click();
    m_typed = {};
}

common::DesignValues MainWindow::design_texts() const
{
    common::DesignValues values;
    for (size_t i = 0; i < m_text1.size(); ++i)
        values.emplace_back(field_names[i].key, field_text(i));
    return values;
}

void MainWindow::set_design_texts(const common::DesignValues& values)
{
    for (size_t i = 0; i < m_text1.size(); ++i) {
        m_text1[i]->setText(common::to_qt(common::design_value(values, field_names[i].key)));
        m_text1[i]->setCursorPosition(0);
        m_typed[i] = true;
    }
    m_label6->setText(snap_hint);
    update_response();
}

common::FieldTexts MainWindow::typed_fields() const
{
    common::FieldTexts texts;
    for (size_t i = 0; i < m_text1.size(); ++i)
        if (m_typed[i])
            texts.emplace_back(m_text1[i]->objectName(), m_text1[i]->text());
    return texts;
}

void MainWindow::restore_fields(const common::FieldTexts& texts)
{
    for (size_t i = 0; i < m_text1.size(); ++i)
        for (const auto& [name, text] : texts)
            if (name == m_text1[i]->objectName()) {
                m_text1[i]->setText(text);
                m_text1[i]->setCursorPosition(0);
                m_typed[i] = true;
            }
}

QStringList MainWindow::recent_files() const { return m_files->recent().files(); }

void MainWindow::set_recent_files(const QStringList& files) { m_files->recent().set_files(files); }

void MainWindow::command2_click()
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

void MainWindow::help_octv_click()
{
    common::show_window(m_octaves, [this] { return place_over_me(new OctavesWindow); });
}

void MainWindow::help_pref_click()
{
    common::show_window(m_preferred, [this] { return place_over_me(new PreferredWindow); });
}

void MainWindow::help_about_click()
{
    common::show_window(m_about, [this] { return place_over_me(new AboutWindow); });
}

void MainWindow::design_snap_click(common::ESeries series)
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
        asked[i] = field_number(field_text(i), i, separator);
    for (size_t i = 0; i < snap.texts.size(); ++i) {
        m_text1[4 + i]->setText(common::to_qt(snap.texts[i]));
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
    m_label6->setText(lines.join('\n'));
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
    if (!m_response)
        return;
    const std::string c = field_text(3), r1 = field_text(4), r2 = field_text(5), r3 = field_text(6);
    CircuitOutcome outcome = read_circuit({ c, r1, r2, r3 }, common::locale_decimal_separator());
    if (outcome.ok())
        m_response->set_circuit(outcome.circuit);
    else
        m_response->set_no_circuit(common::to_qt(outcome.message));
}

void MainWindow::design_response_click()
{
    auto circuit = circuit_or_message();
    if (!circuit)
        return;
    auto* window = common::show_window(m_response, [this] {
        auto* made = place_over_me(new ResponseWindow(m_gbw));
        made->on_gbw_change([this](double gbw) { m_gbw = gbw; });
        made->on_compensate([this] { compensate_clicked(); });
        return made;
    });
    window->set_circuit(*circuit);
}

void MainWindow::design_export_click()
{
    auto circuit = circuit_or_message();
    if (!circuit)
        return;
    NetlistDesign design { *circuit, m_gbw, {} };
    for (size_t i = 0; i < design.field_texts.size(); ++i)
        design.field_texts[i] = field_text(i);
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
    if (const common::SaveOutcome saved
        = common::save_lines_atomically(common::to_text(path), netlist.lines);
        !saved.ok())
        common::show_message(this,
            common::to_qt(common::with_system_reason(
                "The netlist could not be saved as " + common::to_text(path) + ".", saved.reason))
                + " Check that the folder exists and that you may write there; a file already there is as it was.",
            program_title);
}

} // namespace zarvel
