#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "transformer/field_help.h"
#include "transformer/main_window.h"
#include "transformer/test_circuits_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using common::test_support::MessageRecorder;

namespace {

const QString intro = QStringLiteral(
    "Instructions and comments will appear here when you place the mouse cursor over any of the data input or output field labels.\r\n\r\nThe purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer.  Note that the input fields marked * are the ONLY optional values.");

class FieldHelpTest : public testing::Test {
protected:
    void SetUp() override { m_window.show(); }
    void TearDown() override
    {
        for (auto* form : common::test_support::top_level_windows<transformer::TestCircuitsWindow>())
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void hover(const char* name)
    {
        auto* control = m_window.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    }
    QString panel() const { return m_window.findChild<QLabel*>("Label42")->text(); }
    QList<transformer::TestCircuitsWindow*> test_circuits() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return common::test_support::top_level_windows<transformer::TestCircuitsWindow>();
    }

    transformer::MainWindow m_window;
    MessageRecorder m_messages;
};

TEST_F(FieldHelpTest, HoveringShowsTheTextsLetterForLetter)
{
    const std::pair<const char*, QString> cases[] = {
        { "Label1",
            "Measure the resistance of the primary winding as accurately as possible.\r\n\r\nEnter the value (in ohms) here.\r\n\r\nClick the label for the test circuits." },
        { "Label51",
            "Select your mains voltage and frequency. These values should match the mains power supply with which the transformer will be used." },
        { "Label30",
            "Copper losses are the the resistive losses in the transformer.  All copper loss is converted into heat, and it is this that causes a transformer to get hot when heavily loaded.\r\n\r\nThis field will turn red if the copper loss exceeds 15% of the VA rating. To account for the temperature coefficient of copper, the primary and secondary resistances will be increased, and the calculation re-run." },
        { "Label45",
            "The actual Volt-Amps (VA) with the present load applied.  If greater than the transformer rating, the duty cycle must be observed.." },
        { "Command2",
            "To clear all results for a new calculation, press ESC or click [Clear &All].  Note that all entries will be lost." },
        { "Command3", "Press [E&xit] to quit the program." },
        { "Label42", intro },
    };
    for (const auto& [name, text] : cases) {
        hover(name);
        EXPECT_EQ(panel(), text) << name;
    }
}

// Each text hangs on the caption or button it explains: a text installed on a
// missing or misnamed control would never be seen.
TEST_F(FieldHelpTest, EveryCaptionAndButtonShowsItsOwnText)
{
    const std::pair<const char*, const char*> captions[] = {
        { "Label1", "Primary Resistance" },
        { "Label2", "Secondary Resistance" },
        { "Label5", "Secondary Volts (No Load)" },
        { "Label7", "Rated Voltage (Full Load)" },
        { "Label13", "Rated VA" },
        { "Label9", "-3dB Frequency *" },
        { "Label11", "-3dB Load Resistance *" },
        { "Label14", "Secondary Load Current" },
        { "Label47", "Equiv. Load Resistance" },
        { "Label16", "Filter Cap Size" },
        { "Label51", "Mains Voltage && Freq." },
        { "Label18", "Loaded Voltage" },
        { "Label20", "Loaded Current" },
        { "Label22", "Voltage Drop" },
        { "Label24", "Regulation Factor" },
        { "Label26", "Nominal Regulation" },
        { "Label28", "Leakage Inductance" },
        { "Label30", "Copper Loss" },
        { "Label32", "Short Circuit Prim. Amps" },
        { "Label43", "Primary Current" },
        { "Label50", "Secondary Current" },
        { "Label45", "Power (at present load)" },
        { "Label34", "Rectified DC (Approx)" },
        { "Label36", "At DC Load Current" },
        { "Label38", "Ripple Voltage" },
        { "Label40", "Duty Cycle" },
        { "Command1", "&Calculate" },
        { "Command2", "Clear &All" },
        { "Command3", "E&xit" },
        { "Command4", "&Reset" },
    };
    QStringList shown;
    for (const auto& [name, caption] : captions) {
        auto* control = m_window.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QPushButton*>(control);
        ASSERT_TRUE(label || button) << name;
        EXPECT_EQ(label ? label->text() : button->text(), caption) << name;
        hover(name);
        EXPECT_EQ(panel(), QString::fromStdString(transformer::field_help_text(name))) << name;
        shown << panel();
    }
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), int(std::size(captions)));
}

TEST_F(FieldHelpTest, ThePanelKeepsItsTextUntilAnotherListedControlIsCrossed)
{
    EXPECT_EQ(panel(), intro);
    hover("Label42");
    EXPECT_EQ(panel(), intro);
    hover("Label34");
    const QString dc = panel();
    EXPECT_TRUE(dc.endsWith("\r\n\r\nThis is reset with each new calculation!"));
    m_window.rectified_dc_double_clicked(); // the caption changes, the text does not
    hover("Label34");
    EXPECT_EQ(panel(), dc);
    for (const char* nothing : { "Label35", "Text18", "Frame3", "Label3", "Text1", "Combo1" }) {
        hover(nothing);
        EXPECT_EQ(panel(), dc) << nothing;
    }
    hover("Label1");
    common::test_support::save_snapshot(m_window, "transformer_form1_field_help");
    hover("Label40"); // the longest text
    common::test_support::save_snapshot(m_window, "transformer_form1_field_help_longest");
    hover("Command1");
    EXPECT_EQ(panel(),
        "Once all input fields have been completed, press ALT-C or click [&Calculate] to see the results.");
    common::test_support::save_snapshot(m_window, "transformer_form1_field_help_button");
    m_window.findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(panel(), intro);
}

TEST_F(FieldHelpTest, TheFourLinkCaptionsOpenOneTestCircuitsWindow)
{
    QTest::mouseClick(m_window.findChild<QLabel*>("Label13"), Qt::LeftButton); // Rated VA is no link
    QTest::mouseClick(m_window.findChild<QLabel*>("Label5"), Qt::LeftButton);
    EXPECT_TRUE(test_circuits().isEmpty());

    for (const char* link : { "Label1", "Label2", "Label9", "Label11" }) {
        QTest::mouseClick(m_window.findChild<QLabel*>(link), Qt::LeftButton);
        ASSERT_EQ(test_circuits().size(), 1) << link;
        EXPECT_TRUE(test_circuits().front()->isVisible());
        EXPECT_FALSE(test_circuits().front()->isModal());
    }
    m_window.findChild<QAction*>("help_circuit_test")->trigger();
    EXPECT_EQ(test_circuits().size(), 1);

    test_circuits().front()->close();
    EXPECT_TRUE(test_circuits().isEmpty());
    QTest::mouseClick(m_window.findChild<QLabel*>("Label9"), Qt::LeftButton);
    EXPECT_EQ(test_circuits().size(), 1);
    EXPECT_EQ(m_messages.count(), 0u);
}

} // namespace

// The panel is as tall as its longest text from the start: the window is laid
// out once, shown at its final size and never grows after its first paint.
TEST(FieldHelpLayout, TheWindowKeepsTheSizeItIsShownAt)
{
    struct SizeAfterShow : QObject {
        QSize shown;
        int resizes_after_show { 0 };
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                shown = static_cast<QWidget*>(parent())->size();
            else if (event->type() == QEvent::Resize && shown.isValid())
                ++resizes_after_show;
            return false;
        }
    };
    transformer::MainWindow window;
    SizeAfterShow watch;
    watch.setParent(&window);
    window.installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Whatever the show left to do (a posted layout request) is done now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), watch.shown);
    EXPECT_EQ(watch.resizes_after_show, 0);
    auto* panel = window.findChild<QLabel*>("Label42");
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->height(), panel->minimumHeight());
}

// The panel is measured for its texts once, before the window is shown: every
// text, hovered afterwards, fits the panel as laid out without it growing,
// in the window's font and in a larger one that wraps the texts otherwise.
TEST(FieldHelpLayout, EveryTextFitsThePanelAsFirstShown)
{
    for (int point_size : { 0, 13 }) {
        transformer::MainWindow window;
        if (point_size > 0) {
            QFont font = window.font();
            font.setPointSize(point_size);
            window.setFont(font);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();
        auto* panel = window.findChild<QLabel*>("Label42");
        ASSERT_NE(panel, nullptr);
        const QRect area = panel->contentsRect();
        const int flags = int(panel->alignment()) | Qt::TextWordWrap | Qt::TextShowMnemonic;
        for (std::string_view name : transformer::field_help_controls()) {
            const QString text = QString::fromStdString(transformer::field_help_text(name))
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const int needed
                = panel->fontMetrics().boundingRect(QRect(0, 0, area.width(), 100000), flags, text).height();
            EXPECT_LE(needed, area.height()) << name << " at point size " << point_size;
        }
    }
}

// The keyboard brings the text the mouse brings: a field reached with Tab
// shows its caption's text, a button its own; a click leaves the panel to the
// pointer.
TEST_F(FieldHelpTest, TheKeyboardFocusShowsTheTextOfTheFieldsCaption)
{
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    int reached = 0;
    for (std::string_view name : transformer::field_help_controls()) {
        auto* control = m_window.findChild<QWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
        ASSERT_NE(control, nullptr) << name;
        auto* caption = qobject_cast<QLabel*>(control);
        QWidget* target = caption ? caption->buddy() : control;
        if (target == nullptr || target == control)
            continue;
        hover("Label42");
        m_window.findChild<QWidget*>("Command3")->setFocus(Qt::MouseFocusReason);
        target->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(panel(), QString::fromStdString(transformer::field_help_text(name))) << name;
        ++reached;
    }
    EXPECT_GT(reached, 0) << "the captions label their fields";
    for (const char* name : { "Command1", "Command2" }) {
        m_window.findChild<QWidget*>(name)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(panel(), QString::fromStdString(transformer::field_help_text(name))) << name;
    }

    // A real Tab from Primary Resistance onto Secondary Resistance.
    auto* text1 = m_window.findChild<QWidget*>("Text1");
    text1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(text1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_window.findChild<QWidget*>("Text2"));
    EXPECT_EQ(panel(), QString::fromStdString(transformer::field_help_text("Label2")));
    hover("Label42");
    QTest::mouseClick(m_window.findChild<QWidget*>("Text1"), Qt::LeftButton);
    EXPECT_EQ(panel(), intro) << "a click gives the focus without the text";
}
