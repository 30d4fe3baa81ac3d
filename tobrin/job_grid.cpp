#include "tobrin/job_grid.h"

#include "common/desktop.h"
#include "common/widgets/link_label.h"
#include "tobrin/file_browser_window.h"
#include "tobrin/history_window.h"
#include "tobrin/scheduler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace tobrin {

using common::to_qt;
using common::to_text;

namespace {

QString element(std::string_view control, int index)
{
    return QString("%1(%2)").arg(to_qt(control)).arg(index);
}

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

bool toggles(const JobColumn& column)
{
    return column.edit == ColumnEdit::ToggleRun || column.edit == ColumnEdit::ToggleStyle;
}

} // namespace

JobGrid::JobGrid(JobTable& jobs, QWidget* parent)
    : QWidget(parent)
    , m_jobs(jobs)
    , m_single_line(new SingleLine(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto* title = new QLabel("Scheduled Jobs");
    title->setObjectName("Label3");
    title->setFont(bold(title->font()));
    grid->addWidget(title, 0, 1, 1, int(job_columns.size()));

    for (std::size_t at = 0; at < job_columns.size(); ++at) {
        const JobColumn& column = job_columns[at];
        grid->addWidget(make_heading(column), 1, int(at) + 1);
        for (int row = 0; row < job_count; ++row) {
            QLineEdit* box = make_box(row, column);
            grid->addWidget(box, row + 2, int(at) + 1);
            m_boxes[row][at] = box;
        }
    }
    for (int row = 0; row < job_count; ++row) {
        auto* number = new QLabel(QString::number(row + 1));
        number->setObjectName(element("Label8", row));
        number->setFont(bold(number->font()));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, row + 2, 0);
        m_row_numbers[row] = number;
    }
    // Tab runs along a row, then on to the next row, as the user fills in a job.
    QWidget* previous = nullptr;
    for (const auto& boxes : m_boxes) {
        for (QLineEdit* box : boxes) {
            if (previous != nullptr)
                setTabOrder(previous, box);
            previous = box;
        }
    }
    grid->setColumnStretch(int(column_of(&Job::command)) + 1, 1);
}

QLabel* JobGrid::make_heading(const JobColumn& column)
{
    auto* label = new QLabel(to_qt(column.heading));
    label->setObjectName(to_qt(column.heading_control));
    label->setCursor(Qt::CrossCursor);
    common::on_left_click(label, [this, &column] { show_column_help(column); });
    return label;
}

QLineEdit* JobGrid::make_box(int row, const JobColumn& column)
{
    auto* box = new QLineEdit;
    // Values of any length: a loaded text is never cut to the widget's usual limit.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(m_single_line);
    common::name_control(
        box, element(column.control, row), QString("%1 %2").arg(to_qt(column.heading)).arg(row + 1));
    if (column.width > 0)
        box->setFixedWidth(column.width);
    else
        box->setMinimumWidth(280);
    connect(box, &QLineEdit::textChanged, this, [this, row, field = column.field](const QString& text) {
        m_jobs[row].*field = (m_jobs[row].*field).edited(to_text(text));
        emit row_edited(row);
    });
    new KeysDo(box, { QKeyCombination(Qt::Key_F1) }, [this, &column] { show_column_help(column); });
    if (column.edit == ColumnEdit::Browse) {
        common::on_event(box, QEvent::MouseButtonDblClick, [this, row] { browse_for_program(row); });
        new KeysDo(box, { QKeyCombination(Qt::Key_F4), Qt::ALT | Qt::Key_Down },
            [this, row] { browse_for_program(row); });
    } else {
        common::on_left_click(box, [this, row, &column] { box_clicked(row, column); });
    }
    // Space on a Run or Style field toggles it, as a click does, instead of
    // typing a blank.
    if (toggles(column))
        common::on_key(box, { Qt::Key_Space }, common::KeyModifiers::None,
            [this, row, &column] { box_clicked(row, column); });
    common::on_event(box, QEvent::FocusIn, [this, row] { emit row_focused(row); });
    return box;
}

void JobGrid::show_row(int row)
{
    const Job& job = m_jobs[row];
    for (std::size_t at = 0; at < job_columns.size(); ++at) {
        const QString text = to_qt((job.*job_columns[at].field).shown());
        if (m_boxes[row][at]->text() != text)
            m_boxes[row][at]->setText(text);
    }
}

void JobGrid::describe_row(int row, const QString& tooltip, bool failed)
{
    m_tooltips[row] = tooltip;
    m_failed[row] = failed;
    for (QLineEdit* box : m_boxes[row])
        box->setToolTip(tooltip);
    m_row_numbers[row]->setToolTip(tooltip);
    mark_row(row);
}

void JobGrid::mark_row(int row)
{
    // A row whose last run failed shows its number in red until a run ends well.
    QLabel* number = m_row_numbers[row];
    const bool failed = m_failed[row];
    number->setProperty("failed", failed);
    const QString style = failed
        ? QString("QLabel { color: %1; }").arg(failure_colour(palette().color(QPalette::Window)).name())
        : QString();
    if (number->styleSheet() != style) {
        number->setStyleSheet(style);
        number->setAccessibleDescription(failed ? QString("The last run failed") : QString());
    }

    // A time that can never match is marked, and its tooltip says why.
    QLineEdit* time = m_boxes[row][column_of(&Job::time)];
    const QString why = to_qt(check_time(m_jobs[row].time.bytes()).message);
    QPalette palette; // inherits every colour it does not set
    if (!why.isEmpty()) {
        const QColor base = time->parentWidget()->palette().color(QPalette::Base);
        const QColor red(220, 0, 0);
        palette.setColor(QPalette::Base,
            QColor::fromRgbF(base.redF() * 0.7 + red.redF() * 0.3, base.greenF() * 0.7 + red.greenF() * 0.3,
                base.blueF() * 0.7 + red.blueF() * 0.3));
        time->setToolTip(why + "\n" + m_tooltips[row]);
    } else {
        time->setToolTip(m_tooltips[row]);
    }
    time->setPalette(palette);
    time->setProperty("never_matches", !why.isEmpty());
}

void JobGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The marks follow the desktop's colours when they change.
    if (event->type() == QEvent::PaletteChange)
        for (int row = 0; row < job_count; ++row)
            mark_row(row);
}

void JobGrid::show_column_help(const JobColumn& column)
{
    common::show_message(this, to_qt(column.help), to_qt(column.heading));
}

void JobGrid::box_clicked(int row, const JobColumn& column)
{
    click_column(m_jobs, row, column);
    show_row(row);
}

FileBrowserWindow* JobGrid::file_browser()
{
    // Made on first use: reading the folder costs start-up time and memory
    // that a user who never browses should not pay.
    if (m_file_browser == nullptr) {
        m_file_browser = new FileBrowserWindow(this);
        m_file_browser->setObjectName("Form2");
        connect(m_file_browser, &FileBrowserWindow::chosen, this, &JobGrid::program_chosen);
    }
    return m_file_browser;
}

void JobGrid::browse_for_program(int row)
{
    m_browse_row = row;
    FileBrowserWindow* browser = file_browser();
    browser->setModal(true);
    browser->show();
    browser->raise();
    browser->activateWindow();
}

void JobGrid::program_chosen(const QString& path)
{
    m_boxes[m_browse_row][column_of(&Job::command)]->setText(path);
}

void JobGrid::hide_file_browser()
{
    if (m_file_browser != nullptr)
        m_file_browser->hide();
}

} // namespace tobrin
