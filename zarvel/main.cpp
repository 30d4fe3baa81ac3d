// zarvel: designs a multiple-feedback bandpass filter. Showing the main
// window is all that happens at start.
#include "zarvel_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("zarvel");
    zarvel::ZarvelWindow window;
    window.show();
    return QApplication::exec();
}
