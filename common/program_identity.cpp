#include "common/program_identity.h"

#include "common/command_line.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace common {

namespace {

// Ends the program once the first window has been painted and shown, so that
// start-up can be measured (and checked) up to the first picture the user sees.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()->isVisible()) {
                m_painted = true;
                // Queued: the rest of the window paints and reaches the screen first.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
        }
        return false;
    }

private:
    bool m_painted { false };
};

} // namespace

QString desktop_file_id(const QString& name) { return QStringLiteral(SUITE_DESKTOP_ID_PREFIX) + name; }

QIcon program_icon(const QString& name)
{
    QString path = QLatin1String(":/icons/") + desktop_file_id(name) + QLatin1String(".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

void identify_program(const QString& name)
{
    QGuiApplication::setApplicationName(name);
    QGuiApplication::setApplicationVersion(suite_version());
    QGuiApplication::setDesktopFileName(desktop_file_id(name));
    QGuiApplication::setWindowIcon(program_icon(name));
    quit_after_first_paint_if_asked();
}

void quit_after_first_paint_if_asked()
{
    if (qEnvironmentVariableIsSet("VANDRA_QUIT_AFTER_FIRST_PAINT"))
        qApp->installEventFilter(new QuitAfterFirstPaint(qApp));
}

} // namespace common
