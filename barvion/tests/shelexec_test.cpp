#include "common/testing/files.h"
#include "common/testing/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exit_code;
    QString recorded;
};

// Runs the built shelexec with the given PATH, where a stand-in xdg-open (the
// desktop's default handler on this platform) records what it was asked to open.
Outcome run_shelexec(const QStringList& arguments, bool with_handler, const QString& platform = "offscreen")
{
    QTemporaryDir dir;
    QString record = dir.filePath("opened");
    if (with_handler)
        common::test_support::put_script(dir.filePath("xdg-open").toStdString(),
            QString("printf '%s' \"$*\" > \"%1.part\"\nmv \"%1.part\" \"%1\"").arg(record).toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The stand-in needs the system folders for mv; without it they stay off
    // the PATH, so that an opener installed there is not found (and started).
    environment.insert("PATH", dir.path() + (with_handler ? ":/usr/bin:/bin" : ""));
    environment.remove("BROWSER");
    environment.remove("DEFAULT_BROWSER");
    environment.insert("QT_QPA_PLATFORM", platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(SHELEXEC_PATH, arguments);
    process.waitForFinished(20000);
    Outcome run { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, {} };
    if (with_handler && run.exit_code == 0)
        common::test_support::wait_for_file(record);
    QFile recorded(record);
    if (recorded.open(QIODevice::ReadOnly))
        run.recorded = QString::fromUtf8(recorded.readAll());
    return run;
}

} // namespace

TEST(Shelexec, BuiltBesideBarvion)
{
    QString folder = QFileInfo(BARVION_PATH).absolutePath();
    EXPECT_EQ(QFileInfo(SHELEXEC_PATH).absolutePath(), folder);
    EXPECT_EQ(
        QStandardPaths::findExecutable("shelexec", { folder }), QFileInfo(SHELEXEC_PATH).absoluteFilePath());
}

TEST(Shelexec, OpensItsArgumentWithTheDefaultHandler)
{
    Outcome run = run_shelexec({ "http://www.vandra.com.au" }, true);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.recorded, "http://www.vandra.com.au");
}

// Within a desktop session Qt's desktop services choose the handler; this
// runs where a display is at hand (under xvfb-run, for one).
TEST(Shelexec, OpensThroughADesktopSession)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no display";
    Outcome run = run_shelexec({ "http://www.vandra.com.au" }, true, "xcb");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.recorded, "http://www.vandra.com.au");
}

TEST(Shelexec, ReportsAMissingArgumentOrHandler)
{
    EXPECT_EQ(run_shelexec({}, true).exit_code, 2);
    Outcome without = run_shelexec({ "http://www.vandra.com.au" }, false);
    EXPECT_EQ(without.exit_code, 1);
}
