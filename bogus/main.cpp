#include "desktop.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bogus"));
    QApplication::setWindowIcon(bogus::program_icon());
    bogus::Form1 window(common::program_dir());
    window.show();
    return QApplication::exec();
}
