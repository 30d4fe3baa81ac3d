/*
 * A dialog that gathers a site's folder, page count and seed, runs create_site on a worker thread,
 * and shows its progress and outcome. create_clicked checks the folder and asks before replacing
 * files, then starts a QThread whose body opens its own SqlLedger and writes into m_outcome. The
 * thread's finished signal brings site_finished onto the window's thread, which reads the outcome
 * only after waiting for the thread. Progress reaches the window through queued calls, while a
 * stop reaches the worker through m_stop, which its progress callback returns.
 */
#include "bogus/site_window.h"

#include "bogus/ledger_prompt.h"
#include "bogus/sql_ledger.h"
#include "common/desktop.h"
#include "common/random.h"
#include "common/widgets/controls.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <filesystem>

namespace bogus {

namespace {

// A fresh generator is seeded from entropy on each call, so every new window and every New Seed
// click offers a different seed of at most twelve digits.
std::string seed_from_entropy()
{
    common::Random random;
    random.seed_from_entropy();
    return new_seed(random);
}

} // namespace

SiteWindow::SiteWindow(std::string base_dir, std::string ledger_path, PageInputs page,
    const std::string& folder, QWidget* parent)
    : QDialog(parent)
    , m_base_dir(std::move(base_dir))
    , m_ledger_path(std::move(ledger_path))
    , m_page(std::move(page))
{
    setObjectName(QStringLiteral("CreateSite"));
    setWindowTitle(QStringLiteral("Create Site"));

    m_folder_field = common::make_field(this, QStringLiteral("Folder"), QStringLiteral("Folder"));
    m_folder_field->setText(common::to_qt(folder));
    m_folder_field->setMinimumWidth(320);
    auto* folder_label = common::make_label(this, QStringLiteral("FolderLabel"), QStringLiteral("&Folder"));
    folder_label->setBuddy(m_folder_field);
    m_browse_button = common::make_button(this, QStringLiteral("Browse"), QStringLiteral("&Browse..."));

    m_pages_field = common::make_field(this, QStringLiteral("Pages"), QStringLiteral("Pages"));
    // The window starts at 100 pages, not the 20 that SiteInputs holds by default.
    m_pages_field->setText(QStringLiteral("100"));
    m_pages_field->setMaximumWidth(90);
    auto* pages_label = common::make_label(this, QStringLiteral("PagesLabel"), QStringLiteral("&Pages"));
    pages_label->setBuddy(m_pages_field);
    auto* pages_hint = common::make_label(this, QStringLiteral("PagesHint"),
        QStringLiteral("1 to %1, linked so that every page is reached from index.html").arg(max_site_pages));

    m_seed_field = common::make_field(this, QStringLiteral("Seed"), QStringLiteral("Seed"));
    m_seed_field->setText(common::to_qt(seed_from_entropy()));
    m_seed_field->setMaximumWidth(180);
    auto* seed_label = common::make_label(this, QStringLiteral("SeedLabel"), QStringLiteral("&Seed"));
    seed_label->setBuddy(m_seed_field);
    m_new_seed_button = common::make_button(this, QStringLiteral("NewSeed"), QStringLiteral("&New Seed"));
    auto* seed_hint = common::make_label(this, QStringLiteral("SeedHint"),
        QStringLiteral(
            "The same seed, page particulars and an empty ledger give the same files; the ledger keeps the seed with the site."),
        { .wrap = true });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setAccessibleDescription(QStringLiteral("Pages written"));
    // This range holds only until a run begins; create_clicked then sets the maximum to the page
    // count, which %m shows in the text.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%v of %m pages"));
    m_progress->setTextVisible(true);
    // The outcome of the last run; no accessible name, so that its text is read.
    m_status = common::make_label(this, QStringLiteral("Status"), QString(), { .wrap = true });
    m_status->setAccessibleDescription(QStringLiteral("What the last run did"));

    m_create_button = common::make_button(this, QStringLiteral("Create"), QStringLiteral("&Create"));
    m_create_button->setDefault(true);
    m_cancel_button = common::make_button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(folder_label, 0, 0);
    grid->addWidget(m_folder_field, 0, 1);
    grid->addWidget(m_browse_button, 0, 2);
    grid->addWidget(pages_label, 1, 0);
    auto* pages_row = new QHBoxLayout;
    pages_row->addWidget(m_pages_field);
    pages_row->addWidget(pages_hint, 1);
    grid->addLayout(pages_row, 1, 1, 1, 2);
    grid->addWidget(seed_label, 2, 0);
    auto* seed_row = new QHBoxLayout;
    seed_row->addWidget(m_seed_field);
    seed_row->addWidget(m_new_seed_button);
    seed_row->addStretch();
    grid->addLayout(seed_row, 2, 1, 1, 2);
    grid->addWidget(seed_hint, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create_button);
    buttons->addWidget(m_cancel_button);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(m_progress);
    column->addWidget(m_status);
    column->addStretch();
    column->addLayout(buttons);

    connect(m_browse_button, &QPushButton::clicked, this, &SiteWindow::browse_clicked);
    connect(m_new_seed_button, &QPushButton::clicked, this, &SiteWindow::new_seed_clicked);
    connect(m_create_button, &QPushButton::clicked, this, &SiteWindow::create_clicked);
    // Cancel goes through the overridden reject, so during a run it stops the run instead of
    // closing; QDialog's Escape key takes the same path.
    connect(m_cancel_button, &QPushButton::clicked, this, &SiteWindow::reject);
}

// Waits for a running site to stop, so the worker's lambda never touches a destroyed window.
SiteWindow::~SiteWindow() { stop_site(); }

void SiteWindow::browse_clicked()
{
    QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Folder of the site"), m_folder_field->text());
    if (!chosen.isEmpty())
        m_folder_field->setText(chosen);
}

void SiteWindow::new_seed_clicked() { m_seed_field->setText(common::to_qt(seed_from_entropy())); }

void SiteWindow::create_clicked()
{
    if (running())
        return;
    // The worker reads m_inputs, so it is refilled only here, once running() has shown no run is
    // going.
    m_inputs = SiteInputs {};
    m_inputs.folder = common::to_text(m_folder_field->text().trimmed());
    m_inputs.pages = common::to_text(m_pages_field->text().trimmed());
    m_inputs.seed = common::to_text(m_seed_field->text().trimmed());
    m_inputs.page = m_page;
    // A relative folder would be resolved against the working directory, so it is refused. An
    // empty one passes on to create_site, which reports it.
    if (!m_inputs.folder.empty() && std::filesystem::path(m_inputs.folder).is_relative()) {
        common::show_message(this,
            QStringLiteral("Give the whole path of the site's folder, starting with /."), {},
            common::MessageButtons::Ok, common::MessageIcon::Stop);
        return;
    }
    const std::optional<int> pages = read_page_count(m_inputs.pages);
    // An unreadable count skips the replace question and leaves create_site to report the count.
    if (pages && !m_inputs.folder.empty() && site_would_replace(m_inputs.folder, *pages)) {
        const QString question = QStringLiteral(
            "The folder %1 already holds files of a site (index.html, robots.txt or pages). Replace them?")
                                     .arg(common::to_qt(m_inputs.folder));
        if (common::show_message(
                this, question, {}, common::MessageButtons::YesNo, common::MessageIcon::Question)
            != common::MessageResult::Yes)
            return;
    }
    // A false answer ends the click before any thread starts or file is touched.
    if (!ledger_ready(this, m_ledger_path))
        return;

    // With an unreadable count the bar's maximum is 1, and the run then fails at once.
    m_progress->setRange(0, pages.value_or(1));
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Writing the site..."));
    m_stop = false;
    // -1 matches no count, so the first report, 0, is always shown.
    m_shown_pages = -1;
    set_running(true);
    // The body runs on the worker thread. It opens its own SqlLedger there, and its only results
    // are m_outcome and the queued progress calls.
    m_thread.reset(QThread::create([this] {
        SqlLedger ledger(m_ledger_path);
        // A ledger that cannot be opened fails the run as NotRecorded, with no pages written.
        if (LedgerOutcome opened = ledger.open(); !opened.ok()) {
            m_outcome = SiteOutcome {};
            m_outcome.failure = SiteFailure::NotRecorded;
            m_outcome.message = "The site is not written: " + opened.message;
            return;
        }
        m_outcome = create_site(m_base_dir, m_inputs, ledger, m_clock, [this](int pages_done) {
            // The window hears of each page once, not of every check.
            if (m_shown_pages.exchange(pages_done) != pages_done) {
                // The queued call sets the bar on the window's thread; exchange lets only a
                // changed count through.
                QMetaObject::invokeMethod(
                    this, [this, pages_done] { m_progress->setValue(pages_done); }, Qt::QueuedConnection);
            }
            // Read on every report, so a stop takes effect at the next check, even while a page is
            // being written.
            return !m_stop;
        });
    }));
    // finished is emitted on the worker thread, so site_finished runs queued on the window's
    // thread after the body has returned.
    connect(m_thread.get(), &QThread::finished, this, &SiteWindow::site_finished);
    m_thread->start();
}

void SiteWindow::site_finished()
{
    // stop_site may already have waited for and released the thread, leaving this queued call with
    // nothing to do.
    if (!m_thread)
        return;
    // Waits for the thread to end fully before its result is read and the QThread is deleted.
    m_thread->wait();
    m_thread.reset();
    set_running(false);
    if (m_outcome.ok()) {
        m_progress->setValue(m_outcome.pages_written);
        m_status->setText(QStringLiteral("%1 pages written to %2 with the seed %3.")
                              .arg(m_outcome.pages_written)
                              .arg(common::to_qt(m_inputs.folder), common::to_qt(m_inputs.seed)));
        return;
    }
    m_progress->setValue(m_outcome.pages_written);
    m_status->setText(common::to_qt(m_outcome.message));
    // A stop asked for by the user is shown only in the status line; any other failure also gets a
    // message box.
    if (m_outcome.failure != SiteFailure::Stopped) {
        common::show_message(this, common::to_qt(m_outcome.message), {}, common::MessageButtons::Ok,
            common::MessageIcon::Stop);
    }
}

// Cancel is not among these controls, so it stays usable for stopping the run.
void SiteWindow::set_running(bool running)
{
    for (QWidget* control : std::initializer_list<QWidget*> { m_folder_field, m_pages_field, m_seed_field,
             m_browse_button, m_new_seed_button, m_create_button })
        control->setEnabled(!running);
}

// Cancel stops a run after the page being written, which is then left
// unwritten; without a run it closes the window.
void SiteWindow::reject()
{
    if (running()) {
        // Only sets the flag; the run ends on its own, and site_finished then re-enables the
        // controls.
        m_stop = true;
        return;
    }
    QDialog::reject();
}

void SiteWindow::closeEvent(QCloseEvent* event)
{
    // Closing during a run waits for it to stop before the window goes.
    stop_site();
    QDialog::closeEvent(event);
}

void SiteWindow::stop_site()
{
    if (!m_thread)
        return;
    m_stop = true;
    // Blocks the window's thread until the worker has seen m_stop and returned. The queued
    // site_finished then finds no thread and does nothing.
    m_thread->wait();
    m_thread.reset();
    set_running(false);
}

} // namespace bogus
