// bogus: writes HTML pages of nonsense text and invented mail addresses, to
// feed address harvesters. The main window opens where it was last, with the
// fields last typed, working in the user's data folder for bogus.
#include "bogus/folders.h"
#include "bogus/main_window.h"
#include "common/command_line.h"
#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/session_memory.h"
#include "common/user_folders.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const common::CommandLineOutcome read = common::handle_program_command_line(argc, argv, "bogus",
        "Writes HTML pages of nonsense text and invented mail addresses, to feed address harvesters.",
        common::fresh_only_rules());
    if (!read.ok())
        return read.status();
    QApplication application(argc, argv);
    common::identify_program("bogus");
    common::SessionMemory memory("bogus", common::session_start(read));
    // The user's data folder is the generic one (XDG_DATA_HOME, normally
    // ~/.local/share) with "bogus" added, whatever organisation name the
    // application may carry; a relative XDG_DATA_HOME is ignored.
    bogus::MainWindow window(
        bogus::choose_folders(common::program_dir(), common::data_home(), bogus::folder_writable));
    return common::run_remembered(window, &window, memory);
}
