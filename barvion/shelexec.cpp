// shelexec: opens its argument, a web address or a document, with the
// desktop's default handler and ends without waiting for it. barvion's link
// label starts it from the folder it is installed in. Exit status 0 when the
// handler was started, 1 when it was not, 2 without an argument.
#include "common/command_line.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv)
{
    const common::CommandLineOutcome read = common::handle_command_line(argc, argv, "shelexec",
        "Opens a web address or a document with the desktop's default handler.",
        { "ADDRESS", "The web address or document to open." });
    if (!read.ok())
        return read.status();
    // Without a display there is no desktop session to ask, but the
    // freedesktop opener below still works.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList words = QGuiApplication::arguments().mid(1);
    if (words.isEmpty()) {
        std::fputs("usage: shelexec ADDRESS\n", stderr);
        return 2;
    }
    // A command line split at blanks gives back the one address it held.
    QString address = words.join(u' ');
    QUrl url = QUrl::fromUserInput(address);

    // Qt asks the desktop session (its portal, or its opener); the offscreen
    // and minimal platforms have no session, so xdg-open is started directly.
    QString platform = QGuiApplication::platformName();
    bool opened = platform == "offscreen" || platform == "minimal"
        ? QProcess::startDetached("xdg-open", { url.toString() })
        : QDesktopServices::openUrl(url);
    if (!opened) {
        std::fprintf(stderr, "shelexec: cannot open %s\n", qPrintable(address));
        return 1;
    }
    return 0;
}
