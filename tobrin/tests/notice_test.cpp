// The failure notices on a session bus of the test's own (the test runs
// under dbus-run-session), with a notification service of its own on it.
#include "tobrin/tests/window_fixture.h"

#include "common/testing/files.h"
#include "common/testing/message_recorder.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

using namespace tobrin;
using namespace tobrin::test_support;
using common::test_support::MessageRecorder;
using common::test_support::put_bytes;

namespace {

// The parts of one Notify call that the tests compare; the other arguments are dropped.
struct Received {
    QString app_name;
    QString summary;
    QString body;
};

// The freedesktop notification service, as far as tobrin uses it.
class Notifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Calls are appended in the order they arrive, and the tests wait until two are here.
    std::vector<Received> received;

public Q_SLOTS:
    // ExportAllSlots exports this over D-Bus with the other public slots. The id returned is the
    // count after this call, so the first notice gets 1 and later ones get higher numbers.
    uint Notify(const QString& app_name, uint, const QString&, const QString& summary, const QString& body,
        const QStringList&, const QVariantMap&, int)
    {
        received.push_back({ app_name, summary, body });
        return uint(received.size());
    }
    // Tells callers that a notice may carry a body text.
    QStringList GetCapabilities() { return { "body" }; }
};

// The service on a connection of its own, for as long as it lives.
class NotificationService {
public:
    // The service gets a named connection of its own, so dropping that connection at the end takes
    // the service name off the bus without touching the default session connection. The EXPECTs
    // let a test without a bus go on and fail at its waits.
    NotificationService()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-service"))
    {
        EXPECT_TRUE(m_bus.isConnected()) << "no session bus: run the test under dbus-run-session";
        EXPECT_TRUE(m_bus.registerObject(
            "/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(m_bus.registerService("org.freedesktop.Notifications"));
    }
    // The name and the object are released before the connection is dropped. This leaves the next
    // test with no notification service on the bus, which
    // WithNoNotificationServiceNothingElseHappens asserts.
    ~NotificationService()
    {
        m_bus.unregisterService("org.freedesktop.Notifications");
        m_bus.unregisterObject("/org/freedesktop/Notifications");
        QDBusConnection::disconnectFromBus("notification-service");
    }
    Notifications service;

private:
    QDBusConnection m_bus;
};

std::string failing_jobs()
{
    std::string text = "sh -c \"exit 7\"\r\n23:00\r\nY\r\nMin\r\n\r\n";
    text += "no_such_program_for_tobrin\r\n23:00\r\nY\r\nMin\r\n\r\n";
    for (int line = 10; line < 50; ++line)
        text += "\r\n";
    return text;
}

class NoticeTest : public WindowTest {
protected:
    // Rows 0 and 1 are handled in turn: select the row, tick notify_on_failure in its options,
    // then run it now.
    void fail_both_rows()
    {
        MainWindow& window = *m_window;
        for (int row : { 0, 1 }) {
            window.select_row(row);
            // The timer is queued before the options action fires, so it runs from the event loop
            // after the action has been triggered. It then finds the dialog's box and its OK
            // button through the window.
            QTimer::singleShot(0, [&window] {
                auto* box = window.findChild<QCheckBox*>("notify_on_failure");
                ASSERT_NE(box, nullptr);
                box->setChecked(true);
                box->window()->findChild<QPushButton*>("options_ok")->click();
            });
            window.findChild<QAction*>("job_options")->trigger();
            window.findChild<QAction*>("job_run_now")->trigger();
        }
        // Only row 0 is waited on, because row 1 cannot start and its run ends at once. Each poll
        // calls tick so the window can see the ended run. The wait gives up after 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&window] {
                window.tick();
                return !window.keeper().is_running(0);
            },
            20000));
    }
};

TEST_F(NoticeTest, AFailedJobIsToldThroughTheNotificationService)
{
    // The service is built before the window opens, so it is on the bus by the time a failure is
    // told.
    NotificationService notifications;
    put_bytes("tobrin.ini", failing_jobs());
    open_window();
    fail_both_rows();
    auto& received = notifications.service.received;
    // Notices arrive over D-Bus while qWaitFor runs the event loop. On a timeout the message shows
    // how many arrived.
    ASSERT_TRUE(QTest::qWaitFor([&received] { return received.size() == 2; }, 10000)) << received.size();
    // The job that could not start is told first, as its run ends at once.
    EXPECT_EQ(received[0].app_name, "tobrin");
    EXPECT_EQ(received[0].summary, "tobrin: job 2 failed");
    EXPECT_EQ(received[0].body,
        "no_such_program_for_tobrin\nFailed: not started. No program \"no_such_program_for_tobrin\" was found that can be run.");
    EXPECT_EQ(received[1].summary, "tobrin: job 1 failed");
    EXPECT_EQ(received[1].body, "sh -c \"exit 7\"\nFailed: it ended with status 7.");
}

TEST_F(NoticeTest, WithNoNotificationServiceNothingElseHappens)
{
    // This holds only because the other test's NotificationService has been destroyed by now.
    ASSERT_FALSE(
        QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.Notifications"));
    put_bytes("tobrin.ini", failing_jobs());
    MessageRecorder messages;
    MainWindow& window = open_window();
    // A notice sent with nobody listening, on top of the two that the failed rows send.
    DesktopNotifier().notify({ "tobrin: job 1 failed", "nothing hears it" });
    fail_both_rows();
    // No attempt to notify left a message in the recorder.
    EXPECT_EQ(messages.count(), 0u);
    // Each row's label still shows the failure through its failed property.
    EXPECT_TRUE(window.findChild<QLabel*>("Label8(0)")->property("failed").toBool());
    EXPECT_TRUE(window.findChild<QLabel*>("Label8(1)")->property("failed").toBool());
}

} // namespace

#include "notice_test.moc"
