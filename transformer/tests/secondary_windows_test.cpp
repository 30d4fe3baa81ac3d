#include "common/testing/accessible_text.h"
#include "common/testing/layout_fit.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "transformer/about_window.h"
#include "transformer/equivalent_circuit_window.h"
#include "transformer/help_text.h"
#include "transformer/help_window.h"
#include "transformer/main_window.h"
#include "transformer/test_circuits_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using common::test_support::MessageRecorder;
using common::test_support::save_snapshot;

namespace {

// Outlines the hot spots so that a snapshot shows where they lie on the drawing.
void snapshot_hot_spots(QWidget& form, QWidget* picture, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("SNAPSHOT_DIR"))
        return;
    for (auto* spot : picture->findChildren<QLabel*>())
        if (spot->text().isEmpty())
            spot->setStyleSheet("border: 1px solid red;");
    save_snapshot(form, name);
    for (auto* spot : picture->findChildren<QLabel*>())
        spot->setStyleSheet({});
}

// Every wrapped label has the height its text needs at its width: no line is cut.
void expect_no_label_cut(QWidget& form)
{
    QCoreApplication::processEvents();
    for (auto* label : form.findChildren<QLabel*>()) {
        if (label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->objectName().toStdString();
        }
    }
}

void hover(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), control->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

class SecondaryWindowsTest : public testing::Test {
protected:
    void SetUp() override { m_window.show(); }

    template <typename Window> QList<Window*> open_windows() const
    {
        return common::test_support::top_level_windows<Window>();
    }
    template <typename Window> Window* open(const char* item)
    {
        m_window.findChild<QAction*>(item)->trigger();
        auto windows = open_windows<Window>();
        EXPECT_EQ(windows.size(), 1) << item;
        return windows.isEmpty() ? nullptr : windows.front();
    }

    transformer::MainWindow m_window;
    MessageRecorder m_messages;
};

TEST_F(SecondaryWindowsTest, TheHelpWindowShowsTheTextReadOnlyFromTheTop)
{
    auto* form2 = open<transformer::HelpWindow>("help_help");
    ASSERT_NE(form2, nullptr);
    EXPECT_EQ(form2->windowTitle(), "Transformer Help");
    EXPECT_FALSE(form2->isModal());
    auto* text1 = form2->findChild<QPlainTextEdit*>("Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1->accessibleName(), "Help text");
    const QString expected = QString::fromStdString(transformer::help_text()).replace("\r\n", "\n");
    EXPECT_EQ(text1->toPlainText(), expected);
    EXPECT_TRUE(
        text1->toPlainText().startsWith(QString(43, u' ') + "TRANSFORMER HELP INFORMATION\nINTRODUCTION\n"));
    EXPECT_EQ(text1->document()->blockCount(), expected.count(u'\n') + 1);
    EXPECT_EQ(text1->verticalScrollBar()->value(), 0);
    EXPECT_GT(text1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(text1->textCursor().position(), 0);
    save_snapshot(*form2, "transformer_form2_help");

    text1->setFocus();
    QTest::keyClicks(text1, "typed");
    QTest::keyClick(text1, Qt::Key_Delete);
    EXPECT_EQ(text1->toPlainText(), expected);

    m_window.findChild<QAction*>("help_help")->trigger();
    EXPECT_EQ(open_windows<transformer::HelpWindow>(), QList<transformer::HelpWindow*>({ form2 }));

    QTest::keyClick(form2, Qt::Key_Escape);
    EXPECT_TRUE(open_windows<transformer::HelpWindow>().isEmpty());
}

TEST_F(SecondaryWindowsTest, TheEquivalentCircuitNamesEachPartUnderThePointer)
{
    auto* form4 = open<transformer::EquivalentCircuitWindow>("help_circuit_equiv");
    ASSERT_NE(form4, nullptr);
    EXPECT_EQ(form4->windowTitle(), "TRANSFORMER CIRCUIT");
    EXPECT_FALSE(form4->isModal());
    auto* label9 = form4->findChild<QLabel*>("Label9");
    EXPECT_EQ(label9->text(), "Pass mouse pointer over sub-component for more info");
    save_snapshot(*form4, "transformer_form4_equivalent_circuit");
    expect_no_label_cut(*form4);

    const std::pair<const char*, const char*> spots[] = {
        { "Label10", "Primary (mains) voltage from wall outlet" },
        { "Label12", "Vandra (http://www.vandra.com.au)" },
        { "Label13", "Winding Resistance.  Includes primary and secondary, scaled by turns ratio" },
        { "Label16", "Primary parallel resistance (iron loss) - not used in this program" },
        { "Label18", "Primary-secondary capacitance - undesirable, and passes mains noise" },
        { "Label21", "Ideal transformer (lossless) - used for modelling only" },
        { "Label22", "Secondary voltage output to equipment" },
    };
    auto* picture = form4->findChild<QWidget*>("Picture1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(450, 207));
    for (const auto& [name, text] : spots) {
        auto* spot = picture->findChild<QLabel*>(name);
        ASSERT_NE(spot, nullptr) << name;
        EXPECT_TRUE(spot->text().isEmpty());
        EXPECT_TRUE(picture->rect().contains(spot->geometry())) << name;
        hover(spot);
        EXPECT_EQ(label9->text(), text);
    }
    // Every hot spot has its own text, and moving off one keeps it.
    QStringList seen;
    for (int n = 10; n <= 22; ++n) {
        hover(picture->findChild<QLabel*>(QStringLiteral("Label%1").arg(n)));
        seen << label9->text();
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 13);
    snapshot_hot_spots(*form4, picture, "transformer_form4_hot_spots");

    // The ideal transformer answers over its frame, core and caption; its
    // windings and the output lying on it keep their own texts.
    auto spot_at = [&](QPoint at) {
        QWidget* spot = picture->childAt(at);
        return spot ? spot->objectName() : QString();
    };
    const QRect ideal = picture->findChild<QLabel*>("Label21")->geometry();
    EXPECT_EQ(spot_at(ideal.topLeft() + QPoint(2, 2)), "Label21");
    EXPECT_EQ(spot_at(ideal.bottomLeft() + QPoint(20, -4)), "Label21");
    for (const char* on_top : { "Label19", "Label20", "Label22" })
        EXPECT_EQ(spot_at(picture->findChild<QLabel*>(on_top)->geometry().center()), on_top);
    hover(form4->findChild<QLabel*>("Label4"));
    EXPECT_EQ(label9->text(), seen.back());

    EXPECT_EQ(form4->findChild<QLabel*>("Label1(9)")->text(), "Cps");
    EXPECT_EQ(form4->findChild<QLabel*>("Label2(9)")->text(), "Primary-Secondary C");
    EXPECT_EQ(form4->findChild<QLabel*>("Label2(4)")->text(), "Primary Stray C");
    EXPECT_TRUE(form4->findChild<QLabel*>("Label7")->text().startsWith(
        "This program does not make calculations based on stray capacitance, interturn capacitance or primary-secondary capacitance, as these do not affect operation at 50 or 60Hz."));

    form4->findChild<QPushButton*>("Command1")->click();
    EXPECT_TRUE(open_windows<transformer::EquivalentCircuitWindow>().isEmpty());
    form4 = open<transformer::EquivalentCircuitWindow>("help_circuit_equiv");
    EXPECT_EQ(
        form4->findChild<QLabel*>("Label9")->text(), "Pass mouse pointer over sub-component for more info");
    form4->close();
}

TEST_F(SecondaryWindowsTest, TheTestCircuitsReplaceHeadingAndDescription)
{
    auto* form5 = open<transformer::TestCircuitsWindow>("help_circuit_test");
    ASSERT_NE(form5, nullptr);
    EXPECT_EQ(form5->windowTitle(), "TEST CIRCUITS");
    auto* label19 = form5->findChild<QLabel*>("Label19");
    auto* label20 = form5->findChild<QLabel*>("Label20");
    EXPECT_EQ(label19->text(), "Place the Mouse Cursor Over the Point of Interest");
    EXPECT_EQ(label20->text(),
        "Place the mouse cursor over any section of the above diagrams, and detailed information about the component, settings and measurements will be shown.");
    auto* picture = form5->findChild<QWidget*>("Picture1");
    EXPECT_EQ(picture->size(), QSize(451, 207));
    save_snapshot(*form5, "transformer_form5_test_circuits");

    hover(picture->findChild<QLabel*>("Label10"));
    EXPECT_EQ(label19->text(), "DC Power Supply");
    EXPECT_EQ(label20->text(),
        "Using the values shown here, the supply needs to be capable of at least 1A, and the DC should be reasonably smooth.\r\n\r\nThis method is only needed where the transformer resistance is fairly low, and it enables accurate measurements with resistances down to 10 milliohms or less.\r\n\r\nFor higher resistances (as found in small transformers), an ohmmeter is quite sufficient.");
    save_snapshot(*form5, "transformer_form5_power_supply");
    expect_no_label_cut(*form5);

    hover(picture->findChild<QLabel*>("Label12"));
    EXPECT_EQ(label19->text(), "D.U.T. - Device Under Test");
    EXPECT_EQ(label20->text(),
        "This is the transformer you are measuring.  Remember to connect the appropriate winding (primary or secondary) for the test.\r\n\r\nWARNING: Always connect and disconnect the power supply with the voltage set to zero. Failure to do this may result in a severe electric shock due to the transformer back-EMF.");

    const std::pair<const char*, const char*> headings[] = { { "Label11", "Current Limit Resistor" },
        { "Label13", "DC Voltmeter" }, { "Label14", "Audio Oscillator" }, { "Label15", "Power Amplifier" },
        { "Label16", "D.U.T - Device Under Test" }, { "Label17", "Load Resistor" },
        { "Label18", "AC Voltmeter" } };
    for (const auto& [name, heading] : headings) {
        auto* spot = picture->findChild<QLabel*>(name);
        ASSERT_NE(spot, nullptr) << name;
        EXPECT_TRUE(picture->rect().contains(spot->geometry())) << name;
        hover(spot);
        EXPECT_EQ(label19->text(), heading);
    }
    EXPECT_TRUE(label20->text().startsWith("The voltage must be read to determine the -3dB frequency."));
    EXPECT_TRUE(label20->text().endsWith("This is the 3dB frequency, and is shown by the oscillator."));
    hover(picture->findChild<QLabel*>("Label17"));
    save_snapshot(*form5, "transformer_form5_load_resistor");
    snapshot_hot_spots(*form5, picture, "transformer_form5_hot_spots");
    form5->close();
}

TEST_F(SecondaryWindowsTest, TheAboutLinkTurnsRedWhilePressedAndOpensTheWebSite)
{
    QStringList opened;
    transformer::AboutWindow form3([&](const QString& address) { opened << address; }, &m_window);
    form3.show();
    EXPECT_EQ(form3.windowTitle(), "About Transformer Calculator");
    EXPECT_TRUE(form3.isModal());
    auto* link = form3.findChild<QLabel*>("Label9");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "http://www.vandra.com.au");
    EXPECT_TRUE(link->font().bold() && link->font().underline());
    auto colour = [&] { return link->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    EXPECT_EQ(form3.findChild<QLabel*>("Label1")->text(), "Transformer Calculator  Version 1.0");
    EXPECT_EQ(form3.findChild<QLabel*>("Label8")->text(), "Vandra");
    EXPECT_TRUE(form3.findChild<QLabel*>("Label6")->text().endsWith(" (Vandra)"));
    EXPECT_TRUE(
        form3.findChild<QLabel*>("Label7")->text().endsWith(" for the initial formulae and the inspiration"));
    save_snapshot(form3, "transformer_form3_about");
    expect_no_label_cut(form3);

    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    EXPECT_EQ(opened, QStringList({ "http://www.vandra.com.au" }));
    EXPECT_TRUE(form3.isVisible());

    // Released off the link: no click.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(SecondaryWindowsTest, TheAboutWindowOpensModalAndClosesWithItsButton)
{
    auto* form3 = open<transformer::AboutWindow>("help_about");
    ASSERT_NE(form3, nullptr);
    EXPECT_TRUE(form3->isVisible());
    EXPECT_TRUE(form3->isModal());
    form3->findChild<QPushButton*>("Command1")->click();
    EXPECT_TRUE(open_windows<transformer::AboutWindow>().isEmpty());
}

} // namespace

// A screen reader reads every label of every window by its text.
TEST_F(SecondaryWindowsTest, EveryWindowExposesItsLabelTextsToAScreenReader)
{
    const char* items[] = { "help_help", "help_circuit_equiv", "help_circuit_test", "help_about",
        "view_load_curve", "view_simulate_supply" };
    for (const char* item : items)
        m_window.findChild<QAction*>(item)->trigger();
    QList<QWidget*> side_windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != &m_window)
            side_windows << widget;
    EXPECT_EQ(side_windows.size(), int(std::size(items)));
    EXPECT_EQ(common::test_support::unreadable_label_texts_of_open_windows(), QStringList());
    for (QWidget* side : side_windows)
        side->close();
}

// Every window shows whole on an 800x600 screen at any scale (the test runs
// again at 1.5 and 2): the main window with its results, and each side window.
TEST_F(SecondaryWindowsTest, EveryWindowFitsASmallScreenAtAnyScale)
{
    if (!common::test_support::on_smallest_screen())
        GTEST_SKIP() << "needs an 800x600 screen: the runs at each scale have one";
    m_window.findChild<QPushButton*>("Command1")->click();
    const char* items[] = { "help_help", "help_circuit_equiv", "help_circuit_test", "help_about",
        "view_load_curve", "view_simulate_supply", "file_load" };
    for (const char* item : items)
        m_window.findChild<QAction*>(item)->trigger();
    common::test_support::save_snapshots_of_open_windows("transformer_fit");
    const QStringList faults = common::test_support::layout_faults_of_open_windows();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != &m_window)
            widget->close();
}

// The diagrams' hot spots are reached with Tab as well as the pointer: each is
// named for a screen reader and shows its information when the keyboard
// brings the focus to it.
TEST_F(SecondaryWindowsTest, HotSpotsAreReachedWithTheKeyboardAndNamed)
{
    auto* form4 = open<transformer::EquivalentCircuitWindow>("help_circuit_equiv");
    ASSERT_NE(form4, nullptr);
    QApplication::setActiveWindow(form4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form4));
    auto* label9 = form4->findChild<QLabel*>("Label9");
    const QStringList texts = transformer::EquivalentCircuitWindow::hot_spot_texts();
    for (int i = 0; i < int(texts.size()); ++i) {
        auto* spot = form4->findChild<QLabel*>(QStringLiteral("Label%1").arg(10 + i));
        ASSERT_NE(spot, nullptr) << i;
        EXPECT_TRUE(spot->focusPolicy() & Qt::TabFocus) << i;
        EXPECT_EQ(spot->accessibleName(), texts[i]);
        form4->findChild<QWidget*>("Command1")->setFocus(Qt::MouseFocusReason);
        spot->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(label9->text(), texts[i]);
    }
    // Tab goes on from one hot spot to another, and the line follows.
    auto* first = form4->findChild<QLabel*>("Label10");
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->objectName().startsWith("Label")) << next->objectName().toStdString();
    EXPECT_EQ(label9->text(), next->accessibleName());
    save_snapshot(*form4, "transformer_form4_hot_spot_focus");
    form4->close();

    auto* form5 = open<transformer::TestCircuitsWindow>("help_circuit_test");
    ASSERT_NE(form5, nullptr);
    QApplication::setActiveWindow(form5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form5));
    for (const transformer::TestCircuitHelp& help : transformer::TestCircuitsWindow::hot_spot_help()) {
        auto* spot = form5->findChild<QLabel*>(help.hot_spot);
        ASSERT_NE(spot, nullptr) << help.hot_spot;
        EXPECT_EQ(spot->accessibleName(), help.heading);
        form5->findChild<QWidget*>("Command1")->setFocus(Qt::MouseFocusReason);
        spot->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(form5->findChild<QLabel*>("Label19")->text(), help.heading);
        EXPECT_EQ(
            form5->findChild<QLabel*>("Label20")->text(), transformer::TestCircuitsWindow::description(help));
    }
    form5->close();
}

// Every key the main window answers is told in the Help window.
TEST_F(SecondaryWindowsTest, TheHelpTellsEveryShortcut)
{
    const QString help = QString::fromStdString(transformer::help_text());
    for (QAction* action : m_window.findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) {
            EXPECT_TRUE(help.contains(action->shortcut().toString(QKeySequence::PortableText)))
                << action->objectName().toStdString();
        }
    for (const char* key :
        { "Enter calculates", "Esc clears every field", "Tab reaches each point", "Esc closes" })
        EXPECT_TRUE(help.contains(key)) << key;
}
