/*
 * Drives the main window through its Design and Edit menus and its frequency-response window the
 * way a user would, and checks the field texts, the snap report, the messages and the saved
 * netlist that each step leaves. The DesignMenu fixture owns one window per test, a message
 * recorder that counts and answers the program's messages, a temporary folder, and a save-path
 * chooser that returns whatever path the test last put in m_save_as. Helpers either set the seven
 * fields directly or type into them with real mouse and key events, and they open menus with Alt
 * and access keys. One test runs ngspice on the exported netlist and compares its figures with the
 * window's.
 */
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "zarvel/filter_equations.h"
#include "zarvel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QXYSeries>
#include <cstring>
#include <gtest/gtest.h>

using namespace zarvel;
using common::test_support::MessageRecorder;

namespace {

using Fields = std::array<QString, 7>;

// Finds a visible top-level widget by object name. A hidden or closed one counts as absent, which
// is how the tests tell whether the response window is open. Returns null when nothing matches.
QWidget* open_window(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

class DesignMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Stands in for the save dialog. Each suggested path is recorded, and the answer is
        // m_save_as as it is at that moment. A test picks the file by setting m_save_as first, and
        // cancels by leaving it empty.
        m_window.set_save_path_chooser([this](QWidget*, const QString& suggested) {
            m_suggestions << suggested;
            return m_save_as;
        });
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        // Key clicks and Alt shortcuts reach the window only once it is exposed and active; a
        // window that never shows fails the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        // A test that switches to German changes the default for the whole process, so English is
        // put back here for the next test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The response window is a separate top-level widget, so it is closed here. Deferred
        // deletes are then flushed so that nothing scheduled by this test is still waiting when
        // the next one starts.
        if (QWidget* response = open_window("response"))
            response->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Fields are found by the object names Text1(0) to Text1(6), in the order of Fields:
    // frequency, gain, Q, capacitance, R1, R2, R3.
    QLineEdit* field(int index)
    {
        return m_window.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
    }
    // Types each text into its field as a user does: a double click empties
    // the field, then the keys.
    void type(const Fields& texts)
    {
        for (int i = 0; i < 7; ++i) {
            QTest::mouseDClick(field(i), Qt::LeftButton);
            QTest::keyClicks(field(i), texts[size_t(i)]);
        }
    }
    // setText sends no key or mouse events, so this is the quick way to load values; type is used
    // where the program must see what a user types.
    void fill(const Fields& texts)
    {
        for (int i = 0; i < 7; ++i)
            field(i)->setText(texts[size_t(i)]);
    }
    Fields texts()
    {
        Fields result;
        for (int i = 0; i < 7; ++i)
            result[size_t(i)] = field(i)->text();
        return result;
    }
    // A missing name fails the test with the name in the message. The ASSERT returns from this
    // helper only, so the caller goes on.
    void trigger(const char* action)
    {
        QAction* found = m_window.findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    // Menus as a user opens them: Alt and the access key, then the item's key.
    void choose_from_design_menu(Qt::Key item)
    {
        // Alt+D opens the menu only in the active window, so activation comes first. The popup
        // must be exposed before the item's key is sent, so that the key goes to the open menu.
        QApplication::setActiveWindow(&m_window);
        QTest::keyClick(&m_window, Qt::Key_D, Qt::AltModifier);
        QMenu* design = m_window.findChild<QMenu*>("design");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(design));
        QTest::keyClick(design, item);
    }
    // The text the tests read as the report: the snap summary after a snap, and the window's hint
    // there before one.
    QString report() { return m_window.findChild<QLabel*>("Label6")->text(); }
    void click(const char* button)
    {
        QTest::mouseClick(m_window.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QString netlist_header()
    {
        // Each call saves under a new name (asked1.cir, asked2.cir and so on), so no earlier
        // export is there to replace and no replace question comes up. An empty result means the
        // file was not written or has no header line.
        m_save_as = m_folder.filePath(QStringLiteral("asked%1.cir").arg(++m_exports));
        trigger("design_export");
        QFile saved(m_save_as);
        if (!saved.open(QIODevice::ReadOnly))
            return {};
        // trimmed drops the carriage return of the CRLF line ends the netlist is saved with, so
        // the header compares as plain text.
        for (const QByteArray& line : saved.readAll().split('\n'))
            if (line.startsWith("* Design asked for:"))
                return QString::fromUtf8(line.trimmed());
        return {};
    }
    QWidget* response() { return open_window("response"); }
    QString response_text(const char* name)
    {
        // Empty when the window is closed or has no label of that name, so a check on the text
        // fails through its message instead of crashing.
        auto* label = response() ? response()->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QString();
    }

    // Declared before m_window, so the recorder is built first and destroyed last, and it is in
    // place for every message the window raises.
    MessageRecorder m_messages;
    MainWindow m_window;
    QTemporaryDir m_folder;
    QString m_save_as;
    QStringList m_suggestions;
    // Numbers the files that netlist_header writes.
    int m_exports { 0 };
};

// Asks for 1000 Hz, gain 1, Q 5 and 10 nF. The last three texts are what Calculate R writes for
// that request, so this set is both a request and its own result.
const Fields worked_design { "1000", "1", "5", "10", "79.577", "1.624", "159.154" };

} // namespace

TEST_F(DesignMenu, SitsBetweenFileAndHelpWithItsItems)
{
    // action->menu() is used without a check, so every menu-bar action here must own a menu.
    QStringList menus;
    for (QAction* action : m_window.menuBar()->actions())
        menus << action->menu()->objectName();
    EXPECT_EQ(menus, QStringList({ "file", "edit", "design", "help" }));
    struct Item {
        const char* name;
        const char* caption;
    };
    const Item items[] = {
        { "design_snap_e12", "Snap to E12" },
        { "design_snap_e24", "Snap to E24" },
        { "design_snap_e96", "Snap to E96" },
        { "design_response", "Frequency Response..." },
        { "design_export", "Export SPICE Netlist..." },
    };
    for (const Item& item : items) {
        auto* action = m_window.findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(common::caption_without_markers(action->text()), item.caption);
    }
    QAction* exit = m_window.findChild<QAction*>("file_exit");
    EXPECT_EQ(exit->shortcut(), QKeySequence("Ctrl+Q"));
    // The spy counts triggers of File, Exit; the shortcut alone must reach it, with no menu open.
    QSignalSpy pressed(exit, &QAction::triggered);
    QTest::keyClick(&m_window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 1) << "Ctrl+Q ends the program as File, Exit does";
}

TEST_F(DesignMenu, SnapWritesSeriesValuesThenCalculatesTheBuiltFilter)
{
    struct Case {
        const char* action;
        Fields after;
        QString report;
    };
    // In the E12 case R1 goes from 79.577 k to 82 k: (82 - 79.577) / 79.577 = +3.04%. The built
    // circuit's 1070.693 Hz is +7.07% off the 1000 asked for.
    const Case cases[] = {
        { "design_snap_e12", { "1070.693", "0.914", "5.043", "10", "82", "1.5", "150" },
            "Snapped to E12: R1 82 k (+3.04%), R2 1.5 k (-7.64%), R3 150 k (-5.75%)\n"
            "The built circuit gives Freq 1070.693 Hz (+7.07%), Gain 0.914 (-8.60%), Q 5.043 (+0.86%), against the values asked for" },
        { "design_snap_e24", { "1004.376", "0.975", "5.046", "10", "82", "1.6", "160" },
            "Snapped to E24: R1 82 k (+3.04%), R2 1.6 k (-1.48%), R3 160 k (+0.53%)\n"
            "The built circuit gives Freq 1004.376 Hz (+0.44%), Gain 0.975 (-2.50%), Q 5.046 (+0.92%), against the values asked for" },
        { "design_snap_e96", { "1004.982", "1.003", "4.986", "10", "78.7", "1.62", "158" },
            "Snapped to E96: R1 78.7 k (-1.10%), R2 1.62 k (-0.25%), R3 158 k (-0.73%)\n"
            "The built circuit gives Freq 1004.982 Hz (+0.50%), Gain 1.003 (+0.30%), Q 4.986 (-0.28%), against the values asked for" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The fields are refilled for each case so that one snap does not start from the values
        // the last one wrote.
        fill(worked_design);
        trigger(c.action);
        EXPECT_EQ(texts(), c.after);
        EXPECT_EQ(report(), c.report);
    }
    EXPECT_EQ(m_messages.count(), 0u);
    common::test_support::save_snapshot(m_window, "zarvel_after_snap_e96");

    QTest::mouseClick(m_window.findChild<QPushButton*>("Command4"), Qt::LeftButton);
    EXPECT_FALSE(report().contains("Snapped")) << "Clear leaves no errors of a design that is gone";
}

TEST_F(DesignMenu, SnapFollowsTheLocaleAndReadsPartMarkings)
{
    // German reads and writes a decimal comma, and the fields take part markings. 79k577 reads as
    // 79.577, as the +3.04% for R1 shows, and 10n gives the same result as 10 in the E24 case
    // above. The capacitance keeps its marking as typed, while the snapped fields are written back
    // with a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fill({ "1k", "1", "5", "10n", "79k577", "1,624", "159,154" });
    trigger("design_snap_e24");
    EXPECT_EQ(texts(), (Fields { "1004,376", "0,975", "5,046", "10n", "82", "1,6", "160" }));
    EXPECT_TRUE(report().startsWith("Snapped to E24: R1 82 k (+3,04%)")) << report().toStdString();
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(DesignMenu, SnapOfWhatCannotBeBuiltChangesNothing)
{
    struct Case {
        Fields before;
        const char* message_start;
    };
    // Three ways to fail: a negative R2, empty resistor fields, and a field that is not a number.
    // Each must leave the fields untouched and raise exactly one Ok message titled zarvel.
    const Case cases[] = {
        { { "1000", "10", "1", "100", "0.159", "-0.199", "3.183" },
            "This design cannot be built: R2 is -0.199 k" },
        { { "1000", "1", "5", "10", "", "", "" }, "Fields for R1, R2 and R3 cannot be empty" },
        { { "1000", "1", "5", "10", "1", "x", "1" }, "The R2 (k) field does not hold a number" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message_start);
        m_messages.clear();
        fill(c.before);
        trigger("design_snap_e24");
        EXPECT_EQ(texts(), c.before);
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.startsWith(c.message_start))
            << m_messages.last().text.toStdString();
        EXPECT_EQ(m_messages.last().title, "zarvel");
        EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::Ok);
    }
}

TEST_F(DesignMenu, CalculateRWritesAnUnbuildableDesignThenSaysWhatToChange)
{
    fill({ "1000", "10", "1", "100", "", "", "" });
    // Command1 is Calculate R. With gain 10 and Q 1, 2·Q² is 2, so the gain lies above it. The
    // message gives both ways out, the second being Q above √(10 / 2) = 2.236. The resistors are
    // still written, with R2 at -0.199.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(texts(), (Fields { "1000", "10", "1", "100", "0.159", "-0.199", "3.183" }))
        << "written as before";
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text,
        "This design cannot be built: the gain 10 is above 2\u00B7Q\u00B2 = 2, which makes R2 negative. Choose a gain below 2\u00B7Q\u00B2 (below 2), or a Q above \u221A(gain / 2) (above 2.236).");
    EXPECT_EQ(m_messages.last().title, "zarvel");
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::Ok);

    m_messages.clear();
    // Gain 1 with Q 5 is below 2·Q² = 50, so no message comes.
    fill({ "1000", "1", "5", "10", "", "", "" });
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(m_messages.count(), 0u) << "a design that can be built says nothing";
}

TEST_F(DesignMenu, EnterInAFieldRunsTheCalculationOfItsSide)
{
    // Enter in fields 0 to 3 runs Calculate R, which rewrites the resistors to the worked design.
    // Enter in fields 4 to 6 runs Calculate F, which rewrites frequency, gain and Q from R1 1, R2
    // 1, R3 10 and leaves the other fields alone.
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        // Both sides hold a full set: which results change shows which ran.
        fill({ "1000", "1", "5", "10", "1", "1", "10" });
        field(index)->setFocus();
        QTest::keyClick(field(index), Qt::Key_Return);
        if (index < 4)
            EXPECT_EQ(texts(), (Fields { "1000", "1", "5", "10", "79.577", "1.624", "159.154" }));
        else
            EXPECT_EQ(texts(), (Fields { "7117.625", "5", "2.236", "10", "1", "1", "10" }));
    }
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(DesignMenu, ResponseWindowShowsBothOpAmpsAndTheGbwNeeded)
{
    fill(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    EXPECT_EQ(response()->windowTitle(), "Frequency Response");
    // Label2 holds the ideal op-amp's figures, Label3 those of the GBW-limited one, and Label4 the
    // GBW needed and whether the set one is enough, as these checks read them.
    EXPECT_EQ(response_text("Label2"),
        "Ideal op-amp: f0 1000.01 Hz, gain 1 (0.00 dB), Q 5.00003, -3 dB at 904.999 Hz and 1105 Hz");
    EXPECT_TRUE(response_text("Label3").startsWith("Op-amp GBW 1 MHz: f0 995."))
        << response_text("Label3").toStdString();
    EXPECT_TRUE(
        response_text("Label4").startsWith("GBW needed: 510 kHz, by open-loop gain at f0 at least 10 times"))
        << response_text("Label4").toStdString();
    EXPECT_TRUE(response_text("Label4").endsWith("1 MHz is enough."));
    common::test_support::save_snapshot(*response(), "zarvel_frequency_response");

    // A slower op-amp, typed as a part marking and entered.
    auto* gbw = response()->findChild<QLineEdit*>("Text1");
    ASSERT_NE(gbw, nullptr);
    // The window reads 1M as 1 MHz, as Label3 shows, unlike SPICE, which spice_number avoids scale
    // letters for.
    EXPECT_EQ(gbw->text(), "1M");
    gbw->setText("300k");
    QTest::keyClick(gbw, Qt::Key_Return);
    EXPECT_TRUE(response_text("Label3").startsWith("Op-amp GBW 300 kHz: f0 98"))
        << response_text("Label3").toStdString();
    // With 510 kHz needed, 1 MHz is enough and 300 kHz falls short.
    EXPECT_TRUE(response_text("Label4").endsWith("300 kHz falls short."));
    common::test_support::save_snapshot(*response(), "zarvel_frequency_response_slow_op_amp");

    // Using the menu again brings the same window, with what the fields hold now.
    QWidget* first = response();
    // Field 6 is R3. Using 160 instead of 159.154 moves the ideal f0 to about 997 Hz, and the menu
    // must reuse the open window rather than open a second one.
    field(6)->setText("160");
    trigger("design_response");
    EXPECT_EQ(response(), first);
    EXPECT_TRUE(response_text("Label2").startsWith("Ideal op-amp: f0 997."))
        << response_text("Label2").toStdString();
    EXPECT_EQ(m_messages.count(), 0u);

    // A text that is not a number raises one message and leaves the last accepted GBW in use.
    gbw->setText("fast");
    QTest::keyClick(gbw, Qt::Key_Return);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("The GBW (Hz) field must hold"));
    EXPECT_TRUE(response_text("Label3").startsWith("Op-amp GBW 300 kHz")) << "the last good value stays";
}

TEST_F(DesignMenu, ResponseFollowsTheFieldsWhileOpen)
{
    fill(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    // A snap rewrites the fields, and the open window recalculates from them: E24 gives an f0 of
    // about 1004 Hz.
    trigger("design_snap_e24");
    EXPECT_TRUE(response_text("Label2").startsWith("Ideal op-amp: f0 1004."))
        << response_text("Label2").toStdString();
}

TEST_F(DesignMenu, ResponseOfWhatCannotBeBuiltIsExplainedNotShown)
{
    // With R2 at -0.199 k, neither the response window nor the save dialog may open. Each attempt
    // raises its own message, so the count goes from one to two.
    fill({ "1000", "10", "1", "100", "0.159", "-0.199", "3.183" });
    trigger("design_response");
    EXPECT_EQ(response(), nullptr);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("This circuit cannot be built: R2 (k) is -0.199"))
        << m_messages.last().text.toStdString();
    trigger("design_export");
    EXPECT_EQ(m_messages.count(), 2u);
    EXPECT_TRUE(m_suggestions.isEmpty()) << "no save dialog for a circuit that cannot be built";
}

TEST_F(DesignMenu, ResponseChartsFollowADarkPalette)
{
    fill(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    // Lightness runs from 0 to 255. Pixel (5, 5), near the chart's corner, is taken as its
    // background, and 128 splits dark from light.
    int dark_chart = 0;
    {
        // A dark desktop, as the palette of the whole program, until the
        // scene ends and the light one comes back.
        common::test_support::ThemeScene dark(common::test_support::Theme::Dark);
        dark.windows_open();
        const QImage image = response()->findChild<QWidget*>("Chart1")->grab().toImage();
        dark_chart = QColor(image.pixel(5, 5)).lightness();
        common::test_support::save_snapshot(*response(), "zarvel_frequency_response_dark");
        common::test_support::save_snapshot(m_window, "zarvel_main_dark");
    }
    const QImage image = response()->findChild<QWidget*>("Chart1")->grab().toImage();
    EXPECT_LT(dark_chart, 128) << "the chart's background turns dark";
    EXPECT_GT(QColor(image.pixel(5, 5)).lightness(), 128) << "and light again";
}

// The netlist saved from the menu runs in ngspice as it is, and what ngspice
// measures agrees with what the response window shows.
TEST_F(DesignMenu, ExportedNetlistRunsInNgspiceAndAgreesWithTheWindow)
{
    ASSERT_TRUE(m_folder.isValid());
    fill(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    auto* gbw = response()->findChild<QLineEdit*>("Text1");
    // The limited op-amp is set to 2 MHz before the export. So the header must name 2000000 Hz,
    // and ngspice's limited figures must match what Label3 shows for 2 MHz.
    gbw->setText("2M");
    QTest::keyClick(gbw, Qt::Key_Return);

    m_save_as = m_folder.filePath("design.cir");
    trigger("design_export");
    ASSERT_EQ(m_messages.count(), 0u);
    QFile saved(m_save_as);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray netlist = saved.readAll();
    // Lines in the saved file end in CRLF.
    EXPECT_TRUE(netlist.contains("* Design asked for: Freq (Hz) 1000, Gain 1, Q 5, Cap (nF) 10\r\n"));
    EXPECT_TRUE(netlist.contains("gain-bandwidth product 2000000 Hz"));
    EXPECT_EQ(m_window.statusBar()->currentMessage(), "SPICE netlist written to " + m_save_as);

    QProcess ngspice;
    ngspice.start("ngspice", { "-b", m_save_as });
    // ngspice must be on the path and finish within 60 seconds. If it cannot be started,
    // waitForFinished returns false and the test fails here.
    ASSERT_TRUE(ngspice.waitForFinished(60000));
    // Both streams are joined so the figures are found wherever ngspice prints them, and all of
    // the output shows if the exit code is not 0.
    const QString output
        = QString::fromUtf8(ngspice.readAllStandardOutput() + ngspice.readAllStandardError());
    EXPECT_EQ(ngspice.exitCode(), 0) << output.toStdString();

    // Takes f0, gain and Q from one line such as "f0 1000.01 Hz, gain 1 (0.00 dB), Q 5.00003". The
    // gain ends at a space or a comma, so the dB part in brackets is skipped.
    const QRegularExpression number(R"(f0 ([-+.0-9eE]+) Hz, gain ([-+.0-9eE]+)[ ,].*Q ([-+.0-9eE]+))");
    auto figures = [&](const QString& line) {
        auto match = number.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        return std::array<double, 3> { match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble() };
    };
    // Returns the first output line that starts with the title and ": f0", or an empty string,
    // which then fails the match in figures.
    auto spice_line = [&](const QString& title) {
        for (const QString& line : output.split('\n'))
            if (line.startsWith(title + ": f0"))
                return line;
        return QString();
    };
    const auto shown_ideal = figures(response_text("Label2"));
    const auto shown_limited = figures(response_text("Label3"));
    const auto spice_ideal = figures(spice_line("ideal op-amp"));
    const auto spice_limited = figures(spice_line("GBW-limited op-amp"));
    const char* names[3] = { "f0", "gain", "Q" };
    // Each figure must agree within 0.5% of the window's value; for an f0 of 1000.01 Hz that is
    // about ±5 Hz.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(spice_ideal[i], shown_ideal[i], 0.005 * shown_ideal[i]) << "ideal " << names[i];
        EXPECT_NEAR(spice_limited[i], shown_limited[i], 0.005 * shown_limited[i]) << "limited " << names[i];
    }
    EXPECT_TRUE(m_suggestions.value(0).endsWith("mfb_bandpass.cir"));
}

TEST_F(DesignMenu, AFailedOrCancelledExportSavesNothing)
{
    ASSERT_TRUE(m_folder.isValid());
    fill(worked_design);
    // The folder "missing" does not exist, so opening the file fails with ENOENT. The message
    // carries the path and the system's text for that error.
    m_save_as = m_folder.filePath("missing/design.cir");
    trigger("design_export");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith(
        QStringLiteral("The netlist could not be saved as %1 (%2). ").arg(m_save_as, std::strerror(ENOENT))))
        << m_messages.last().text.toStdString();

    // A cancelled dialog saves nothing and says nothing.
    m_messages.clear();
    // An empty m_save_as makes the chooser return an empty path, which the program takes as a
    // cancel.
    m_save_as.clear();
    trigger("design_export");
    EXPECT_EQ(m_messages.count(), 0u);
}

// Parts whose farads or ohms leave what a double holds, or the range where
// the circuit makes sense, get a message that names the field, and no chart
// is handed a range it cannot lay out.
TEST_F(DesignMenu, ResponseOfPartsBeyondTheirRangeIsRefusedByName)
{
    struct Case {
        Fields typed;
        const char* message_start;
    };
    const Case cases[] = {
        { { "", "", "", "1e-310", "15.9", "0.796", "31.8" },
            "This circuit cannot be built: Cap (nF) is 1e-310, outside the range" },
        { { "", "", "", "10", "1e-300", "1e-300", "1e-300" },
            "This circuit cannot be built: R1 (k) is 1e-300, outside the range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message_start);
        m_messages.clear();
        type(c.typed);
        choose_from_design_menu(Qt::Key_F);
        // qWaitFor lets the events the menu queued run until the one message has arrived, and
        // gives up after its default timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.count() == 1; }));
        EXPECT_TRUE(m_messages.last().text.startsWith(c.message_start))
            << m_messages.last().text.toStdString();
        EXPECT_EQ(response(), nullptr);
    }
}

// While the window is open, Calculate F and a snap follow the fields: parts
// out of range empty the charts and say why, and good parts bring them back.
TEST_F(DesignMenu, AnOpenResponseWindowSurvivesPartsBeyondTheirRange)
{
    type(worked_design);
    choose_from_design_menu(Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return response() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(response()));

    type({ "1000", "1", "5", "1e-310", "15.9", "0.796", "31.8" });
    // Command3 is Calculate F; with 1e-319 F its figures overflow, and the message says so.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "These values give a number too large to calculate");
    // A snap from the menu then passes the same parts to the open window. The window must replace
    // its figures with the reason and empty every curve.
    choose_from_design_menu(Qt::Key_2);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return response_text("Label2").startsWith("This circuit cannot be built: Cap (nF) is 1e-310");
    })) << response_text("Label2").toStdString();
    EXPECT_TRUE(response_text("Label4").isEmpty()) << "no NaN, no figure at all";
    auto* gain_chart = response()->findChild<QChartView*>("Chart1");
    ASSERT_NE(gain_chart, nullptr);
    // Every XY series, curves and marks alike, must hold no points; any series of another kind
    // must be hidden.
    for (QAbstractSeries* series : gain_chart->chart()->series()) {
        if (auto* curve = qobject_cast<QXYSeries*>(series))
            EXPECT_EQ(curve->count(), 0) << series->name().toStdString();
        else
            EXPECT_FALSE(series->isVisible()) << series->name().toStdString();
    }
    common::test_support::save_snapshot(*response(), "zarvel_frequency_response_no_circuit");

    type(worked_design);
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_TRUE(response_text("Label2").startsWith("Ideal op-amp: f0 1000"))
        << response_text("Label2").toStdString();
    EXPECT_TRUE(response_text("Label4").startsWith("GBW needed: 510 kHz"));
    // grab renders the window once more, so a layout with the restored ranges is drawn.
    response()->grab();
}

// The netlist is refused before any dialog when a part or the op-amp is out
// of its range, with a message that names the field; nothing non-finite is
// ever written.
TEST_F(DesignMenu, ExportRefusesPartsBeyondTheirRangeByName)
{
    ASSERT_TRUE(m_folder.isValid());
    m_save_as = m_folder.filePath("design.cir");
    struct Case {
        Fields typed;
        const char* message_start;
    };
    // 1e306 k is 1e309 ohm, beyond the largest double, and 1e-320 nF is 1e-329 F, below the
    // smallest. Both are refused before the chooser is asked, so no path is suggested and no file
    // appears.
    const Case cases[] = {
        { { "1000", "1", "5", "10", "1e306", "1.624", "159.154" },
            "This circuit cannot be built: R1 (k) is 1e306, outside the range" },
        { { "1000", "1", "5", "1e-320", "79.577", "1.624", "159.154" },
            "This circuit cannot be built: Cap (nF) is 1e-320, outside the range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message_start);
        m_messages.clear();
        type(c.typed);
        choose_from_design_menu(Qt::Key_E);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.count() == 1; }));
        EXPECT_TRUE(m_messages.last().text.startsWith(c.message_start))
            << m_messages.last().text.toStdString();
        EXPECT_TRUE(m_suggestions.isEmpty()) << "no dialog for a netlist that cannot be written";
        EXPECT_FALSE(QFile::exists(m_save_as));
    }

    // An op-amp of 1e-320 Hz is refused where it is typed; the netlist keeps the last good one.
    m_messages.clear();
    type(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    auto* gbw = response()->findChild<QLineEdit*>("Text1");
    // The double click and selectAll make the typed text replace 1M completely.
    QTest::mouseDClick(gbw, Qt::LeftButton);
    gbw->selectAll();
    QTest::keyClicks(gbw, "1e-320");
    QTest::keyClick(gbw, Qt::Key_Return);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(
        m_messages.last().text.startsWith("The op-amp cannot be used: GBW (Hz) is 1e-320, outside the range"))
        << m_messages.last().text.toStdString();
    EXPECT_TRUE(response_text("Label3").startsWith("Op-amp GBW 1 MHz")) << "the last good value stays";
    EXPECT_FALSE(response_text("Label4").contains("NaN"));
    // The export goes ahead with the last accepted GBW of 1 MHz, and the message count stays at
    // one. The file is lowercased so that no spelling of inf or nan slips past.
    trigger("design_export");
    EXPECT_EQ(m_messages.count(), 1u);
    QFile saved(m_save_as);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString netlist = QString::fromUtf8(saved.readAll()).toLower();
    EXPECT_TRUE(netlist.contains("gain-bandwidth product 1000000 hz"));
    EXPECT_FALSE(netlist.contains("inf") || netlist.contains("nan"));
}

// The suffix is added before the question whether to replace a file: a name
// typed without ".cir" asks about the file that would really be replaced.
TEST_F(DesignMenu, ExportAsksBeforeReplacingTheFileTheSuffixNames)
{
    ASSERT_TRUE(m_folder.isValid());
    const QString existing = m_folder.filePath("notes.cir");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept\n");
    }
    fill(worked_design);
    // The chooser returns "notes" without the suffix, so the question must name notes.cir, which
    // already exists.
    m_save_as = m_folder.filePath("notes");
    // No: the dialog comes again, and this time it is cancelled.
    m_messages.answer(common::MessageResult::No);
    // No sends the program back to the dialog. while_open clears m_save_as while the question
    // shows, so the second dialog returns empty and the export ends as cancelled. The second
    // suggestion is then the full notes.cir path.
    m_messages.while_open([this](const common::MessageRequest&) { m_save_as.clear(); });
    trigger("design_export");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "notes.cir already exists.\nDo you want to replace it?");
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::YesNo);
    EXPECT_EQ(m_suggestions.size(), 2) << "No goes back to the dialog";
    EXPECT_EQ(m_suggestions.value(1), existing);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept\n");
    old.close();

    // Yes replaces it.
    m_messages.clear();
    // The callback is removed so that the next dialog returns "notes" again.
    m_messages.while_open({});
    m_save_as = m_folder.filePath("notes");
    m_messages.answer(common::MessageResult::Yes);
    trigger("design_export");
    ASSERT_EQ(m_messages.count(), 1u);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("* zarvel"));
}

// What the user asked for stays through every step that writes what the
// built circuit gives, and Calculate R designs for it again.
TEST_F(DesignMenu, TheValuesAskedForOutliveTheBuiltFigures)
{
    ASSERT_TRUE(m_folder.isValid());
    const QString asked_header = "* Design asked for: Freq (Hz) 1000, Gain 1, Q 5, Cap (nF) 10";
    type({ "1000", "1", "5", "10", "", "", "" });
    // Typing the four request figures and pressing Calculate R records them as asked. The E12 snap
    // then writes the built circuit's figures into the same fields.
    click("Command1");
    trigger("design_snap_e12");
    ASSERT_EQ(texts(), (Fields { "1070.693", "0.914", "5.043", "10", "82", "1.5", "150" }));
    EXPECT_EQ(netlist_header(), asked_header);
    // A second snap and Calculate F measure against 1000, not 1070.693.
    trigger("design_snap_e24");
    // R1 82, R2 1.5 and R3 150 are already E24 values, so the built circuit stays at 1070.693 Hz.
    // The report still compares it with the 1000 asked for: +7.07%.
    EXPECT_TRUE(report().contains("Freq 1070.693 Hz (+7.07%), Gain 0.914 (-8.60%)"))
        << report().toStdString();
    // Calculate F writes 1070.693 into the field, and the header still keeps 1000.
    click("Command3");
    EXPECT_EQ(field(0)->text(), "1070.693");
    EXPECT_EQ(netlist_header(), asked_header);

    // Calculate R designs for what was asked and shows it again.
    click("Command1");
    EXPECT_EQ(texts(), worked_design);
    EXPECT_EQ(netlist_header(), asked_header);

    // A figure typed over a built one is the new request; the others stay as asked.
    trigger("design_snap_e24");
    // Typing 2000 over the built frequency makes it the new request, while gain, Q and capacitance
    // stay as asked. The expected resistors come from calc_resistors on the same four texts.
    QTest::mouseDClick(field(0), Qt::LeftButton);
    QTest::keyClicks(field(0), "2000");
    click("Command1");
    const FilterOutcome design = calc_resistors("2000", "1", "5", "10");
    ASSERT_TRUE(design.ok());
    EXPECT_EQ(texts(),
        (Fields { "2000", "1", "5", "10", QString::fromStdString(design.results[0]),
            QString::fromStdString(design.results[1]), QString::fromStdString(design.results[2]) }));

    // Clear forgets it: what the fields then hold is what is asked.
    click("Command4");
    // After Clear nothing asked for is remembered, so Calculate F's result from the worked
    // resistors, 1000.012 Hz, becomes the request.
    fill({ "", "", "", "10", "79.577", "1.624", "159.154" });
    click("Command3");
    EXPECT_EQ(netlist_header(), "* Design asked for: Freq (Hz) 1000.012, Gain 1, Q 5, Cap (nF) 10");
    EXPECT_EQ(m_messages.count(), 0u);
}

// Edit > Undo takes back each change the program made to the fields, the
// values asked for and the snap report with it; Redo makes it again.
TEST_F(DesignMenu, UndoAndRedoTakeBackWhatTheProgramWrote)
{
    ASSERT_TRUE(m_folder.isValid());
    auto* undo = m_window.findChild<QAction*>("edit_undo");
    auto* redo = m_window.findChild<QAction*>("edit_redo");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled()) << "nothing to take back at first";
    type({ "1000", "1", "5", "10", "", "", "" });
    const Fields typed = texts();
    const QString hint = report();
    click("Command1");
    ASSERT_EQ(texts(), worked_design);
    trigger("design_snap_e24");
    const Fields snapped = texts();
    const QString snap_report = report();
    EXPECT_EQ(common::caption_without_markers(undo->text()), "Undo Snap to E24");

    // Ctrl+Z as the user presses it, from the button that has the focus.
    QApplication::setActiveWindow(&m_window);
    // Key presses go to the focused widget, as a user's would, or to the window when nothing has
    // focus.
    auto focused = [this] { return QApplication::focusWidget() ? QApplication::focusWidget() : &m_window; };
    // The first undo takes back the snap and restores the report to the hint shown before it. The
    // second takes back Calculate R and leaves the typed texts, which empties the undo stack.
    QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts(), worked_design);
    EXPECT_EQ(report(), hint);
    undo->trigger();
    EXPECT_EQ(texts(), typed);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(common::caption_without_markers(redo->text()), "Redo Calculate R");
    // Redo by action and then by Ctrl+Y replays Calculate R and the snap, in that order.
    redo->trigger();
    QTest::keyClick(focused(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(texts(), snapped);
    EXPECT_EQ(report(), snap_report);
    // The values asked for came back with the snap.
    EXPECT_EQ(netlist_header(), "* Design asked for: Freq (Hz) 1000, Gain 1, Q 5, Cap (nF) 10");

    // Compensate, Calculate F and New are steps too; a field typed since keeps its text.
    m_messages.answer(common::MessageResult::Yes);
    // Compensate in the response window asks a question, answered Yes here; that question is the
    // one message counted.
    trigger("design_response");
    QTest::mouseClick(response()->findChild<QPushButton*>("Command3"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(common::caption_without_markers(undo->text()), "Undo Compensate for GBW");
    const Fields compensated = texts();
    // Calculate F and New add two more steps, so two undos go back past both to the compensated
    // fields.
    click("Command3");
    trigger("file_new");
    EXPECT_EQ(texts(), Fields {});
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(texts(), compensated);
    // R1 is typed over after the compensation. Undoing Compensate returns the other fields to the
    // snap's values but keeps the typed 47.
    QTest::mouseDClick(field(4), Qt::LeftButton);
    QTest::keyClicks(field(4), "47");
    undo->trigger();
    Fields expected = snapped;
    expected[4] = "47";
    EXPECT_EQ(texts(), expected) << "the typed field stays, the others go back";
    EXPECT_TRUE(response_text("Label2").startsWith("Ideal op-amp: f0 ")) << "the response follows";

    // What the session keeps as typed comes back with the fields.
    click("Command4");
    type({ "1000", "1", "5", "10", "", "", "" });
    click("Command1");
    trigger("file_new");
    undo->trigger();
    // typed_fields lists by name the fields that hold user text. After Calculate R, New and an
    // undo, only the four inputs are listed, not the resistors the program wrote.
    const common::FieldTexts kept = m_window.typed_fields();
    QStringList names;
    for (const auto& [name, text] : kept)
        names << name;
    EXPECT_EQ(names, QStringList({ "Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)" }))
        << "the inputs as typed, not the results";
}

// Each curve has its own colour whatever the theme, the legend draws each
// swatch as its series, and the ideal curves lie dashed over the limited ones.
TEST_F(DesignMenu, EachCurveKeepsItsColourUnderEveryTheme)
{
    fill(worked_design);
    trigger("design_response");
    ASSERT_NE(response(), nullptr);
    auto* gain = response()->findChild<QChartView*>("Chart1");
    auto* phase = response()->findChild<QChartView*>("Chart2");
    ASSERT_TRUE(gain && phase);
    // Returns the first series in the chart whose name starts with the given text, as an XY
    // series, or null.
    auto series = [](QChartView* view, const QString& start) -> QXYSeries* {
        for (QAbstractSeries* one : view->chart()->series())
            if (one->name().startsWith(start))
                return qobject_cast<QXYSeries*>(one);
        return nullptr;
    };
    struct Look {
        QMap<QString, QColor> colours;
        QColor background;
    };
    // Records the pen colour of every XY series in both charts, keyed by chart name and series
    // name, and the gain chart's background at pixel (5, 5).
    auto look = [&] {
        Look seen;
        for (QChartView* view : { gain, phase })
            for (QAbstractSeries* one : view->chart()->series())
                if (auto* curve = qobject_cast<QXYSeries*>(one))
                    seen.colours[view->objectName() + " " + curve->name()] = curve->pen().color();
        seen.background = QColor(gain->grab().toImage().pixel(5, 5));
        return seen;
    };
    const Look light = look();
    Look dark;
    {
        common::test_support::ThemeScene scene(common::test_support::Theme::Dark);
        scene.windows_open();
        dark = look();
        common::test_support::save_snapshot(*response(), "zarvel_frequency_response_dark_colours");
    }
    ASSERT_LT(dark.background.lightness(), 128);
    EXPECT_EQ(dark.colours, light.colours) << "no colour changes with the theme";
    for (QChartView* view : { gain, phase }) {
        SCOPED_TRACE(view->objectName().toStdString());
        QXYSeries* ideal = series(view, "Ideal op-amp");
        QXYSeries* limited = series(view, "Op-amp GBW");
        ASSERT_TRUE(ideal && limited);
        EXPECT_NE(ideal->pen().color(), limited->pen().color());
        EXPECT_EQ(ideal->pen().style(), Qt::DashLine);
        EXPECT_EQ(limited->pen().style(), Qt::SolidLine);
        // A series added later is drawn over earlier ones, so the ideal curve's index must be the
        // higher one.
        EXPECT_GT(view->chart()->series().indexOf(ideal), view->chart()->series().indexOf(limited))
            << "the ideal curve is drawn on top";
        for (const QColor& background : { light.background, dark.background })
            for (QXYSeries* curve : { ideal, limited })
                EXPECT_GE(common::test_support::contrast_ratio(curve->pen().color(), background), 3.0)
                    << curve->name().toStdString() << " on " << background.name().toStdString();
    }
    EXPECT_EQ(series(gain, "Ideal op-amp")->pen().color(), series(phase, "Ideal op-amp")->pen().color());
    // The marks match their curves, and their legend swatches match the marks.
    QLegend* legend = gain->chart()->legend();
    EXPECT_EQ(legend->markerShape(), QLegend::MarkerShapeFromSeries);
    for (const char* start : { "f0 and -3 dB, ideal", "f0 and -3 dB, GBW-limited" }) {
        SCOPED_TRACE(start);
        auto* marks = qobject_cast<QScatterSeries*>(series(gain, start));
        ASSERT_NE(marks, nullptr);
        // Each set of marks takes the colour of its own curve: the ideal marks that of the ideal
        // curve, the others that of the GBW-limited one. The single legend swatch of the marks
        // must have that colour too, and the same fill.
        const QColor curve
            = series(gain, marks == series(gain, "f0 and -3 dB, ideal") ? "Ideal" : "Op-amp GBW")
                  ->pen()
                  .color();
        EXPECT_EQ(marks->pen().color(), curve);
        const QList<QLegendMarker*> swatches = legend->markers(marks);
        ASSERT_EQ(swatches.size(), 1);
        EXPECT_EQ(swatches[0]->pen().color(), curve);
        EXPECT_EQ(swatches[0]->brush(), marks->brush()) << "a ring stays a ring, a dot a dot";
    }
}
