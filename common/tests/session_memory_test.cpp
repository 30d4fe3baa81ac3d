#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace common;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

namespace {

// A main window with two typed fields and a recent-files list.
class SmallWindow final : public QWidget, public RememberedWindow {
public:
    SmallWindow()
    {
        auto* page = new QVBoxLayout(this);
        for (const char* name : { "Text1", "Text2" }) {
            auto* field = new QLineEdit(this);
            field->setObjectName(name);
            page->addWidget(field);
            m_fields += field;
        }
        resize(300, 200);
    }
    FieldTexts typed_fields() const override { return field_texts(m_fields); }
    void restore_fields(const FieldTexts& texts) override { restore_field_texts(m_fields, texts); }
    QStringList recent_files() const override { return m_recent; }
    void set_recent_files(const QStringList& files) override { m_recent = files; }

    QLineEdit* field(int i) const { return m_fields[i]; }
    QStringList m_recent;

private:
    QList<QLineEdit*> m_fields;
};

QString settings_in(const TemporaryFolder& folder)
{
    return QString::fromStdString(folder.file("small.conf"));
}

QRect screen_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

TEST(PlaceOnScreen, KeepsAReachableWindowAndBringsBackALostOne)
{
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* what;
        QRect window;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        { "on the screen", { 100, 100, 600, 400 }, { left }, { 100, 100, 600, 400 } },
        { "half past the right edge, title bar still reachable", { 1700, 100, 600, 400 }, { left },
            { 1700, 100, 600, 400 } },
        { "far to the right", { 5000, 300, 600, 400 }, { left }, { 1320, 300, 600, 400 } },
        { "title bar above the top", { 100, -200, 600, 400 }, { left }, { 100, 0, 600, 400 } },
        { "left of the screen", { -900, 50, 600, 400 }, { left }, { 0, 50, 600, 400 } },
        { "bigger than the screen it lands on", { 4000, 3000, 2500, 1500 }, { left }, { 0, 0, 1920, 1080 } },
        { "on the second screen", { 2000, 100, 600, 400 }, { left, right }, { 2000, 100, 600, 400 } },
        { "below the shorter second screen", { 2000, 1040, 600, 400 }, { left, right },
            { 2000, 624, 600, 400 } },
        { "only a sliver on screen", { 1900, 100, 600, 400 }, { left }, { 1320, 100, 600, 400 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_on_screen(c.window, c.screens), c.placed) << c.what;
}

TEST(SessionMemory, TheSettingsLiveInTheUsersConfigFolder)
{
    TemporaryFolder folder;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.path()));
    EXPECT_EQ(
        SessionMemory::settings_path("zarvel"), QString::fromStdString(folder.file("vandra/zarvel.conf")));
    {
        SessionMemory memory("zarvel", SessionStart::Restore);
        SmallWindow window;
        EXPECT_TRUE(memory.keep(window, &window));
    }
    EXPECT_TRUE(folder.exists("vandra/zarvel.conf"));
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(SessionMemory, TheLastSessionComesBackAndAFreshStartIgnoresIt)
{
    TemporaryFolder folder;
    const QString path = settings_in(folder);
    {
        SessionMemory memory("small", path, SessionStart::Restore);
        SmallWindow window;
        const QRect area = screen_area();
        window.move(area.left() + 40, area.top() + 30);
        window.resize(320, 240);
        window.field(0)->setText("4k7");
        window.field(1)->setText("1000,5");
        window.set_recent_files({ "/designs/a.zrv", "/designs/b.zrv" });
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        SessionMemory memory("small", path, SessionStart::Restore);
        EXPECT_TRUE(memory.problem().isEmpty());
        SmallWindow window;
        memory.restore(window, &window);
        EXPECT_EQ(window.pos(), screen_area().topLeft() + QPoint(40, 30));
        EXPECT_EQ(window.size(), QSize(320, 240));
        EXPECT_EQ(window.field(0)->text(), "4k7");
        EXPECT_EQ(window.field(1)->text(), "1000,5");
        EXPECT_EQ(window.recent_files(), QStringList({ "/designs/a.zrv", "/designs/b.zrv" }));
    }
    {
        SessionMemory memory("small", path, SessionStart::Fresh);
        SmallWindow window;
        const QPoint first_place = window.pos();
        memory.restore(window, &window);
        EXPECT_EQ(window.pos(), first_place);
        EXPECT_EQ(window.size(), QSize(300, 200));
        EXPECT_TRUE(window.field(0)->text().isEmpty());
        EXPECT_TRUE(window.recent_files().isEmpty());
    }
}

TEST(SessionMemory, APlaceOffEveryScreenIsMovedOntoOne)
{
    TemporaryFolder folder;
    folder.write("small.conf", "[window]\nx=30000\ny=-9000\nwidth=320\nheight=240\nmaximized=false\n");
    SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
    SmallWindow window;
    memory.restore(window, &window);
    EXPECT_TRUE(screen_area().contains(QRect(window.pos(), window.size())))
        << window.pos().x() << "," << window.pos().y();
    EXPECT_EQ(window.size(), QSize(320, 240));
}

TEST(SessionMemory, ValuesThatAreNoNumbersOrTooManyFilesAreLeftOut)
{
    TemporaryFolder folder;
    std::string many = "[recent]\nfiles=";
    for (int i = 0; i < 12; ++i)
        many += (i ? ", /f" : "/f") + std::to_string(i);
    folder.write("small.conf", "[window]\nx=left\ny=10\nwidth=320\nheight=240\n" + many + "\n");
    SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
    EXPECT_TRUE(memory.problem().isEmpty());
    SmallWindow window;
    memory.restore(window, &window);
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(window.recent_files().size(), recent_file_limit);
    EXPECT_EQ(window.recent_files().front(), "/f0");
}

TEST(SessionMemory, ASettingsFileThatCannotBeReadIsSetAsideAndReportedOnce)
{
    struct Case {
        const char* what;
        std::function<void(const TemporaryFolder&)> make;
    } cases[] = {
        { "not in the settings format",
            [](const TemporaryFolder& f) { f.write("small.conf", "[window\nx=1\n"); } },
        { "a folder",
            [](const TemporaryFolder& f) { ASSERT_EQ(mkdir(f.file("small.conf").c_str(), 0700), 0); } },
        { "a FIFO",
            [](const TemporaryFolder& f) { ASSERT_EQ(mkfifo(f.file("small.conf").c_str(), 0600), 0); } },
        { "too large", [](const TemporaryFolder& f) { f.write("small.conf", std::string(5u << 20, 'x')); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        c.make(folder);
        MessageRecorder recorder;
        {
            SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
            EXPECT_TRUE(memory.problem().contains(settings_in(folder))) << memory.problem().toStdString();
            EXPECT_TRUE(memory.problem().contains("set aside")) << memory.problem().toStdString();
            EXPECT_TRUE(folder.exists("small.conf.unreadable"));
            SmallWindow window;
            memory.restore(window, &window);
            EXPECT_EQ(window.size(), QSize(300, 200));
            memory.report_problem(&window);
            window.field(0)->setText("kept");
            EXPECT_TRUE(memory.keep(window, &window));
        }
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().icon, MessageIcon::Stop);
        // The next start reads what the last one kept, and says nothing.
        SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
        EXPECT_TRUE(memory.problem().isEmpty()) << memory.problem().toStdString();
        SmallWindow window;
        memory.restore(window, &window);
        memory.report_problem(&window);
        EXPECT_EQ(window.field(0)->text(), "kept");
        EXPECT_EQ(recorder.count(), 1u);
    }
}

TEST(SessionMemory, AFileThatCannotBeSetAsideIsNeitherReadNorOverwritten)
{
    TemporaryFolder folder;
    folder.write("small.conf", "[window\n");
    // A non-empty folder in the way of the name set aside.
    ASSERT_EQ(mkdir(folder.file("small.conf.unreadable").c_str(), 0700), 0);
    folder.write("small.conf.unreadable/keep", "x");
    SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
    EXPECT_TRUE(memory.problem().contains("could not be set aside")) << memory.problem().toStdString();
    SmallWindow window;
    EXPECT_FALSE(memory.keep(window, &window));
    EXPECT_EQ(folder.read("small.conf"), "[window\n");
}

// The whole start and end of a program: restored, shown, the problem said
// once, the file named on the command line opened, and the session kept
// when the last window closes.
TEST(SessionMemory, AProgramRunKeepsItsSessionWhenItsWindowCloses)
{
    TemporaryFolder folder;
    folder.write("small.conf", "[fields]\nText1=typed before\n[window\n");
    MessageRecorder recorder;
    SessionMemory memory("small", settings_in(folder), SessionStart::Restore);
    SmallWindow window;
    bool opened = false;
    const int status = run_remembered(window, &window, memory, [&] {
        opened = window.isVisible();
        window.field(1)->setText("typed now");
        window.close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(recorder.count(), 1u);
    // The damaged file's fields were not read.
    EXPECT_TRUE(window.field(0)->text().isEmpty());
    SessionMemory next("small", settings_in(folder), SessionStart::Restore);
    SmallWindow again;
    next.restore(again, &again);
    EXPECT_EQ(again.field(1)->text(), "typed now");
}
