// tobrin: starts the job scheduler's main window on the machine's clock,
// starting the jobs as real detached programs.
#include "desktop.h"
#include "tobrin_main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("tobrin");
    common::SystemClock clock;
    common::DesktopProgramStarter starter;
    tobrin::TobrinMainWindow window(clock, starter);
    window.show();
    return QApplication::exec();
}
