#include "form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("transformer");
    Form1 window;
    window.show();
    return application.exec();
}
