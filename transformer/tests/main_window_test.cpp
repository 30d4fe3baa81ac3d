/*
 * Drives MainWindow as a user would and checks the results. It types with QTest into controls
 * found by object name (Text1 to Text25, Combo1, Command1 to Command4 and named menu actions) and
 * presses buttons and keys. It then checks shown texts, red marks, captions, focus, clipboard,
 * files and the load-curve window. A MessageRecorder captures the message boxes the window raises,
 * so tests can count them, read them and preset answers. The fixture sets the C locale and shows
 * and activates the window before each test. The tests cover the worked examples, partial results
 * on failure, display toggles, undo and redo, PDF saving and cleanup of stale save files at start.
 */
#include "common/testing/controls.h"
#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/save_dialogs.h"
#include "common/testing/snapshot.h"
#include "common/testing/temporary_folder.h"
#include "common/testing/wait.h"
#include "transformer/load_curve_window.h"
#include "transformer/main_window.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QXYSeries>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using common::MessageButtons;
using common::MessageIcon;
using common::test_support::MessageRecorder;

namespace {

// Message texts break their lines with CR LF, so expected texts are built with it.
const QString crlf = QStringLiteral("\r\n");

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the C locale a dot is the decimal separator; the "0,5" row later relies on a comma
        // not being read as one.
        QLocale::setDefault(QLocale::c());
        m_window.show();
        // An active window receives focus changes and keyboard shortcuts, which the key and Tab
        // tests depend on.
        QApplication::setActiveWindow(&m_window);
    }

    QLineEdit* text(int number) const
    {
        return common::test_support::find_control<QLineEdit>(m_window, QStringLiteral("Text%1").arg(number));
    }
    QString shown(int number) const { return text(number)->text(); }
    QComboBox* combo1() const { return m_window.findChild<QComboBox*>("Combo1"); }
    QLabel* label(const char* name) const { return m_window.findChild<QLabel*>(name); }
    QPushButton* button(const char* name) const { return m_window.findChild<QPushButton*>(name); }
    QAction* item(const char* name) const { return m_window.findChild<QAction*>(name); }
    // Red means the field's base colour is exactly pure red; any other highlight does not count.
    bool red(int number) const { return text(number)->palette().color(QPalette::Base) == QColor(255, 0, 0); }

    // Clearing first and then typing key by key makes the field react to each keystroke, as it
    // would for a user.
    void type(int number, const QString& value)
    {
        QLineEdit* field = text(number);
        field->clear();
        QTest::keyClicks(field, value);
    }
    void select_mains(const QString& setting)
    {
        // Types into the combo's own line edit, so a setting that matches no entry can be entered.
        combo1()->lineEdit()->clear();
        QTest::keyClicks(combo1()->lineEdit(), setting);
    }
    // Types Text1 to Text9 and the mains text as a user would.
    void enter(const std::array<QString, 9>& inputs, const QString& mains)
    {
        for (int n = 1; n <= 9; ++n)
            type(n, inputs[size_t(n - 1)]);
        select_mains(mains);
    }
    void enter_first_example()
    {
        enter({ "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz");
    }
    void enter_second_example()
    {
        enter({ "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz");
    }
    // Presses Calculate with a real mouse click on Command1.
    void calculate() { QTest::mouseClick(button("Command1"), Qt::LeftButton); }
    void double_click(QWidget* target) { QTest::mouseDClick(target, Qt::LeftButton); }

    transformer::MainWindow m_window;
    MessageRecorder m_messages;
};

} // namespace

// Names, captions, accessible names, tab order and menu items of the start screen.
TEST_F(MainWindowTest, ControlsCarryTheirNamesCaptionsAndOrder)
{
    EXPECT_EQ(m_window.windowTitle(), "Vandra Transformer Calculator");
    const std::pair<const char*, const char*> frames[]
        = { { "Frame1", "Input Parameters" }, { "Frame2", "Output Parameters" },
              { "Frame3", "DC Conditions" }, { "Frame4", "Instructions && Comments" } };
    for (const auto& [name, caption] : frames) {
        auto* frame = m_window.findChild<QGroupBox*>(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->title(), caption);
    }
    const std::pair<int, const char*> fields[]
        = { { 1, "Primary Resistance" }, { 7, "Rated VA" }, { 5, "-3dB Frequency *" },
              { 24, "Equiv. Load Resistance" }, { 10, "Loaded Voltage" }, { 25, "Secondary Current" },
              { 23, "Power (at present load)" }, { 18, "Rectified DC (Approx)" }, { 21, "Duty Cycle" } };
    for (const auto& [number, caption] : fields)
        EXPECT_EQ(text(number)->accessibleName(), caption);
    EXPECT_EQ(combo1()->accessibleName(), "Mains Voltage & Freq.");
    // In a label, "&&" shows a single "&", because a lone "&" would mark a mnemonic; the
    // accessible name holds the plain text.
    EXPECT_EQ(label("Label51")->text(), "Mains Voltage && Freq.");
    EXPECT_EQ(label("Label48")->text(), "Amps Peak");
    EXPECT_EQ(label("Label25")->text(), "% (DC)");
    EXPECT_EQ(button("Command2")->text(), "Clear &All");
    EXPECT_EQ(button("Command2")->accessibleName(), "Clear All");
    EXPECT_TRUE(button("Command1")->isDefault());
    EXPECT_TRUE(label("Label42")->text().startsWith("Instructions and comments will appear here"));
    EXPECT_TRUE(label("Label42")->text().contains("manufacturer.  Note that the input fields marked *"));

    QStringList entries;
    for (int i = 0; i < combo1()->count(); ++i)
        entries << combo1()->itemText(i);
    EXPECT_EQ(entries, QStringList({ "240V 50Hz", "230V 50Hz", "220V 50Hz", "120V 60Hz", "115V 60Hz" }));
    EXPECT_EQ(combo1()->currentText(), "240V 50Hz");
    EXPECT_TRUE(combo1()->isEditable());

    // Tab walks the focusable controls in their order; results are skipped.
    const char* order[] = { "Text1", "Text2", "Text3", "Text4", "Text7", "Text5", "Text6", "Text8", "Text9",
        "Command1", "Command2", "Command3", "Command4", "Text25", "Combo1" };
    text(1)->setFocus();
    for (const char* name : order) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Focus inside the combo lands on its line edit, which is counted as the combo.
        if (focus->parentWidget() == combo1())
            focus = combo1();
        EXPECT_EQ(focus->objectName(), name);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Result fields are read-only and take focus only by click: Tab skips them, but a click still
    // lets the user scroll.
    for (int number : { 10, 13, 18, 21, 24 })
        EXPECT_TRUE(text(number)->isReadOnly() && text(number)->focusPolicy() == Qt::ClickFocus) << number;
    EXPECT_FALSE(text(25)->isReadOnly());

    const std::pair<const char*, const char*> items[] = { { "file_load", "&Load" }, { "file_save", "&Save" },
        { "file_print", "&Print" }, { "file_exit", "E&xit" }, { "help_circuit_equiv", "&Equivalent Circuit" },
        { "help_circuit_test", "&Test Circuits" }, { "help_help", "&Help" }, { "help_about", "&About" } };
    for (const auto& [name, caption] : items) {
        ASSERT_NE(item(name), nullptr) << name;
        EXPECT_EQ(item(name)->text(), caption);
    }
    common::test_support::save_snapshot(m_window, "transformer_form1_start");
}

// Every output field of the first worked example, to two decimals, with no warning and no red
// marks.
TEST_F(MainWindowTest, FirstWorkedExample)
{
    enter_first_example();
    calculate();
    EXPECT_EQ(m_messages.count(), 0u);
    const std::pair<int, const char*> expected[] = { { 6, "10.08" }, { 5, "5" }, { 24, "12.04" },
        { 10, "51.09" }, { 11, "4.24" }, { 12, "3.91" }, { 14, "9.09" }, { 15, "0.32" }, { 16, "16.58" },
        { 17, "13.62" }, { 22, "0.97" }, { 23, "233.45" }, { 25, "10.82" }, { 13, "25.77" }, { 18, "59.98" },
        { 19, "3.01" }, { 20, "1.80" }, { 21, "100.00" } };
    for (const auto& [number, value] : expected)
        EXPECT_EQ(shown(number), value) << "Text" << number;
    for (int number : { 1, 2, 16, 21 })
        EXPECT_FALSE(red(number)) << "Text" << number;
    EXPECT_EQ(label("Label34")->text(), "Rectified DC (Approx)");
    // The busy pointer set during Calculate is removed when it ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    common::test_support::save_snapshot(m_window, "transformer_form1_first_example");
}

TEST_F(MainWindowTest, SecondWorkedExampleWarnsOnceAndResetRestores)
{
    enter_second_example();
    // Return in a field runs Calculate, because Command1 is the default button.
    QTest::keyClick(text(9), Qt::Key_Return);
    // The over-temperature re-run raises both winding resistances by 20%: 20 × 1.2 = 24 and 1.5 ×
    // 1.2 = 1.8.
    EXPECT_EQ(shown(1), "24");
    EXPECT_EQ(shown(2), "1.8");
    const std::pair<int, const char*> expected[] = { { 16, "7.50" }, { 18, "7.54" }, { 19, "1.50" },
        { 13, "77.96" }, { 20, "1.91" }, { 21, "32.06" }, { 6, "16.20" }, { 5, "5" } };
    for (const auto& [number, value] : expected)
        EXPECT_EQ(shown(number), value) << "Text" << number;
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text,
        "The transformer will run very hot at this load." + crlf + crlf
            + "The winding resistance has been increased by 20% and the calculation has been re-run to obtain a more accurate result");
    EXPECT_EQ(m_messages.last().title, "transformer");
    EXPECT_EQ(m_messages.last().buttons, MessageButtons::Ok);
    EXPECT_EQ(m_messages.last().icon, MessageIcon::None);
    for (int number : { 16, 1, 2, 21 })
        EXPECT_TRUE(red(number)) << "Text" << number;
    // The record keeps the primary resistance from before the re-run, 20, for Reset; the re-run
    // has already run, so no overheat state is left pending.
    EXPECT_EQ(m_window.model().saved_primary_ohms, 20);
    EXPECT_EQ(m_window.model().overheat_state, transformer::OverheatState::None);
    common::test_support::save_snapshot(m_window, "transformer_form1_second_example");

    // Reset (Command4) puts back the saved resistances and clears their red marks, but it does not
    // recalculate.
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_EQ(shown(1), "20");
    EXPECT_EQ(shown(2), "1.5");
    for (int number : { 16, 1, 2 })
        EXPECT_FALSE(red(number)) << "Text" << number;
    EXPECT_TRUE(red(21)) << "Reset leaves the duty cycle alone";
    EXPECT_EQ(shown(16), "7.50") << "Reset does not recalculate";
    EXPECT_EQ(m_messages.count(), 1u);
}

// A failing press shows the results of the steps completed before the failure and leaves the other
// fields as they were.
TEST_F(MainWindowTest, FailuresShowTheCompletedStepsOnly)
{
    // The fields each step writes; Text13 is written again at step 8.
    const std::vector<std::vector<int>> step_fields = { {}, {}, {}, { 24 }, { 10, 11, 12, 13, 14, 15, 16 },
        { 17 }, { 22, 23 }, { 25 }, {}, { 18, 19, 20, 21 } };
    const QString data_error
        = "Please make sure that ALL input data fields are completed.  The only two that may be left blank are"
        + crlf + "the -3dB frequency and -3dB load resistance (marked with *)." + crlf + crlf
        + "If these values are omitted, the results will be pessimistic for most toroidal transformers, and optimistic"
        + crlf + "for typical EI type transformers, because of the default values used.";
    const QString cannot_deliver = "The transformer cannot deliver the requested DC load current.";
    struct Row {
        const char* name;
        std::array<QString, 9> inputs;
        QString mains;
        int completed_step;
        QString message_start;
    };
    const Row rows[] = {
        { "all blank", {}, "240V 50Hz", 1, data_error },
        { "load current 0", { "8", "0.5", "55", "50", "", "", "300", "0", "10000" }, "240V 50Hz", 2,
            data_error },
        { "unmatched mains on the first calculation", { "8", "0.5", "55", "50", "", "", "300", "3", "10000" },
            "250V 50Hz", 3, data_error },
        { "capacitor 0", { "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz", 8, data_error },
        { "20 A wanted", { "8", "0.5", "55", "50", "", "", "300", "20", "10000" }, "240V 50Hz", 6,
            cannot_deliver },
        { "loaded voltage below the diode drop", { "8", "0.5", "1", "0.9", "", "", "300", "3", "10000" },
            "240V 50Hz", 6, cannot_deliver },
        { "windings of 100 and 8 ohms leave no DC voltage",
            { "100", "8", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz", 6, cannot_deliver },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh record has no stored mains setting, so an unmatched mains text has nothing to
        // fall back on.
        m_window.model() = transformer::Model {}; // as at start: no mains setting matched yet
        // Escape runs Clear All, so each row starts from empty fields.
        QTest::keyClick(text(1), Qt::Key_Escape);
        enter(row.inputs, row.mains);
        // Every result field is set to "old" so that any write by the failing press can be seen.
        for (int number = 10; number <= 25; ++number)
            text(number)->setText("old");
        m_messages.clear();
        // Runs while the recorded message is open: the busy pointer must already be gone by then.
        m_messages.while_open([](const common::MessageRequest&) {
            EXPECT_EQ(QApplication::overrideCursor(), nullptr)
                << "the normal pointer is back before the message";
        });
        calculate();
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_EQ(m_messages.last().title, "Transformer Calculator Data Error");
        EXPECT_EQ(m_messages.last().icon, MessageIcon::Stop);
        EXPECT_TRUE(m_messages.last().text.startsWith(row.message_start))
            << m_messages.last().text.toStdString();
        for (int step = 1; step < int(step_fields.size()); ++step) {
            for (int number : step_fields[size_t(step)]) {
                // Text13 is held to the rule only for rows that fail before step 4 first writes
                // it.
                if (number != 13 || row.completed_step < 4) {
                    // A field differs from "old" exactly when the step that writes it completed.
                    EXPECT_EQ(shown(number) != "old", step <= row.completed_step) << "Text" << number;
                }
            }
        }
        // Text6 gets its default only once step 2 has completed, so it stays empty only in the row
        // that stops at step 1.
        EXPECT_EQ(shown(6).isEmpty(), row.completed_step < 2) << "the default R3 comes with step 2";
    }
}

// A mains text that matches no entry reuses the last matched setting, and the combo keeps the
// typed text.
TEST_F(MainWindowTest, AnUnmatchedMainsTextReusesTheLastMatch)
{
    enter({ "2", "0.5", "55", "50", "", "", "300", "3", "10000" }, "120V 60Hz");
    calculate();
    ASSERT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(shown(20), "1.50") << "ripple factor 5 at 60 Hz";
    select_mains("110V 60Hz");
    // Text20 is cleared, so the second press has to write the ripple again for the check to mean
    // anything.
    text(20)->clear();
    calculate();
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(shown(20), "1.50");
    EXPECT_EQ(combo1()->currentText(), "110V 60Hz");
    // A typed setting is not added to the list, and typing is not completed to a matching entry.
    EXPECT_EQ(combo1()->count(), 5) << "a typed setting is not added to the list";
    combo1()->setFocus();
    select_mains("120");
    EXPECT_EQ(combo1()->currentText(), "120") << "typing is not completed to an entry";
}

// A double-click on Text18 halves the shown value and switches the caption to "+/-"; a
// double-click on the caption switches back.
TEST_F(MainWindowTest, PlusMinusDisplayHalvesAndDoubles)
{
    enter_first_example();
    calculate();
    ASSERT_EQ(shown(18), "59.98");
    const double dc_volts = m_window.model().dc_volts;
    double_click(text(18));
    EXPECT_EQ(label("Label34")->text(), "Rectified DC Volts (+/-)");
    EXPECT_EQ(text(18)->accessibleName(), "Rectified DC Volts (+/-)") << "the field is named by its caption";
    EXPECT_EQ(shown(18), "29.99");
    // Only the display is halved; the record keeps the full DC volts.
    EXPECT_EQ(m_window.model().dc_volts, dc_volts) << "only the display is halved";
    double_click(label("Label34"));
    EXPECT_EQ(label("Label34")->text(), "Rectified DC (Approx)");
    EXPECT_EQ(text(18)->accessibleName(), "Rectified DC (Approx)");
    EXPECT_EQ(shown(18), "59.98");

    text(18)->setText("45.67");
    double_click(text(18));
    // The halving works from the field's current text: 45.67 / 2 = 22.835, shown in full rather
    // than rounded to two decimals.
    EXPECT_EQ(shown(18), "22.835");
    calculate();
    EXPECT_EQ(label("Label34")->text(), "Rectified DC (Approx)") << "Calculate restores the caption";
    EXPECT_EQ(text(18)->accessibleName(), "Rectified DC (Approx)");
    EXPECT_EQ(shown(18), "59.98");

    text(18)->clear();
    double_click(text(18));
    EXPECT_EQ(label("Label34")->text(), "Rectified DC Volts (+/-)");
    // An empty field reads as 0, so halving it shows "0".
    EXPECT_EQ(shown(18), "0");

    // Doubling past the largest double would show no number: nothing changes.
    text(18)->setText("1E+308");
    double_click(text(18));
    EXPECT_EQ(label("Label34")->text(), "Rectified DC Volts (+/-)");
    EXPECT_EQ(shown(18), "1E+308");
}

TEST_F(MainWindowTest, ClearAllKeepsTheMainsAndTheDutyColour)
{
    enter_second_example();
    calculate();
    ASSERT_TRUE(red(21));
    m_window.set_title_suffix("big.tra");
    EXPECT_EQ(m_window.windowTitle(), "Vandra Transformer Calculator - big.tra");
    label("Label42")->setText("something else");
    double_click(text(18));
    // A pending re-run is planted so that the test can show Clear All drops it.
    m_window.model().overheat_state = transformer::OverheatState::RerunDue;

    // Escape in any field runs Clear All; it empties all 25 fields but keeps the mains text, the
    // duty cycle's red mark and the saved resistances.
    QTest::keyClick(text(3), Qt::Key_Escape);
    for (int number = 1; number <= 25; ++number)
        EXPECT_TRUE(shown(number).isEmpty()) << "Text" << number;
    for (int number : { 1, 2, 16 })
        EXPECT_FALSE(red(number)) << "Text" << number;
    EXPECT_TRUE(red(21));
    EXPECT_EQ(combo1()->currentText(), "230V 50Hz");
    EXPECT_EQ(m_window.model().overheat_state, transformer::OverheatState::None);
    EXPECT_EQ(m_window.model().saved_primary_ohms, 20) << "the saved resistances stay";
    EXPECT_EQ(label("Label34")->text(), "Rectified DC (Approx)");
    EXPECT_EQ(label("Label42")->text(), transformer::MainWindow::default_instructions());
    EXPECT_EQ(m_window.windowTitle(), "Vandra Transformer Calculator");
}

TEST_F(MainWindowTest, OverTemperatureColoursAndReset)
{
    // With nothing saved, Reset has no resistances to put back and leaves Text1 and Text2 empty.
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_TRUE(shown(1).isEmpty() && shown(2).isEmpty()) << "nothing saved yet";

    enter_second_example();
    calculate();
    ASSERT_TRUE(red(1) && red(2) && red(16));
    // A load that no longer overheats the windings: only the loss goes back.
    type(8, "0.1");
    calculate();
    EXPECT_EQ(m_messages.count(), 1u);
    EXPECT_FALSE(red(16));
    EXPECT_TRUE(red(1) && red(2));
    EXPECT_EQ(shown(1), "24");
}

TEST_F(MainWindowTest, LeavingFieldsRefreshesTheirDependents)
{
    // Leaving Text8 before any full-load voltage is stored gives 0.00.
    type(8, "3");
    text(8)->setFocus();
    QTest::keyClick(text(8), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text(9));
    EXPECT_EQ(shown(24), "0.00");

    // Leaving Text7 with Text3 blank leaves Text6; with both set it replaces it.
    type(6, "12");
    type(7, "300");
    text(7)->setFocus();
    QTest::keyClick(text(7), Qt::Key_Tab);
    EXPECT_EQ(shown(6), "12");
    type(3, "55");
    text(7)->setFocus();
    QTest::keyClick(text(7), Qt::Key_Tab);
    EXPECT_EQ(shown(6), "10.08");
    // Leaving Text7 with Text3 set stores and shows Text3² / Text7: 55 / (300 / 55) = 3025 / 300 ≈
    // 10.08.
    EXPECT_EQ(m_window.model().corner_load_ohms, 55 / (300.0 / 55));
    // A recommendation that is no finite number is not shown: Text6 keeps its text.
    type(3, "1e200");
    type(7, "1e-200");
    text(7)->setFocus();
    QTest::keyClick(text(7), Qt::Key_Tab);
    EXPECT_EQ(shown(6), "10.08");
    EXPECT_EQ(m_window.model().corner_load_ohms, 55 / (300.0 / 55));

    // Text4 stores the full-load voltage that Text8 then uses; Text4 is not read again.
    type(4, "50");
    text(4)->setFocus();
    QTest::keyClick(text(4), Qt::Key_Tab);
    type(4, "99");
    text(8)->setFocus();
    QTest::keyClick(text(8), Qt::Key_Tab);
    EXPECT_EQ(shown(24), "12.04");

    // A current of 0 has no equivalent load: the field is emptied, not left stale.
    type(8, "");
    text(8)->setFocus();
    QTest::keyClick(text(8), Qt::Key_Tab);
    EXPECT_TRUE(shown(24).isEmpty());
    EXPECT_EQ(m_messages.count(), 0u);

    // The data-file loader refreshes Text24 through the same handlers.
    text(4)->setText("50");
    text(8)->setText("3");
    m_window.rated_volts_left();
    EXPECT_TRUE(m_window.load_current_left());
    EXPECT_EQ(shown(24), "12.04");
}

// A value too long for its field shows its leading digits, and a click into
// the read-only field lets the user move through the rest.
TEST_F(MainWindowTest, ALongValueShowsItsStartAndCanBeScrolled)
{
    // A very large result must show its leading digits, with the cursor at 0.
    type(4, "5e6");
    text(4)->setFocus();
    QTest::keyClick(text(4), Qt::Key_Tab);
    type(8, "0.0000001");
    text(8)->setFocus();
    QTest::keyClick(text(8), Qt::Key_Tab);
    EXPECT_EQ(shown(24), "36111111111111.11");
    EXPECT_EQ(text(24)->cursorPosition(), 0);

    enter_first_example();
    type(9, "0.000001");
    calculate();
    // With a tiny capacitor the ripple comes out larger than the DC volts and is clamped to them.
    ASSERT_EQ(shown(20), "59.98"); // the ripple, clamped to the DC volts
    for (int number : { 6, 10, 18, 20, 24 })
        EXPECT_EQ(text(number)->cursorPosition(), 0) << "Text" << number;

    // A click gives the read-only field focus, and End moves to the rest of its text without
    // changing it.
    QTest::mouseClick(text(24), Qt::LeftButton);
    EXPECT_TRUE(text(24)->hasFocus());
    QTest::keyClick(text(24), Qt::Key_End);
    EXPECT_EQ(text(24)->cursorPosition(), shown(24).size());
    EXPECT_EQ(shown(24), "12.04");
}

TEST_F(MainWindowTest, KeysAndButtons)
{
    enter_first_example();
    // Return in the mains box runs Calculate and adds nothing to the list.
    QTest::keyClick(combo1()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(shown(18), "59.98") << "Enter in the mains box runs Calculate";
    EXPECT_EQ(combo1()->count(), 5);

    // Enter on a focused button presses that button.
    button("Command2")->setFocus();
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    EXPECT_TRUE(shown(18).isEmpty());

    // Print goes to the default printer, or says there is none.
    item("file_print")->trigger();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.contains("printer"));
    }

    EXPECT_TRUE(item("file_exit")->isEnabled());
    item("file_exit")->trigger();
    EXPECT_FALSE(m_window.isVisible()) << "Exit closes every window";
}

TEST_F(MainWindowTest, MenusBetweenFileAndHelpAndTheStandardShortcuts)
{
    QStringList menus;
    for (QAction* menu : m_window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, QStringList({ "&File", "&Edit", "&View", "&Help" }));
    struct Row {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Row rows[] = {
        { "file_load", "&Load", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "file_save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "file_save_pdf", "Save &as PDF...", QKeySequence() },
        { "file_print", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P) },
        { "file_exit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "edit_copy_results", "&Copy Results", QKeySequence() },
        { "view_load_curve", "&Load Curve...", QKeySequence() },
    };
    for (const Row& row : rows) {
        ASSERT_NE(item(row.name), nullptr) << row.name;
        EXPECT_EQ(item(row.name)->text(), row.caption);
        EXPECT_EQ(item(row.name)->shortcut(), row.shortcut) << row.name;
    }

    // A shortcut reaches its item from a field.
    QSignalSpy print(item("file_print"), &QAction::triggered);
    text(1)->setFocus();
    QTest::keyClick(text(1), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(print.count(), 1);
}

// Copy Results writes tab-separated rows of caption, value and unit under the frame headings, in
// screen order.
TEST_F(MainWindowTest, CopyResultsPutsEveryRowOnTheClipboard)
{
    enter_first_example();
    calculate();
    item("edit_copy_results")->trigger();
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "Vandra Transformer Calculator");
    const QString expected[] = {
        "Input Parameters",
        "Primary Resistance\t8\tOhms",
        "Rated VA\t300\t",
        "-3dB Frequency *\t5\tkHz",
        "-3dB Load Resistance *\t10.08\tOhms",
        "Equiv. Load Resistance\t12.04\tOhms",
        "Mains Voltage & Freq.\t240V 50Hz\t",
        "Output Parameters",
        "Loaded Voltage\t51.09\tVolts RMS",
        "Regulation Factor\t25.77\t% (DC)",
        "Secondary Current\t10.82\tAmps Peak",
        "DC Conditions",
        "Rectified DC (Approx)\t59.98\tPeak Volts",
        "Duty Cycle\t100.00\t%",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // Every field of the window has its row, in the order of the screen.
    EXPECT_EQ(lines.filter(QStringLiteral("\t")).size(), 26); // Text1 to Text25 and the mains
    // Rated VA (Text7) comes before the -3dB frequency (Text5), the same order as the focus order.
    EXPECT_LT(lines.indexOf("Rated VA\t300\t"), lines.indexOf("-3dB Frequency *\t5\tkHz"));

    // The +/- state is copied as shown.
    double_click(text(18));
    item("edit_copy_results")->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Rectified DC Volts (+/-)\t29.99\tPeak Volts"));
}

TEST_F(MainWindowTest, SaveAsPdfWritesTheReportOrSaysItCannot)
{
    QTemporaryDir dir;
    enter_first_example();
    calculate();
    const QString path = dir.filePath("example.pdf");
    // A successful save writes a file starting with the PDF header and reports the path in a
    // message.
    EXPECT_TRUE(m_window.save_pdf(path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "The report was saved as " + path + ".");
    m_messages.clear();

    // Each failure names the system's reason after the fixed text.
    const QString nowhere = dir.filePath("no such folder/example.pdf");
    EXPECT_FALSE(m_window.save_pdf(nowhere));
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text,
        QStringLiteral("The report could not be saved as %1 (%2).").arg(nowhere, std::strerror(ENOENT)));

    // pdf has already read its first 4 bytes, so readAll returns the rest; "%PDF" + before is
    // therefore the whole old file.
    const QByteArray before = pdf.readAll();
    bool saved = true;
    {
        // FileSizeLimit caps how large a file may grow while it is in scope, so writing the report
        // fails partway.
        common::test_support::FileSizeLimit full(100);
        saved = m_window.save_pdf(path);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_messages.count(), 2u);
    EXPECT_EQ(m_messages.last().text,
        QStringLiteral("The report could not be saved as %1 (%2).")
            .arg(path, QString::fromStdString(common::test_support::FileSizeLimit::reason())));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The failed save must leave the existing PDF byte for byte as it was.
    EXPECT_TRUE(again.readAll() == "%PDF" + before) << "the old PDF stays whole";
}

// A save killed between naming its hidden file and renaming it leaves a
// full-size file behind; the program clears it when it starts in the folder
// its data files go to, leaving other names, links and held files alone.
TEST(MainWindowStart, ClearsStaleSaveFilesInTheFolderItStartsIn)
{
    common::test_support::TemporaryFolder folder;
    // A full-size file with the save prefix and no lock: the only one that should be removed.
    folder.write(".vandra-save-Ab12Cd", std::string(4096, 'x'));
    folder.write(".vandra-save-held01", "a save in progress");
    folder.write("kept.tra", "kept");
    std::filesystem::create_symlink(folder.file("kept.tra"), folder.file(".vandra-save-link01"));
    const int held = ::open(folder.file(".vandra-save-held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An exclusive flock marks a save still in progress, so this file must survive.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const QString previous = QDir::currentPath();
    // The cleanup looks in the current folder, so the test moves into the temporary folder before
    // building the window.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path())));
    {
        MessageRecorder messages;
        // Building the window runs the cleanup; the recorder captures any message raised
        // meanwhile.
        transformer::MainWindow window;
    }
    QDir::setCurrent(previous);
    ::close(held);
    // Only the stale file is gone; the held file, the symlink and the data file remain, and the
    // link's target is unchanged.
    EXPECT_EQ(folder.names(),
        (std::vector<std::string> { ".vandra-save-held01", ".vandra-save-link01", "kept.tra" }));
    EXPECT_EQ(folder.read("kept.tra"), "kept");
}

// File, Save as PDF adds ".pdf" before it asks whether to replace a file:
// "notes" typed into the dialog asks about notes.pdf, and No keeps it.
TEST_F(MainWindowTest, SaveAsPdfAsksBeforeReplacingTheFileTheSuffixNames)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("notes.pdf");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    const QString started_in = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Every question the window asks is answered with No.
    m_messages.answer(common::MessageResult::No);
    {
        // "notes", No to the question, then the dialog again, cancelled.
        common::test_support::SaveDialogAnswers dialogs({ "notes", "" });
        item("file_save_pdf")->trigger();
        // The question about the existing file comes from the window, which has already added
        // ".pdf", not from the dialog itself.
        EXPECT_EQ(dialogs.dialogs_shown(), 2);
        EXPECT_TRUE(dialogs.own_questions().isEmpty());
    }
    QDir::setCurrent(started_in);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "notes.pdf already exists.\nDo you want to replace it?");
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::YesNo);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
}

// A field whose text is not wholly a number shows a mark action and a tooltip that says what was
// read and what was ignored.
TEST_F(MainWindowTest, AFieldNotWhollyANumberIsMarkedWithWhatWasRead)
{
    struct Row {
        int field;
        const char* typed;
        const char* tooltip; // empty: no mark
    };
    const Row rows[] = {
        { 9, "0,5",
            "Read as 0: \",5\" after the number is ignored. Use \".\" for decimals and no thousands separator." },
        { 8, "12abc", "Read as 12: \"abc\" after the number is ignored." },
        { 1, "x", "Read as 0: the text does not begin with a number." },
        { 9, "0.5", "" },
        { 5, "", "" },
        { 3, " 55 ", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        type(row.field, row.typed);
        // The mark is an action named TextN_reading, placed inside the field.
        auto* mark = text(row.field)->findChild<QAction*>(QStringLiteral("Text%1_reading").arg(row.field));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), QString(row.tooltip) != "");
        EXPECT_EQ(text(row.field)->toolTip(), row.tooltip);
        EXPECT_EQ(mark->toolTip(), row.tooltip);
    }
    // A loaded or program-written value is always wholly a number, and the
    // lenient reading itself is unchanged.
    enter({ "8", "0.5", "55", "50", "", "", "300", "3", "10000abc" }, "240V 50Hz");
    // The lenient reading still takes 10000 from "10000abc", so the results match the first
    // example, and a field the program writes carries no tooltip.
    EXPECT_FALSE(text(9)->toolTip().isEmpty());
    calculate();
    EXPECT_EQ(shown(18), "59.98");
    EXPECT_TRUE(text(6)->toolTip().isEmpty()) << "the default R3";
    common::test_support::save_snapshot(m_window, "transformer_form1_marked_field");
}

// After a failed press, focus moves to the field to fill, and its whole text is selected so typing
// replaces it.
TEST_F(MainWindowTest, AFailedCalculationFocusesAndSelectsTheFieldToFill)
{
    struct Row {
        const char* name;
        std::array<QString, 9> inputs;
        QString mains;
        const char* focused;
    };
    const Row rows[] = {
        { "all blank", {}, "240V 50Hz", "Text1" },
        { "no-load volts blank", { "8", "0.5", "", "50", "", "", "300", "3", "10000" }, "240V 50Hz",
            "Text3" },
        { "capacitor 0", { "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz", "Text9" },
        { "load current 0", { "8", "0.5", "55", "50", "", "", "300", "0", "10000" }, "240V 50Hz", "Text8" },
        { "unmatched mains", { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "250V 50Hz", "Combo1" },
        { "more than the winding delivers", { "8", "0.5", "55", "50", "", "", "300", "20", "10000" },
            "240V 50Hz", "Text8" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_window.model() = transformer::Model {};
        enter(row.inputs, row.mains);
        // Focus starts on the button, so any move afterwards comes from the failure handling.
        button("Command1")->setFocus();
        m_messages.clear();
        calculate();
        ASSERT_EQ(m_messages.count(), 1u);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (focus->parentWidget() == combo1())
            focus = combo1();
        EXPECT_EQ(focus->objectName(), row.focused);
        // For the combo, the selection is checked in its line edit.
        auto* line = focus == combo1() ? combo1()->lineEdit() : qobject_cast<QLineEdit*>(focus);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->selectedText(), line->text()) << "the whole text is selected";
    }
}

TEST_F(MainWindowTest, TheLoadCurveFollowsEachCalculate)
{
    // The curve window is a top-level window of its own, not a child.
    auto find_curve_window = [] {
        // The curve window has no parent, so it is searched for among all visible top-level
        // widgets.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* curve = dynamic_cast<transformer::LoadCurveWindow*>(window);
                curve && curve->isVisible())
                return curve;
        return static_cast<transformer::LoadCurveWindow*>(nullptr);
    };
    item("view_load_curve")->trigger();
    auto* curve_window = find_curve_window();
    ASSERT_NE(curve_window, nullptr);
    EXPECT_EQ(curve_window->objectName(), "load_curve");
    EXPECT_EQ(curve_window->parent(), nullptr);
    EXPECT_EQ(curve_window->windowType(), Qt::Window) << "a normal window, not a dialog";
    ASSERT_NE(curve_window->windowHandle(), nullptr);
    EXPECT_EQ(curve_window->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(curve_window->windowTitle(), "Load Curve");
    EXPECT_EQ(curve_window->note(), "Press Calculate in the main window to draw the load curve.");

    auto mark_at = [&] {
        auto* view = curve_window->findChild<QChartView*>("ChartView1");
        for (QAbstractSeries* series : view->chart()->series())
            if (series->name() == "Load Current in the Fields") {
                auto* line = static_cast<QXYSeries*>(series);
                // -1 means no mark is drawn, which is told apart from a real current.
                return line->count() == 2 ? line->at(0).x() : -1.0;
            }
        return -1.0;
    };
    enter_first_example();
    calculate();
    // Calculate starts the curve work at once, and the result arrives on the GUI thread later.
    EXPECT_TRUE(curve_window->calculating());
    EXPECT_EQ(curve_window->note(), "Calculating the load curve...");
    ASSERT_EVENTUALLY_WITHIN(!curve_window->calculating(), 60000);
    EXPECT_EQ(mark_at(), 3);
    EXPECT_TRUE(curve_window->note().contains("At the marked 3.00 Amps: 59.98 Peak Volts"))
        << curve_window->note().toStdString();

    // The over-temperature re-run raises the fields; the curve is that of the
    // transformer as Calculate found it, so its mark shows what the fields show.
    enter_second_example();
    calculate();
    ASSERT_EVENTUALLY_WITHIN(!curve_window->calculating(), 60000);
    EXPECT_EQ(mark_at(), 1.5);
    EXPECT_TRUE(curve_window->note().contains(
        "At the marked 1.50 Amps: 7.54 Peak Volts, ripple 1.91 Volts P-P, duty cycle 32.06 %."))
        << curve_window->note().toStdString();

    // Fields that no longer make a circuit leave no stale curve behind.
    type(9, "0");
    calculate();
    ASSERT_EVENTUALLY_WITHIN(!curve_window->calculating(), 60000);
    EXPECT_EQ(mark_at(), -1.0);
    EXPECT_EQ(curve_window->note(),
        "The load curve cannot be drawn: the calculation cannot be completed with the data in the main window.");

    // Open once: the menu brings the same window to the front with the last curve.
    item("view_load_curve")->trigger();
    EXPECT_EQ(curve_window, find_curve_window());
    EXPECT_FALSE(curve_window->calculating()) << "bringing it to the front works nothing out again";
    curve_window->close();
    // Processes any deferred deletion from the close before the search.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find_curve_window(), nullptr);
    enter_first_example();
    calculate();
    // A window opened after a Calculate draws that Calculate's curve.
    item("view_load_curve")->trigger();
    curve_window = find_curve_window();
    ASSERT_NE(curve_window, nullptr);
    ASSERT_EVENTUALLY_WITHIN(!curve_window->calculating(), 60000);
    EXPECT_EQ(mark_at(), 3) << "a reopened window draws the last Calculate";

    // Clear All leaves nothing to draw.
    button("Command2")->click();
    EXPECT_FALSE(curve_window->calculating());
    EXPECT_EQ(mark_at(), -1.0);
    EXPECT_EQ(curve_window->note(), "Press Calculate in the main window to draw the load curve.");

    // Closing the main window closes the curve too.
    m_window.close();
    EXPECT_FALSE(curve_window->isVisible());
}

// Edit > Undo takes back each change the program wrote into the fields, one
// step at a time, with the red marks and the Rectified DC caption; Redo
// makes it again.
TEST_F(MainWindowTest, UndoAndRedoTakeBackWhatTheProgramWrote)
{
    // Undo and Redo are the first two items of the Edit menu, and Undo's caption names the step it
    // would take back.
    QMenu* edit = m_window.findChild<QMenu*>("edit");
    ASSERT_NE(edit, nullptr);
    ASSERT_GE(edit->actions().size(), 3);
    EXPECT_EQ(edit->actions()[0], item("edit_undo"));
    EXPECT_EQ(edit->actions()[1], item("edit_redo"));
    EXPECT_FALSE(item("edit_undo")->isEnabled()) << "nothing to undo at start";
    auto undo = [&] { item("edit_undo")->trigger(); };
    auto redo = [&] { item("edit_redo")->trigger(); };

    enter_first_example();
    calculate();
    ASSERT_EQ(shown(18), "59.98");
    EXPECT_EQ(item("edit_undo")->text(), "&Undo Calculate");
    undo();
    // Undo empties what Calculate wrote but leaves what the user typed.
    for (int number : { 5, 6, 10, 13, 17, 18, 21, 24, 25 })
        EXPECT_TRUE(shown(number).isEmpty()) << "Text" << number;
    EXPECT_EQ(shown(9), "10000") << "the inputs stay as typed";
    redo();
    EXPECT_EQ(shown(18), "59.98");
    EXPECT_EQ(shown(6), "10.08");
    EXPECT_EQ(shown(5), "5");

    // The over-temperature re-run: the raised resistances and the red marks go back together.
    enter_second_example();
    calculate();
    ASSERT_TRUE(red(1) && red(16) && red(21));
    // Undoing the re-run brings back the typed resistances, the first example's results and no red
    // marks, all in one step.
    undo();
    EXPECT_EQ(shown(1), "20");
    EXPECT_EQ(shown(2), "1.5");
    EXPECT_EQ(shown(18), "59.98") << "the first example's results are back";
    for (int number : { 1, 2, 16, 21 })
        EXPECT_FALSE(red(number)) << "Text" << number;
    redo();
    EXPECT_EQ(shown(1), "24");
    for (int number : { 1, 2, 16, 21 })
        EXPECT_TRUE(red(number)) << "Text" << number;

    // Reset, the halved display and Clear All are steps of their own.
    button("Command4")->click();
    ASSERT_EQ(shown(1), "20");
    undo();
    EXPECT_EQ(shown(1), "24");
    EXPECT_TRUE(red(1));
    double_click(text(18));
    // 7.54 / 2 = 3.77; undoing the halving also restores the caption and the accessible name.
    ASSERT_EQ(shown(18), "3.77");
    undo();
    EXPECT_EQ(shown(18), "7.54");
    EXPECT_EQ(label("Label34")->text(), "Rectified DC (Approx)");
    EXPECT_EQ(text(18)->accessibleName(), "Rectified DC (Approx)");
    QTest::keyClick(text(3), Qt::Key_Escape);
    ASSERT_TRUE(shown(3).isEmpty());
    EXPECT_EQ(item("edit_undo")->text(), "&Undo Clear All");
    // Undoing Clear All brings back both the inputs and the results with their red marks.
    undo();
    EXPECT_EQ(shown(3), "18");
    EXPECT_EQ(shown(16), "7.50");
    EXPECT_TRUE(red(16));

    // File > New also puts back the mains setting it replaced.
    ASSERT_EQ(combo1()->currentText(), "230V 50Hz");
    // File > New sets the mains to "240V 50Hz", and undoing it restores the setting it replaced.
    item("file_new")->trigger();
    ASSERT_EQ(combo1()->currentText(), "240V 50Hz");
    undo();
    EXPECT_EQ(combo1()->currentText(), "230V 50Hz");
    EXPECT_EQ(shown(4), "15");
    EXPECT_EQ(m_messages.count(), 1u) << "only the over-temperature warning";
}

// What the user typed after a step stays when the step is undone or redone,
// in a field and in the mains box.
TEST_F(MainWindowTest, UndoKeepsWhatTheUserTypedSince)
{
    // New clears Text2 and resets the mains. Text1 and the mains are then typed over, and undo and
    // redo change only what the user has not touched since.
    enter_second_example();
    item("file_new")->trigger();
    ASSERT_EQ(combo1()->currentText(), "240V 50Hz");
    type(1, "7");
    select_mains("120V 60Hz");
    item("edit_undo")->trigger();
    EXPECT_EQ(shown(1), "7");
    EXPECT_EQ(shown(2), "1.5");
    EXPECT_EQ(combo1()->currentText(), "120V 60Hz");
    item("edit_redo")->trigger();
    EXPECT_EQ(shown(1), "7");
    EXPECT_TRUE(shown(2).isEmpty());
    EXPECT_EQ(combo1()->currentText(), "120V 60Hz");
}

// A loaded file is one step, and leaving a field that fills another is one;
// the record follows the fields put back, as it follows a loaded file.
TEST_F(MainWindowTest, ALoadAndAFilledFieldAreStepsToo)
{
    common::test_support::TemporaryFolder folder;
    // The file holds a name line, the nine field texts in order and the mains text, separated by
    // CR LF.
    folder.write(
        "first.tra", "first.tra\r\n8\r\n0.5\r\n55\r\n50\r\n\r\n\r\n300\r\n3\r\n10000\r\n120V 60Hz\r\n");
    ASSERT_TRUE(m_window.open_data_file(QString::fromStdString(folder.file("first.tra"))));
    ASSERT_EQ(shown(24), "12.04");
    EXPECT_EQ(item("edit_undo")->text(), "&Undo Load first.tra");
    item("edit_undo")->trigger();
    // Undoing the load empties the loaded fields and puts the mains back, and the record follows
    // the fields.
    for (int number : { 1, 4, 8, 9, 24 })
        EXPECT_TRUE(shown(number).isEmpty()) << "Text" << number;
    EXPECT_EQ(combo1()->currentText(), "240V 50Hz");
    // No rated voltage is in the fields any more: the load current alone gives 0.
    type(8, "3");
    text(8)->setFocus();
    QTest::keyClick(text(8), Qt::Key_Tab);
    // The record has lost the loaded rated voltage, so the current alone gives 0.00.
    EXPECT_EQ(shown(24), "0.00");
    item("edit_undo")->trigger();
    // Filling Text24 on leaving Text8 is its own step; undoing it keeps the typed current.
    EXPECT_TRUE(shown(24).isEmpty()) << "leaving Text8 filled Text24: a step";
    EXPECT_EQ(shown(8), "3");
    item("edit_redo")->trigger();
    EXPECT_EQ(shown(24), "0.00");
    EXPECT_EQ(m_messages.count(), 0u);
}

// Ctrl+Z and Ctrl+Y reach Undo and Redo from any control; in a field with
// typing of its own, Ctrl+Z first undoes that typing.
TEST_F(MainWindowTest, UndoAndRedoKeys)
{
    enter_first_example();
    calculate();
    ASSERT_EQ(shown(18), "59.98");
    button("Command1")->setFocus();
    // Ctrl+Z on a button reaches Undo; Ctrl+Y then redoes, and Ctrl+Shift+Z finds nothing left to
    // redo.
    QTest::keyClick(button("Command1"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(shown(18).isEmpty());
    QTest::keyClick(button("Command1"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shown(18), "59.98");
    QTest::keyClick(button("Command1"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(18), "59.98") << "nothing left to redo";

    text(9)->setFocus();
    QTest::keyClick(text(9), Qt::Key_End);
    QTest::keyClick(text(9), Qt::Key_0);
    ASSERT_EQ(shown(9), "100000");
    // In a line edit with typing of its own, Ctrl+Z first undoes that typing, and the
    // calculation's step stays.
    QTest::keyClick(text(9), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(shown(9), "100000") << "the field's own typing first";
    EXPECT_EQ(shown(18), "59.98") << "the calculation stays";
}
