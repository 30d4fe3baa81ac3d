// The main of every ui test program: a QApplication on the offscreen platform
// (unless another is asked for), then GoogleTest. The program keeps whatever
// settings its windows write in a config folder of its own, gone at its end,
// so that test programs running side by side never read each other's and a
// window starts as on a first day.
#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config_home;
    if (config_home.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_home.path()));
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
