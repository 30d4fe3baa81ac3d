#include "common/testing/window_manager.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace common::test_support {

bool on_x11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

namespace {

// One property of xprop's answer: the text after "name(TYPE) = " or
// "name: ", or "" when xprop says it is not found.
QString property_value(const QString& answer, const QString& name)
{
    for (const QString& line : answer.split('\n')) {
        if (!line.startsWith(name) || line.size() <= name.size()
            || (line[name.size()] != u'(' && line[name.size()] != u':'))
            continue;
        if (line.contains(QStringLiteral("not found")))
            return QString();
        qsizetype at = line.indexOf(QStringLiteral(" = "));
        if (at >= 0)
            return line.mid(at + 3).trimmed();
        return line.mid(line.indexOf(u':') + 1).trimmed();
    }
    return QString();
}

} // namespace

WindowManagerHints window_manager_hints(QWidget& window)
{
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xprop.isEmpty())
        return { QStringLiteral("xprop failed: not installed"),
            QStringLiteral("xprop failed: not installed") };
    QProcess process;
    process.start(xprop,
        { QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_TRANSIENT_FOR"),
            QStringLiteral("_NET_WM_WINDOW_TYPE") });
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString failed
            = QStringLiteral("xprop failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return { failed, failed };
    }
    const QString answer = QString::fromLocal8Bit(process.readAllStandardOutput());
    return { property_value(answer, QStringLiteral("WM_TRANSIENT_FOR")),
        property_value(answer, QStringLiteral("_NET_WM_WINDOW_TYPE")) };
}

QStringList side_window_faults(QWidget& window)
{
    const WindowManagerHints hints = window_manager_hints(window);
    QStringList faults;
    if (!hints.transient_for.isEmpty())
        faults << QStringLiteral("%1: WM_TRANSIENT_FOR %2").arg(window.objectName(), hints.transient_for);
    if (hints.window_type != QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"))
        faults << QStringLiteral("%1: _NET_WM_WINDOW_TYPE %2").arg(window.objectName(), hints.window_type);
    return faults;
}

} // namespace common::test_support
