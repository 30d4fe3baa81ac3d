// tobrin: starts the job scheduler's main window on the machine's clock,
// starting the jobs as real programs that it watches, with its icon in the
// tray where the desktop has one, unless another tobrin already runs in the
// current folder.
#include "common/command_line.h"
#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/session_memory.h"
#include "tobrin/folder_lock.h"
#include "tobrin/main_window.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    const common::CommandLineOutcome read = common::handle_program_command_line(argc, argv, "tobrin",
        "A scheduler for ten jobs that starts programs on time and logs the ones that fail.",
        common::fresh_only_rules());
    if (!read.ok())
        return read.status();
    QApplication application(argc, argv);
    common::identify_program("tobrin");
    QLockFile lock(tobrin::lock_file_name);
    if (const std::optional<QString> refusal = tobrin::take_folder_lock(lock)) {
        common::show_message(
            nullptr, *refusal, "tobrin", common::MessageButtons::Ok, common::MessageIcon::Stop);
        return 1;
    }
    common::SessionMemory memory("tobrin", common::session_start(read));
    common::SystemClock clock;
    tobrin::WatchedRunner runner(common::own_program_folder());
    tobrin::MainWindow window(clock, runner);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        window.use_tray();
    // Only the window's place is kept: the jobs have their own file.
    return common::run_remembered(window, nullptr, memory);
}
