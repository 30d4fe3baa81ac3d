#include "tobrin/failure_notice.h"

#include "common/program_identity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace tobrin {

void DesktopNotifier::notify(const FailureNotice& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify");
    QVariantMap hints;
    hints.insert("desktop-entry", common::desktop_file_id("tobrin"));
    hints.insert("urgency", QVariant::fromValue(uchar(1)));
    call << QString("tobrin") << uint(0) << common::desktop_file_id("tobrin") << notice.summary << notice.body
         << QStringList() << hints << int(-1);
    // No answer is awaited: with no service the bus's error reply is dropped.
    call.setAutoStartService(true);
    bus.send(call);
}

} // namespace tobrin
