#include "tobrin/main_window.h"

#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/widgets/controls.h"
#include "common/widgets/link_label.h"
#include "tobrin/about_window.h"
#include "tobrin/autostart.h"
#include "tobrin/file_browser_window.h"
#include "tobrin/help_window.h"
#include "tobrin/history_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>

namespace tobrin {

using common::name_control;
using common::to_qt;
using common::to_text;

namespace {

const QString exit_warning_text
    = QStringLiteral("If you end this program, scheduled tasks will not run!  End program ...");

QString element(const QString& control, int index) { return QString("%1(%2)").arg(control).arg(index); }

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// Keeps a grid field to one line, as each value is one line of tobrin.ini:
// a line end (LF or CR LF) that comes in by paste becomes one blank. A lone
// CR is no line end in the file and stays as it is.
class SingleLine final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override
    {
        if (!input.contains(u'\n'))
            return Acceptable;
        QString line;
        int new_position = position;
        for (int i = 0; i < input.size(); ++i) {
            if (input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
                if (i < position)
                    --new_position;
                continue; // its LF makes the blank
            }
            line += input[i] == u'\n' ? QChar(u' ') : input[i];
        }
        input = line;
        position = std::min<int>(new_position, int(line.size()));
        return Acceptable;
    }
};

// Keys that do in a field what the mouse does elsewhere: F4 or Alt+Down opens
// the file browser from a Path/Program field, F1 shows the help of the
// field's column heading. The field does not see them.
class KeysDo final : public QObject {
public:
    KeysDo(QWidget* target, std::initializer_list<QKeyCombination> keys, std::function<void()> handler)
        : QObject(target)
        , m_keys(keys)
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
        if (!m_keys.contains(pressed))
            return false;
        m_handler();
        return true;
    }

private:
    QList<QKeyCombination> m_keys;
    std::function<void()> m_handler;
};

// Space on a Run or Style field toggles it, as a click does, instead of
// typing a blank.
class SpaceToggles final : public QObject {
public:
    SpaceToggles(QWidget* target, std::function<void()> handler)
        : QObject(target)
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_handler();
        return true;
    }

private:
    std::function<void()> m_handler;
};

// "Mon 24/12/2001 at 14:45"
QString day_and_time(const common::DateTime& time)
{
    static const char* const days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    return QString("%1 %2/%3/%4 at %5:%6")
        .arg(days[common::weekday(time) - 1])
        .arg(time.day, 2, 10, QChar('0'))
        .arg(time.month, 2, 10, QChar('0'))
        .arg(time.year, 4, 10, QChar('0'))
        .arg(time.hour, 2, 10, QChar('0'))
        .arg(time.minute, 2, 10, QChar('0'));
}

// When a row runs next, or why it never does.
QString next_run_text(const Job& job, const std::optional<common::DateTime>& next)
{
    if (next)
        return "Next run: " + day_and_time(*next)
            + (job.command.empty() ? ", with no program, so it will fail." : ".");
    if (!may_run(job))
        return "Never runs: its run flag is N.";
    if (job.time.empty())
        return "Never runs: it has no time.";
    if (!check_time(job.time.bytes()).ok())
        return "Never runs: its time never matches.";
    return "Never runs: its days hold no day from 1 (Sunday) to 7 (Saturday).";
}

QString last_start_text(const std::optional<StartRecord>& start)
{
    if (!start)
        return "Not started since tobrin started.";
    return "Last start: " + day_and_time(start->due)
        + (start->started ? ", started." : ", failed: the program could not be started (see tobrin.log).");
}

} // namespace

QPixmap clock_picture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = size / 2.0 - 1;
    painter.translate(size / 2.0, size / 2.0);
    painter.setPen(QPen(QColor(0, 0, 128), std::max(1.0, size / 16.0)));
    painter.setBrush(QColor(255, 255, 224));
    painter.drawEllipse(QPointF(0, 0), r, r);
    for (int hour = 0; hour < 12; ++hour) {
        const double angle = hour * M_PI / 6;
        const double inner = hour % 3 == 0 ? r * 0.72 : r * 0.84;
        painter.drawLine(QPointF(inner * std::sin(angle), -inner * std::cos(angle)),
            QPointF(r * 0.95 * std::sin(angle), -r * 0.95 * std::cos(angle)));
    }
    // Ten past ten, the hands apart like a V.
    painter.setPen(QPen(Qt::black, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap));
    const double hour_angle = (10 + 10 / 60.0) * M_PI / 6;
    painter.drawLine(QPointF(0, 0), QPointF(r * 0.5 * std::sin(hour_angle), -r * 0.5 * std::cos(hour_angle)));
    painter.setPen(QPen(Qt::black, std::max(1.0, size / 20.0), Qt::SolidLine, Qt::RoundCap));
    const double minute_angle = 10 * M_PI / 30;
    painter.drawLine(
        QPointF(0, 0), QPointF(r * 0.78 * std::sin(minute_angle), -r * 0.78 * std::cos(minute_angle)));
    return picture;
}

MainWindow::MainWindow(
    const common::Clock& clock, JobRunner& runner, QWidget* parent, std::string output_folder)
    : QMainWindow(parent)
    , m_clock(clock)
    , m_jobs_folder(std::filesystem::current_path().string())
    , m_keeper(
          clock, runner, output_folder.empty() ? output_folder_for(m_jobs_folder) : std::move(output_folder))
    , m_scheduler(clock, m_keeper)
{
    setObjectName("tobrinmain");
    setWindowTitle("tobrin - Job Scheduler");
    setWindowIcon(common::program_icon("tobrin"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    make_menus();
    m_single_line = new SingleLine(this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    auto* line1 = common::make_rule(central, "Line1", Qt::Horizontal);
    layout->addWidget(line1);
    layout->addWidget(make_clock_row());
    layout->addWidget(make_grid());
    m_next_job = new QLabel(central);
    m_next_job->setObjectName("next_job");
    m_next_job->setAccessibleDescription("Next job");
    m_next_job->setContentsMargins(8, 2, 8, 0);
    // A long command is cut at the window's edge rather than widening it.
    m_next_job->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_next_job->setTextFormat(Qt::PlainText);
    layout->addWidget(m_next_job);
    layout->addStretch(); // a taller window leaves the clock row and the grid together at the top
    setCentralWidget(central);

    // The job table and the log live in the folder tobrin starts in, where a
    // save killed part-way may have left its hidden file.
    common::remove_stale_temporaries(common::to_text(QDir::currentPath()));
    const LoadOutcome loaded = load_jobs(m_jobs);
    if (loaded.failure == LoadFailure::Unreadable) {
        m_unread_file = loaded.message;
        // Told once the window is up, so the message stands over it.
        QTimer::singleShot(0, this, [this] { report_unread_file(); });
    }
    StateTable state;
    const StateOutcome state_loaded = load_state(state);
    if (state_loaded.ok()) {
        m_keeper.adopt(std::move(state));
    } else if (state_loaded.failure == StateFailure::Unreadable) {
        m_unread_state = state_loaded.message;
        QTimer::singleShot(0, this, [this] { report_unread_state(); });
    }
    for (int row = 0; row < job_count; ++row)
        show_row(row);
    describe_rows();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName("Timer1");
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &MainWindow::timer1_timer);
    m_timer1->start();
}

MainWindow::~MainWindow() { delete m_form1.data(); }

QWidget* MainWindow::make_clock_row()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    m_text6 = new QLineEdit(row);
    name_control(m_text6, "Text6", "Clock");
    m_text6->setReadOnly(true);
    m_text6->setFrame(false);
    m_text6->setFocusPolicy(Qt::NoFocus);
    m_text6->setStyleSheet("QLineEdit { background-color: #C0C0C0; color: black; }");
    m_text6->setFixedWidth(m_text6->fontMetrics().horizontalAdvance("00:00:00    00/00/0000") + 16);
    layout->addWidget(m_text6, 0, Qt::AlignTop);
    layout->addStretch();

    auto* picture1 = new QLabel(row);
    picture1->setObjectName("Picture1");
    picture1->setPixmap(clock_picture(32));
    layout->addWidget(picture1);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(0);
    auto* label1 = new QLabel("Ten jobs, checked", row);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel("once a minute", row);
    label2->setObjectName("Label2");
    legend->addWidget(label1);
    legend->addWidget(label2);
    layout->addLayout(legend);
    return row;
}

QLabel* MainWindow::make_heading(const QString& name, const QString& caption, const QString& help)
{
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    label->setCursor(Qt::CrossCursor);
    common::on_left_click(label, [this, caption, help] { heading_click(caption, help); });
    return label;
}

QLineEdit* MainWindow::make_field(int row, Field field, const QString& control, const QString& heading)
{
    auto* edit = new QLineEdit;
    // Values of any length: a loaded text is never cut to the widget's usual limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(m_single_line);
    name_control(edit, element(control, row), QString("%1 %2").arg(heading).arg(row + 1));
    connect(edit, &QLineEdit::textChanged, this, [this, row, field](const QString& text) {
        m_jobs[row].*field = (m_jobs[row].*field).edited(to_text(text));
        describe_row(row);
        if (m_next_job != nullptr)
            m_next_job->setText(next_job_text());
    });
    return edit;
}

QWidget* MainWindow::make_grid()
{
    auto* grid_widget = new QWidget;
    auto* grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto* label3 = new QLabel("Scheduled Jobs");
    label3->setObjectName("Label3");
    label3->setFont(bold(label3->font()));
    grid->addWidget(label3, 0, 1, 1, 5);

    struct Column {
        QString control;
        QString heading_name;
        QString heading;
        QString help;
        Field field;
        int width;
    };
    // Left to right as the user sees them; the file keeps another order.
    const Column columns[] = {
        { "Text1", "Label4", "Path/Program options",
            "Enter the path & filename (including options) here.  To browse, double-click inside the box",
            &Job::command, 0 },
        { "Text2", "Label5", "Time",
            "Enter the time the program should run in 24hr format (hh:mm).  To run every hour, use 'xx:mm' where mm is minutes",
            &Job::time, 56 },
        { "Text5", "Label9", "Days",
            "Days are numbered 1-7 (Sun-Sat respectively).  For every day leave blank, otherwise enter a sequence of digits (1-7) representing the days",
            &Job::days, 64 },
        { "Text4", "Label7", "Style",
            "The 'Style' is Min=Minimised or Norm=Normal.  Click on the text box to toggle from one to the other.",
            &Job::style, 48 },
        { "Text3", "Label6", "Run",
            "A 'N' in this box will stop the application from running.  Click on the box to toggle from 'Y' to 'N'",
            &Job::run, 36 },
    };
    const Field file_order[] = { &Job::command, &Job::time, &Job::run, &Job::style, &Job::days };

    for (int c = 0; c < 5; ++c) {
        const Column& column = columns[c];
        grid->addWidget(make_heading(column.heading_name, column.heading, column.help), 1, c + 1);
        const int slot
            = int(std::find(std::begin(file_order), std::end(file_order), column.field) - file_order);
        for (int row = 0; row < job_count; ++row) {
            QLineEdit* edit = make_field(row, column.field, column.control, column.heading);
            if (column.width > 0)
                edit->setFixedWidth(column.width);
            else
                edit->setMinimumWidth(280);
            grid->addWidget(edit, row + 2, c + 1);
            m_fields[row][slot] = edit;
            new KeysDo(edit, { QKeyCombination(Qt::Key_F1) },
                [this, heading = column.heading, help = column.help] { heading_click(heading, help); });
        }
    }
    for (int row = 0; row < job_count; ++row) {
        auto* number = new QLabel(QString::number(row + 1));
        number->setObjectName(element("Label8", row));
        number->setFont(bold(number->font()));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, row + 2, 0);
        m_row_labels[row] = number;

        auto& fields = m_fields[row];
        common::on_event(fields[0], QEvent::MouseButtonDblClick, [this, row] { text1_dbl_click(row); });
        new KeysDo(fields[0], { QKeyCombination(Qt::Key_F4), Qt::ALT | Qt::Key_Down },
            [this, row] { text1_dbl_click(row); });
        common::on_left_click(fields[1], [this, row] { text2_click(row); });
        common::on_left_click(fields[2], [this, row] { text3_click(row); });
        common::on_left_click(fields[3], [this, row] { text4_click(row); });
        common::on_left_click(fields[4], [this, row] { text5_click(row); });
        new SpaceToggles(fields[2], [this, row] { text3_click(row); });
        new SpaceToggles(fields[3], [this, row] { text4_click(row); });
        for (QLineEdit* edit : fields)
            common::on_event(edit, QEvent::FocusIn, [this, row] { select_row(row); });
    }
    // Tab runs along a row, then on to the next row, as the user fills in a job.
    const int visual_order[] = { 0, 1, 4, 3, 2 };
    QWidget* previous = nullptr;
    for (const auto& fields : m_fields) {
        for (int slot : visual_order) {
            if (previous != nullptr)
                setTabOrder(previous, fields[slot]);
            previous = fields[slot];
        }
    }
    grid->setColumnStretch(1, 1);
    return grid_widget;
}

void MainWindow::make_menus()
{
    auto add_menu = [this](const QString& name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    auto add_item = [this](QMenu* menu, const QString& name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = add_menu("file", "&File");
    add_item(file, "file_save", "&Save", [this] { file_save_click(); })->setShortcut(QKeySequence("Ctrl+S"));
    m_start_at_login = add_item(file, "file_start_at_login", "Start at &Login",
        [this](bool ticked) { file_start_at_login_click(ticked); });
    m_start_at_login->setCheckable(true);
    m_start_at_login->setChecked(has_autostart_entry(m_jobs_folder));
    add_item(file, "file_exit", "E&xit", [this] { file_exit_click(); })->setShortcut(QKeySequence("Ctrl+Q"));
    QMenu* timer = add_menu("timer", "&Timer");
    m_timer_enable
        = add_item(timer, "timer_enable", "&Enable", [this](bool ticked) { timer_enable_click(ticked); });
    m_timer_enable->setCheckable(true);
    m_timer_enable->setChecked(true);
    make_job_menu();
    QMenu* help = add_menu("help", "&Help");
    add_item(help, "help_help", "&Help", [this] { help_help_click(); });
    add_item(help, "help_about", "&About", [this] { help_about_click(); });
}

void MainWindow::show_row(int row)
{
    const Job& job = m_jobs[row];
    const common::ByteText* values[] = { &job.command, &job.time, &job.run, &job.style, &job.days };
    for (int slot = 0; slot < fields_per_job; ++slot) {
        QString text = to_qt(values[slot]->shown());
        if (m_fields[row][slot]->text() != text)
            m_fields[row][slot]->setText(text);
    }
}

void MainWindow::describe_row(int row)
{
    if (m_next_job == nullptr)
        return;
    const Job& job = m_jobs[row];
    const common::DateTime from = m_scheduler.first_unexamined(m_clock.now());
    QString tooltip;
    if (job.command.empty() && job.time.empty()) {
        tooltip = "A free row: a program and a time make it a job.";
    } else {
        tooltip
            = next_run_text(job, next_run(job, from)) + "\n" + last_start_text(m_scheduler.last_start(row));
    }
    const QString failure = failure_mark_text(row);
    if (!failure.isEmpty())
        tooltip += "\n" + failure;
    auto& fields = m_fields[row];
    for (QLineEdit* edit : fields)
        edit->setToolTip(tooltip);
    m_row_labels[row]->setToolTip(tooltip);
    // A row whose last run failed shows its number in red until a run ends well.
    QLabel* number = m_row_labels[row];
    number->setProperty("failed", !failure.isEmpty());
    const QString style = failure.isEmpty()
        ? QString()
        : QString("QLabel { color: %1; }").arg(failure_colour(palette().color(QPalette::Window)).name());
    if (number->styleSheet() != style) {
        number->setStyleSheet(style);
        number->setAccessibleDescription(failure.isEmpty() ? QString() : QString("The last run failed"));
    }

    // A time that can never match is marked, and its tooltip says why.
    QLineEdit* time = fields[1];
    const QString why = to_qt(check_time(job.time.bytes()).message);
    QPalette palette; // inherits every colour it does not set
    if (!why.isEmpty()) {
        const QColor base = time->parentWidget()->palette().color(QPalette::Base);
        const QColor red(220, 0, 0);
        palette.setColor(QPalette::Base,
            QColor::fromRgbF(base.redF() * 0.7 + red.redF() * 0.3, base.greenF() * 0.7 + red.greenF() * 0.3,
                base.blueF() * 0.7 + red.blueF() * 0.3));
        time->setToolTip(why + "\n" + tooltip);
    }
    time->setPalette(palette);
    time->setProperty("never_matches", !why.isEmpty());
}

void MainWindow::describe_rows()
{
    for (int row = 0; row < job_count; ++row)
        describe_row(row);
    m_next_job->setText(next_job_text());
}

QString MainWindow::next_job_text() const
{
    const common::DateTime from = m_scheduler.first_unexamined(m_clock.now());
    std::optional<common::DateTime> first;
    int first_row = -1;
    int together = 0;
    for (int row = 0; row < job_count; ++row) {
        if (m_jobs[row].command.empty())
            continue;
        const std::optional<common::DateTime> next = next_run(m_jobs[row], from);
        if (!next)
            continue;
        if (first && wall_minute(*next) == wall_minute(*first)) {
            ++together;
        } else if (!first || wall_minute(*next) < wall_minute(*first)) {
            first = next;
            first_row = row;
            together = 0;
        }
    }
    if (!first)
        return "No job is due in the coming week.";
    QString text = QString("Next job: row %1, %2").arg(first_row + 1).arg(day_and_time(*first));
    if (together > 0)
        text += QString(" (and %1 more then)").arg(together);
    return text + ": " + to_qt(m_jobs[first_row].command.shown());
}

void MainWindow::timer1_timer()
{
    const bool display_on = m_timer_enable->isChecked();
    TickReport report = m_scheduler.scheduler_tick(m_jobs, display_on);
    if (display_on)
        m_text6->setText(to_qt(report.clock));
    m_keeper.poll();
    after_runs();
    if (report.examined) {
        describe_rows();
        // The minutes examined are kept now and then, and at the end.
        const WallMinute now = wall_minute(m_clock.now());
        if (now - m_state_saved_at >= 15 || now < m_state_saved_at)
            save_run_state(true);
    }
}

void MainWindow::heading_click(const QString& caption, const QString& help)
{
    common::show_message(this, help, caption);
}

FileBrowserWindow* MainWindow::form2()
{
    // Made on first use: reading the folder costs start-up time and memory
    // that a user who never browses should not pay.
    if (m_form2 == nullptr) {
        m_form2 = new FileBrowserWindow(this);
        m_form2->setObjectName("Form2");
        connect(m_form2, &FileBrowserWindow::chosen, this, &MainWindow::form2_chosen);
    }
    return m_form2;
}

void MainWindow::text1_dbl_click(int row)
{
    m_browse_row = row;
    FileBrowserWindow* browser = form2();
    browser->setModal(true);
    browser->show();
    browser->raise();
    browser->activateWindow();
}

void MainWindow::text2_click(int row)
{
    clear_if_free(m_jobs, row, FreeField::Time);
    show_row(row);
}

void MainWindow::text3_click(int row)
{
    toggle_run(m_jobs, row);
    show_row(row);
}

void MainWindow::text4_click(int row)
{
    toggle_style(m_jobs, row);
    show_row(row);
}

void MainWindow::text5_click(int row)
{
    clear_if_free(m_jobs, row, FreeField::Days);
    show_row(row);
}

void MainWindow::form2_chosen(const QString& path) { m_fields[m_browse_row][0]->setText(path); }

void MainWindow::report_unread_file()
{
    common::show_message(this,
        QString(
            "%1 could not be read (%2).\r\nThe jobs start empty, and tobrin will not write over the file unless you say so.")
            .arg(QDir::current().absoluteFilePath(settings_file), to_qt(m_unread_file.value_or(""))),
        "tobrin", common::MessageButtons::Ok, common::MessageIcon::Stop);
}

MainWindow::SaveResult MainWindow::save_table(bool ending)
{
    const QString path = QDir::current().absoluteFilePath(settings_file);
    std::error_code error;
    if (m_unread_file
        && std::filesystem::symlink_status(settings_file, error).type()
            != std::filesystem::file_type::not_found) {
        const QString question = QString(
            "%1 could not be read when tobrin started (%2), so the jobs shown are not the ones it holds.\r\nWrite the jobs shown over it?")
                                     .arg(path, to_qt(*m_unread_file));
        const auto answer = ending
            ? common::show_message(this, question + "\r\nNo ends tobrin and leaves the file as it is.",
                "tobrin", common::MessageButtons::YesNoCancel, common::MessageIcon::Question)
            : common::show_message(
                this, question, "tobrin", common::MessageButtons::YesNo, common::MessageIcon::Question);
        if (answer == common::MessageResult::No)
            return SaveResult::Declined;
        if (answer != common::MessageResult::Yes)
            return SaveResult::Failed;
    }
    const common::SaveOutcome saved = save_jobs(m_jobs);
    if (saved.ok()) {
        m_unread_file.reset();
        return SaveResult::Saved;
    }
    // The file sits in the folder the program was started in, which the user may not know.
    const QString failure = to_qt(common::with_system_reason("The jobs could not be saved in "
            + common::to_text(path) + ", so the file keeps what it held before.",
        saved.reason));
    if (!ending) {
        common::show_message(this,
            failure + "\r\nCheck that the file and its folder can be written, then save again.", "tobrin",
            common::MessageButtons::Ok, common::MessageIcon::Stop);
        return SaveResult::Failed;
    }
    const auto answer = common::show_message(this,
        failure + "\r\nQuit without saving, or cancel to go back to tobrin and its jobs.", "tobrin",
        common::MessageButtons::QuitCancel, common::MessageIcon::Stop);
    return answer == common::MessageResult::Quit ? SaveResult::Declined : SaveResult::Failed;
}

void MainWindow::file_save_click() { save_table(false); }

bool MainWindow::may_end()
{
    auto answer = common::show_message(
        this, exit_warning_text, "WARNING", common::MessageButtons::YesNo, common::MessageIcon::Question);
    return answer == common::MessageResult::Yes && save_table(true) != SaveResult::Failed;
}

void MainWindow::file_exit_click()
{
    if (!may_end())
        return;
    m_ending = true;
    close();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The marks follow the desktop's colours when they change.
    if (event->type() == QEvent::PaletteChange && m_next_job != nullptr)
        describe_rows();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_tray != nullptr && !m_ending) {
        // With a tray, closing the window leaves the jobs running.
        event->ignore();
        hide();
        if (!m_tray_told) {
            m_tray_told = true;
            m_tray->showMessage("tobrin",
                "tobrin keeps running in the tray and starts its jobs on time. Choose Exit in its menu to end it.");
        }
        return;
    }
    if (!m_ending && !may_end()) {
        event->ignore();
        return;
    }
    m_ending = true;
    m_timer1->stop();
    save_run_state(true);
    if (m_history)
        m_history->close();
    // The program ends with this window, whatever else is showing.
    if (m_form1)
        m_form1->close();
    if (m_form2 != nullptr)
        m_form2->hide();
    event->accept();
    if (m_tray != nullptr) {
        m_tray->hide();
        // With the tray the program does not end with its last window.
        QCoreApplication::quit();
    }
}

void MainWindow::timer_enable_click(bool ticked)
{
    if (!ticked)
        m_text6->clear();
}

void MainWindow::help_help_click()
{
    // A window of its own beside this one, with no parent to keep it above
    // this window; it ends with this window.
    common::show_window(m_form1, [] {
        auto* window = new HelpWindow;
        window->setObjectName("Form1");
        return window;
    });
}

void MainWindow::help_about_click()
{
    common::show_window(m_about_box, [this] {
        auto* box = new AboutWindow(this);
        box->setObjectName("AboutBox");
        return box;
    });
}

} // namespace tobrin
