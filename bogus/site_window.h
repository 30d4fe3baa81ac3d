// CreateSite: the Create Site window of bogus: the site's folder, its number
// of pages and the seed (a new one each time the window opens, shown so that
// the same site can be made again), the progress of the run and its Cancel.
// The pages take the main window's particulars; the site generator writes
// them on a thread of its own, with its own connection to the ledger.
#pragma once

#include "bogus/page_generator.h"
#include "bogus/site_generator.h"
#include "common/clock.h"

#include <QDialog>
#include <atomic>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace bogus {

class SiteWindow final : public QDialog {
    Q_OBJECT

public:
    // base_dir holds the word files; the ledger is the file at ledger_path;
    // page gives the particulars every page takes; folder is offered first.
    SiteWindow(std::string base_dir, std::string ledger_path, PageInputs page, const std::string& folder,
        QWidget* parent = nullptr);
    ~SiteWindow() override;

    bool running() const { return m_thread != nullptr; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void browse_clicked();
    void new_seed_clicked();
    void create_clicked();
    void site_finished();
    void set_running(bool running);
    void stop_site();

    std::string m_base_dir;
    std::string m_ledger_path;
    PageInputs m_page;
    common::SystemClock m_clock;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_shown_pages { -1 };
    SiteOutcome m_outcome;
    SiteInputs m_inputs;

    QLineEdit* m_folder_field { nullptr };
    QLineEdit* m_pages_field { nullptr };
    QLineEdit* m_seed_field { nullptr };
    QPushButton* m_browse_button { nullptr };
    QPushButton* m_new_seed_button { nullptr };
    QPushButton* m_create_button { nullptr };
    QPushButton* m_cancel_button { nullptr };
    QProgressBar* m_progress { nullptr };
    QLabel* m_status { nullptr };
};

} // namespace bogus
