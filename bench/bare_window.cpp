// The yardstick of the start-up benchmark: a bare window with one label,
// built with the same flags as the programs and ended the same way after its
// first paint. Built once plain and once linked with Qt Charts, as the
// programs that draw charts are.
#include "common/program_identity.h"

#include <QApplication>
#include <QLabel>

#ifdef BARE_WINDOW_WITH_CHARTS
#include <QChart>
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifdef BARE_WINDOW_WITH_CHARTS
    // Uses the library, so that the linker keeps it and the loader loads it.
    const QMetaObject* volatile charts = &QChart::staticMetaObject;
    (void)charts;
#endif
    common::quit_after_first_paint_if_asked();
    QLabel window("A bare window");
    window.show();
    return application.exec();
}
