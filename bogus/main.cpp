#include "bogus/folders.h"
#include "bogus/main_window.h"
#include "common/command_line.h"
#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/user_folders.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (auto status = common::handle_command_line(argc, argv, "bogus",
            "Writes HTML pages of nonsense text and invented mail addresses, to feed address harvesters."))
        return *status;
    QApplication app(argc, argv);
    common::identify_program("bogus");
    // The user's data folder is the generic one (XDG_DATA_HOME, normally
    // ~/.local/share) with "bogus" added, whatever organisation name the
    // application may carry; a relative XDG_DATA_HOME is ignored.
    bogus::MainWindow window(
        bogus::choose_folders(common::program_dir(), common::data_home(), bogus::folder_writable));
    window.show();
    return QApplication::exec();
}
