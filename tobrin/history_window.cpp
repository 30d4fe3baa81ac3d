#include "tobrin/history_window.h"

#include "common/desktop.h"
#include "common/widgets/controls.h"
#include "tobrin/elided_label.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tobrin {

namespace {

QString date_text(const common::DateTime& t, bool seconds)
{
    QString text = QString("%1/%2/%3 %4:%5")
                       .arg(t.day, 2, 10, QChar('0'))
                       .arg(t.month, 2, 10, QChar('0'))
                       .arg(t.year, 4, 10, QChar('0'))
                       .arg(t.hour, 2, 10, QChar('0'))
                       .arg(t.minute, 2, 10, QChar('0'));
    if (seconds)
        text += QString(":%1").arg(t.second, 2, 10, QChar('0'));
    return text;
}

QString trigger_text(RunTrigger trigger)
{
    switch (trigger) {
    case RunTrigger::Schedule:
        return "Schedule";
    case RunTrigger::CatchUp:
        return "Catch-up";
    case RunTrigger::RunNow:
        return "Run Now";
    }
    return {};
}

enum Column { Due, Started, By, Ended, Duration, ColumnCount };

} // namespace

QColor failure_colour(const QColor& background)
{
    return background.lightness() < 128 ? QColor(255, 120, 120) : QColor(200, 0, 0);
}

HistoryWindow::HistoryWindow(const RunKeeper& keeper, int row, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_keeper(keeper)
    , m_row(row)
{
    setWindowTitle(QString("tobrin - History of Job %1").arg(row + 1));
    auto* layout = new QVBoxLayout(this);
    m_command = new ElidedLabel(this);
    m_command->setObjectName("history_command");
    m_command->setAccessibleDescription("The job's command line");
    layout->addWidget(m_command);

    auto* runs_caption = new QLabel("&Runs, newest first:", this);
    layout->addWidget(runs_caption);
    m_runs = new QTreeWidget(this);
    common::name_control(m_runs, "runs", "Runs, newest first:");
    runs_caption->setBuddy(m_runs);
    m_runs->setRootIsDecorated(false);
    m_runs->setColumnCount(ColumnCount);
    m_runs->setHeaderLabels({ "Due", "Started", "By", "How it ended", "Duration" });
    m_runs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_runs->header()->setStretchLastSection(false);
    m_runs->header()->setSectionResizeMode(Ended, QHeaderView::Stretch);
    connect(m_runs, &QTreeWidget::currentItemChanged, this, [this] { show_output(); });
    layout->addWidget(m_runs, 2);

    auto* output_caption = new QLabel("&Output (the last 4 KB):", this);
    layout->addWidget(output_caption);
    m_output = new QPlainTextEdit(this);
    common::name_control(m_output, "output", "Output (the last 4 KB):");
    output_caption->setBuddy(m_output);
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_output, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_copy = common::make_button(this, "copy_output", "&Copy Output");
    connect(m_copy, &QPushButton::clicked, this, &HistoryWindow::copy_output_clicked);
    buttons->addWidget(m_copy);
    auto* close = common::make_button(this, "close_history", "C&lose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(720, 480);
}

void HistoryWindow::refresh(const QString& command)
{
    m_command->setText("Job " + QString::number(m_row + 1) + ": " + command);
    const QTreeWidgetItem* current = m_runs->currentItem();
    const qulonglong chosen = current != nullptr ? current->data(Due, Qt::UserRole).toULongLong() : 0;
    QSignalBlocker blocker(m_runs);
    m_runs->clear();
    QTreeWidgetItem* keep = nullptr;
    const auto& runs = m_keeper.state().rows.at(m_row).runs;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        auto* item = new QTreeWidgetItem(m_runs);
        item->setText(Due, date_text(date_time_of(run->due), false));
        item->setText(Started, date_text(run->started, true));
        item->setText(By, trigger_text(run->trigger));
        item->setText(Ended, common::to_qt(run_end_text(*run)));
        item->setText(Duration, common::to_qt(duration_text(*run)));
        item->setData(Due, Qt::UserRole, qulonglong(run->id));
        if (is_failure(*run))
            item->setForeground(Ended, failure_colour(m_runs->palette().color(QPalette::Base)));
        if (run->id == chosen)
            keep = item;
    }
    if (keep == nullptr && m_runs->topLevelItemCount() > 0)
        keep = m_runs->topLevelItem(0);
    m_runs->setCurrentItem(keep);
    blocker.unblock();
    show_output();
}

void HistoryWindow::show_output()
{
    const QTreeWidgetItem* current = m_runs->currentItem();
    const QString text = current == nullptr
        ? QString()
        : common::to_qt(m_keeper.output_tail(current->data(Due, Qt::UserRole).toULongLong(), output_shown));
    if (m_output->toPlainText() != text)
        m_output->setPlainText(text);
    m_copy->setEnabled(!text.isEmpty());
}

void HistoryWindow::copy_output_clicked() { QApplication::clipboard()->setText(m_output->toPlainText()); }

void HistoryWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace tobrin
