#include "zarvel_window.h"

#include "desktop.h"
#include "filter_equations.h"
#include "maker.h"
#include "pictures.h"

#include <QApplication>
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

ZarvelWindow::ZarvelWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("zarvel");
    setWindowTitle(program_title);
    build_menus();
    build_controls();
    wire_hover_texts();
    m_text1[0]->setFocus();
}

ZarvelWindow::~ZarvelWindow()
{
    // The reference windows have no parent; any still open go with the program.
    delete m_octaves.data();
    delete m_preferred.data();
    delete m_about.data();
}

QString ZarvelWindow::initial_help_text()
{
    return QStringLiteral("Move the mouse over any caption for basic help information.");
}

void ZarvelWindow::build_menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("file");
    QAction* file_exit = file->addAction("E&xit", this, &ZarvelWindow::command2_click);
    file_exit->setObjectName("file_exit");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("help");
    help->addAction("&Octaves", this, &ZarvelWindow::help_octv_click)->setObjectName("help_octv");
    help->addAction("&Preferred Values", this, &ZarvelWindow::help_pref_click)->setObjectName("help_pref");
    help->addAction("&About", this, &ZarvelWindow::help_about_click)->setObjectName("help_about");
}

void ZarvelWindow::build_controls()
{
    auto* client = new QWidget(this);
    client->setObjectName("client");
    set_white(client);
    setCentralWidget(client);

    // Only layouts, no container widgets, lie between the controls and the
    // client area, so the mouse over any gap is over the background.
    auto* page = new QVBoxLayout(client);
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
    }
    m_command1 = new QPushButton("Calculate &R", client);
    common::name_control(m_command1, "Command1", m_command1->text());
    m_command3 = new QPushButton("Calculate &F", client);
    common::name_control(m_command3, "Command3", m_command3->text());
    rows->addWidget(m_command1, 3, 1);
    rows->addWidget(m_command3, 4, 4);
    connect(m_command1, &QPushButton::clicked, this, &ZarvelWindow::command1_click);
    connect(m_command3, &QPushButton::clicked, this, &ZarvelWindow::command3_click);
    body->addLayout(rows);

    m_label3 = new QLabel(
        "Select the filter parameters (frequency, gain and Q) and the preferred capacitor value.  "
        "Press Calculate R to determine the resistances for the filter.  See Preferred Values "
        "form (under Help) to select actual values.",
        client);
    m_label3->setObjectName("Label3");
    m_label4 = new QLabel(
        "With preferred values for the capacitance and resistances, now press Calculate F.  This "
        "will calculate the frequency, gain and Q of the circuit.",
        client);
    m_label4->setObjectName("Label4");
    for (QLabel* label : { m_label3, m_label4 }) {
        label->setWordWrap(true);
        body->addWidget(label);
    }

    auto* lower = new QHBoxLayout;
    m_picture1 = new SchematicPicture(client);
    m_picture1->setObjectName("Picture1");
    lower->addWidget(m_picture1, 1);

    auto* maker = new QVBoxLayout;
    m_picture2 = new LogoPicture(client);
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
    connect(m_command4, &QPushButton::clicked, this, &ZarvelWindow::command4_click);
    connect(m_command2, &QPushButton::clicked, this, &ZarvelWindow::command2_click);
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

    // The instructions take more lines as the window narrows, so the
    // smallest window is as tall as everything needs at its narrowest.
    const int narrowest = minimumSizeHint().width();
    setMinimumSize(narrowest, menuBar()->sizeHint().height() + page->totalHeightForWidth(narrowest));
    resize(std::max(narrowest, 600), std::max(minimumHeight(), 580));
}

void ZarvelWindow::set_help_on_hover(QWidget* control, const QString& text)
{
    // The control keeps its moves to itself, so the background under it does
    // not put its own text back straight away.
    control->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(control, QEvent::MouseMove, [this, text] { m_text2->setText(text); });
}

void ZarvelWindow::wire_hover_texts()
{
    // Controls without a text of their own keep their moves too: the mouse
    // over them leaves the help line as it was, even while a button is held.
    for (QWidget* quiet : std::initializer_list<QWidget*> {
             m_label2, m_label3, m_label4, m_maker_name, m_maker_address, m_text2 })
        quiet->setAttribute(Qt::WA_NoMousePropagation);
    for (QLineEdit* field : m_text1)
        field->setAttribute(Qt::WA_NoMousePropagation);
    common::on_event(centralWidget(), QEvent::MouseMove, [this] { m_text2->setText(initial_help_text()); });
    set_help_on_hover(m_command1, "Press to calculate component values for R1, R2 and R3");
    set_help_on_hover(m_command2, "Press to exit program");
    set_help_on_hover(m_command3, "Press to determine filter characteristics from values");
    set_help_on_hover(m_command4, "Press to clear all values from boxes");
    for (size_t i = 0; i < 7; ++i)
        set_help_on_hover(m_label1[i], caption_help[i]);
    set_help_on_hover(m_picture1, "The schematic of a Multiple Feedback Bandpass Filter");
    set_help_on_hover(m_picture2, "Copyright (C) 2000 Vandra.  All rights reserved.");
}

void ZarvelWindow::show_outcome(const FilterOutcome& outcome, size_t first)
{
    if (!outcome.ok()) {
        common::show_message(this, common::to_qt(outcome.message), program_title);
        return;
    }
    for (size_t i = 0; i < outcome.results.size(); ++i)
        m_text1[first + i]->setText(common::to_qt(outcome.results[i]));
}

void ZarvelWindow::command1_click()
{
    auto text = [this](size_t i) { return common::to_text(m_text1[i]->text()); };
    show_outcome(calc_resistors(text(0), text(1), text(2), text(3), common::locale_decimal_separator()), 4);
}

void ZarvelWindow::command3_click()
{
    auto text = [this](size_t i) { return common::to_text(m_text1[i]->text()); };
    show_outcome(calc_filter(text(3), text(4), text(5), text(6), common::locale_decimal_separator()), 0);
}

void ZarvelWindow::command4_click()
{
    for (QLineEdit* field : m_text1)
        field->clear();
    m_text1[0]->setFocus();
}

void ZarvelWindow::command2_click()
{
    // Ends the program at once: every window closes, nothing is asked.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

template <typename Window> Window* ZarvelWindow::place_over_me(Window* window)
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

void ZarvelWindow::help_octv_click()
{
    common::show_window(m_octaves, [this] { return place_over_me(new OctavesWindow); });
}

void ZarvelWindow::help_pref_click()
{
    common::show_window(m_preferred, [this] { return place_over_me(new PreferredWindow); });
}

void ZarvelWindow::help_about_click()
{
    common::show_window(m_about, [this] { return place_over_me(new AboutBox); });
}

} // namespace zarvel
