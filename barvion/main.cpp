// barvion: the two programming resistors of an LED bar-graph driver, and the
// reference voltage and LED current that two resistors give.
#include "desktop.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("barvion");
    common::DesktopProgramStarter starter;
    barvion::Form1 window(starter);
    window.show();
    return application.exec();
}
