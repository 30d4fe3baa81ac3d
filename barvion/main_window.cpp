#include "barvion/main_window.h"

#include "barvion/bar_design.h"
#include "barvion/chip_diagram.h"
#include "barvion/keyboard_help.h"
#include "barvion/preferred_pair.h"
#include "barvion/website.h"
#include "common/desktop.h"
#include "common/widgets/controls.h"
#include "common/widgets/design_files.h"
#include "common/widgets/field_undo.h"
#include "common/widgets/help_text_window.h"
#include "common/widgets/link_label.h"
#include "common/widgets/menus.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace barvion {

namespace {

const QString link_caption = QStringLiteral(" Vandra");
const QString window_title = QStringLiteral("Barvion Calculator");

using common::make_label;

QLineEdit* make_field(QWidget* parent, const QString& name, BarField which)
{
    auto* field = common::make_field(parent, name, common::to_qt(field_caption(which)));
    // Room for a ten-digit result with its sign, beyond any resistor or
    // voltage the chip can use; longer results show from their sign.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance("-0000000000.00") + 16);
    return field;
}

QPushButton* make_calculate_button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = common::make_button(parent, name, caption);
    button->setMinimumWidth(120);
    // Enter on the focused button presses it, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

MainWindow::MainWindow(common::ProgramStarter& starter, QWidget* parent)
    : QWidget(parent)
    , m_starter(starter)
{
    setObjectName("Form1");
    setWindowTitle(window_title);

    m_vref_field = make_field(this, "Text1", BarField::Text1);
    m_current_field = make_field(this, "Text2", BarField::Text2);
    m_r1_field = make_field(this, "Text3", BarField::Text3);
    m_r2_field = make_field(this, "Text4", BarField::Text4);
    auto* ideal_button = make_calculate_button(this, "Command1", "Calculate &Ideal");
    auto* actual_button = make_calculate_button(this, "Command2", "Calculate &Actual");
    for (size_t i = 0; i < field_names.size(); ++i)
        connect(field(field_names[i].field), &QLineEdit::textEdited, this, [this, i] { m_typed[i] = true; });
    connect(ideal_button, &QPushButton::clicked, this, [this] { calculate_ideal_clicked(); });
    connect(actual_button, &QPushButton::clicked, this, [this] { calculate_actual_clicked(); });
    // Enter in a field presses the button of its side.
    for (QLineEdit* field : { m_vref_field, m_current_field })
        connect(field, &QLineEdit::returnPressed, ideal_button, &QPushButton::click);
    for (QLineEdit* field : { m_r1_field, m_r2_field })
        connect(field, &QLineEdit::returnPressed, actual_button, &QPushButton::click);
    // Tab goes through one side's two fields to its button, then the other side.
    QWidget* order[] = { m_vref_field, m_current_field, ideal_button, m_r1_field, m_r2_field, actual_button };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* heading = make_label(this, "Label1(2)", "Ideal Values", { .bold = true });

    // Columns: resistor name, field, unit, button. Each caption sits close
    // above its field; blank rows part the voltage, the current and the
    // resistors.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    fields->addWidget(make_label(this, "Label1(0)", "Vref (1.25V - Vcc)"), 0, 1, 1, 2);
    fields->addWidget(m_vref_field, 1, 1);
    fields->addWidget(make_label(this, "Label1(5)", "V"), 1, 2);
    fields->setRowMinimumHeight(2, 6);
    fields->addWidget(make_label(this, "Label1(1)", "LED Current (mA)"), 3, 1, 1, 2);
    fields->addWidget(m_current_field, 4, 1);
    fields->addWidget(make_label(this, "Label1(6)", "mA"), 4, 2);
    fields->addWidget(ideal_button, 1, 3, 4, 1, Qt::AlignVCenter);
    fields->setRowMinimumHeight(5, 12);
    fields->addWidget(heading, 6, 1, 1, 2);
    fields->addWidget(make_label(this, "Label1(3)", "R1"), 7, 0);
    fields->addWidget(m_r1_field, 7, 1);
    fields->addWidget(make_label(this, "Label1(7)", "k"), 7, 2);
    fields->addWidget(make_label(this, "Label1(4)", "R2"), 8, 0);
    fields->addWidget(m_r2_field, 8, 1);
    fields->addWidget(make_label(this, "Label1(8)", "k"), 8, 2);
    fields->addWidget(actual_button, 7, 3, 2, 1, Qt::AlignVCenter);
    fields->setColumnMinimumWidth(2, 22);
    fields->setColumnMinimumWidth(3, 130);
    // A wider window leaves the spare width beside the controls, so each
    // caption stays next to its field.
    fields->setColumnStretch(4, 1);

    auto* instructions = make_label(this, "Label3",
        "Calculate the values for the Barvion LED bargraph display.  Enter the reference voltage and LED current to calculate the ideal values.  Check actual values to see what the LED current and reference voltage will be.");
    instructions->setWordWrap(true);

    // The E24 pair nearest to the design, under the ideal values. It wraps
    // at the window's width; two lines are kept for it, so that the window
    // does not move when it appears.
    m_nearest_e24_line = make_label(this, "Label5", QString());
    m_nearest_e24_line->setAccessibleDescription("Nearest E24");
    m_nearest_e24_line->setWordWrap(true);
    m_nearest_e24_line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_nearest_e24_line->setMinimumHeight(2 * m_nearest_e24_line->fontMetrics().lineSpacing());
    m_nearest_e24_line->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addLayout(fields);
    left->addSpacing(8);
    left->addWidget(m_nearest_e24_line);
    left->addSpacing(12);
    left->addWidget(instructions);
    left->addStretch();

    auto* diagram = new ChipDiagram(this);
    diagram->setObjectName("Image1");
    diagram->setAccessibleName("Diagram: R1 from Ref. Out to Ref. Adj., R2 from Ref. Adj. to ground");
    diagram->setFixedSize(diagram->sizeHint());

    m_link = new common::LinkLabel(link_caption, this);
    m_link->setObjectName("Label2");
    QFont link_font = m_link->font();
    link_font.setPointSizeF(8.25);
    link_font.setBold(true);
    m_link->setFont(link_font);
    // As wide as its caption, so that only the caption answers the pointer;
    // it sits alone at the right, so the longer address moves nothing else.
    m_link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    common::on_event(m_link, QEvent::MouseMove, [this] { link_hovered(); });
    m_link->on_click([this] { link_clicked(); });

    auto* right = new QVBoxLayout;
    right->addWidget(diagram);
    right->addWidget(make_label(this, "Label4", "Click to visit the Vandra website"), 0, Qt::AlignHCenter);
    right->addStretch();
    right->addWidget(m_link, 0, Qt::AlignRight);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(14, 12, 14, 10);
    window->setSpacing(20);
    window->addLayout(left, 1);
    window->addLayout(right);
    // The menu bar sits over the layout's own area, so no control moves.
    m_menu_bar = new QMenuBar(this);
    m_menu_bar->setObjectName("menu_bar");
    window->setMenuBar(m_menu_bar);
    m_undo = new common::FieldUndo(this, { m_vref_field, m_current_field, m_r1_field, m_r2_field },
        { [this] { return undo_extra(); }, [this](const QStringList& extra) { set_undo_extra(extra); } });
    build_menus();

    // The instruction text wraps, and the layout's own minimum leaves that
    // out: never smaller than the size that shows every control whole.
    setMinimumSize(sizeHint());
    setMouseTracking(true);
    clear_fields();
}

MainWindow::~MainWindow()
{
    // The design windows have no parent and call back into this window.
    delete m_find_pairs_window.data();
    delete m_tolerance_window.data();
    delete m_keyboard_window.data();
}

void MainWindow::build_menus()
{
    QMenu* file = common::add_menu(*m_menu_bar, "file", "&File");
    m_files = std::make_unique<common::DesignFiles>(*this, *file,
        common::DesignFileRules { design_kind(), "brv", "barvion designs", window_title },
        common::DesignFiles::Fields { [this] { return design_texts(); },
            [this](const common::DesignValues& values) {
                m_undo->record("Open", [this, &values] { set_design_texts(values); });
            },
            [this] { file_new_clicked(); } });
    file->addSeparator();
    common::add_item(*file, "file_exit", "E&xit", this, &QWidget::close, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = common::add_menu(*m_menu_bar, "edit", "&Edit");
    m_undo->add_actions(*edit);

    build_design_menu(*m_menu_bar);

    QMenu* help = common::add_menu(*m_menu_bar, "help", "&Help");
    common::add_item(
        *help, "help_keyboard", "&Keyboard", this, &MainWindow::keyboard_clicked, QKeySequence(Qt::Key_F1));
}

void MainWindow::file_new_clicked()
{
    m_undo->record("New", [this] {
        clear_fields();
        m_nearest_e24_line->clear();
        m_typed = {};
    });
    m_vref_field->setFocus();
}

void MainWindow::keyboard_clicked()
{
    common::show_window(m_keyboard_window, [] {
        return new common::HelpTextWindow(
            "keyboard", window_title + " - Keyboard", "Keys of the Barvion Calculator", keyboard_help_text());
    });
}

QStringList MainWindow::undo_extra() const
{
    // The flags hold only where the field still shows the text they were
    // kept with: a field typed into since stays typed.
    QStringList extra { m_nearest_e24_line->text() };
    for (size_t i = 0; i < field_names.size(); ++i)
        extra << field(field_names[i].field)->text() << (m_typed[i] ? "typed" : "written");
    return extra;
}

void MainWindow::set_undo_extra(const QStringList& extra)
{
    m_nearest_e24_line->setText(extra.value(0));
    for (size_t i = 0; i < field_names.size(); ++i) {
        const auto at = static_cast<qsizetype>(1 + 2 * i);
        if (field(field_names[i].field)->text() == extra.value(at))
            m_typed[i] = extra.value(at + 1) == "typed";
    }
}

common::DesignValues MainWindow::design_texts() const
{
    common::DesignValues values;
    for (const FieldName& name : field_names)
        values.emplace_back(name.key, common::to_text(field(name.field)->text()));
    return values;
}

void MainWindow::set_design_texts(const common::DesignValues& values)
{
    m_nearest_e24_line->clear();
    for (size_t i = 0; i < field_names.size(); ++i) {
        QLineEdit* text = field(field_names[i].field);
        text->setText(common::to_qt(common::design_value(values, field_names[i].key)));
        text->setCursorPosition(0);
        m_typed[i] = true;
    }
}

common::FieldTexts MainWindow::typed_fields() const
{
    common::FieldTexts texts;
    for (size_t i = 0; i < field_names.size(); ++i)
        if (m_typed[i])
            texts.emplace_back(
                field(field_names[i].field)->objectName(), field(field_names[i].field)->text());
    return texts;
}

void MainWindow::restore_fields(const common::FieldTexts& texts)
{
    for (size_t i = 0; i < field_names.size(); ++i) {
        QLineEdit* text = field(field_names[i].field);
        for (const auto& [name, value] : texts)
            if (name == text->objectName()) {
                text->setText(value);
                text->setCursorPosition(0);
                m_typed[i] = true;
            }
    }
}

QStringList MainWindow::recent_files() const { return m_files->recent().files(); }

void MainWindow::set_recent_files(const QStringList& files) { m_files->recent().set_files(files); }

void MainWindow::clear_fields()
{
    for (const FieldName& name : field_names)
        field(name.field)->clear();
}

void MainWindow::calculate_ideal_clicked()
{
    m_undo->record("Calculate Ideal", [this] { calculate_ideal(); });
}

void MainWindow::calculate_actual_clicked()
{
    m_undo->record("Calculate Actual", [this] { calculate_actual(); });
}

void MainWindow::calculate_ideal()
{
    m_nearest_e24_line->clear();
    if (!calculate(&calc_ideal))
        return;
    // The results stand as written; then either the nearest pair that can be
    // bought, or why the ideal one cannot be built and which range works.
    IdealAdvice advice = advise_ideal(common::to_text(m_vref_field->text()),
        common::to_text(m_current_field->text()), common::locale_decimal_separator());
    m_nearest_e24_line->setText(common::to_qt(advice.line));
    if (!advice.problem.empty())
        common::show_message(this, common::to_qt(advice.problem));
}

void MainWindow::calculate_actual() { calculate(&calc_actual); }

void MainWindow::link_hovered() { m_link->setText(" " + common::to_qt(maker_web_address)); }

void MainWindow::background_hovered() { m_link->setText(link_caption); }

void MainWindow::link_clicked()
{
    // The link is a convenience: a shelexec that cannot be started is ignored.
    (void)m_starter.start_program(website_command_line(), common::style_maximized);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that controls pass on are not moves over the background.
    if (!childAt(event->position().toPoint()))
        background_hovered();
    QWidget::mouseMoveEvent(event);
}

QLineEdit* MainWindow::field(BarField which) const
{
    switch (which) {
    case BarField::Text1:
        return m_vref_field;
    case BarField::Text2:
        return m_current_field;
    case BarField::Text3:
        return m_r1_field;
    case BarField::Text4:
        break;
    }
    return m_r2_field;
}

bool MainWindow::calculate(BarOutcome (*calculation)(BarFields&, std::string_view))
{
    using common::to_text;
    BarFields fields { to_text(m_vref_field->text()), to_text(m_current_field->text()),
        to_text(m_r1_field->text()), to_text(m_r2_field->text()) };
    const BarOutcome outcome = calculation(fields, common::locale_decimal_separator());

    // Only the fields the calculation wrote change; what it wrote is a result.
    for (size_t i = 0; i < field_names.size(); ++i) {
        QLineEdit* shown = field(field_names[i].field);
        const std::string& text = field_text(fields, field_names[i].field);
        if (to_text(shown->text()) != text) {
            shown->setText(common::to_qt(text));
            shown->setCursorPosition(0);
            m_typed[i] = false;
        }
    }

    if (!outcome.ok()) {
        common::show_message(this, common::to_qt(outcome.message));
        if (outcome.field) {
            field(*outcome.field)->setFocus();
            field(*outcome.field)->selectAll();
        }
    }
    return outcome.ok();
}

} // namespace barvion
