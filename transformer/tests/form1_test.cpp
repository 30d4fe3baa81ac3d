#include "form1.h"
#include "message_recorder.h"
#include "snapshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using common::MessageIcon;
using common::test_support::MessageRecorder;

namespace {

class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QLineEdit* text(int number) const
    {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
        EXPECT_NE(field, nullptr) << "Text" << number;
        return field;
    }
    QString shown(int number) const { return text(number)->text(); }
    QComboBox* combo1() const { return window.findChild<QComboBox*>("Combo1"); }
    QLabel* label(const char* name) const { return window.findChild<QLabel*>(name); }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(name); }
    QAction* item(const char* name) const { return window.findChild<QAction*>(name); }
    bool red(int number) const { return text(number)->palette().color(QPalette::Base) == QColor(255, 0, 0); }

    void type(int number, const QString& value)
    {
        QLineEdit* field = text(number);
        field->clear();
        QTest::keyClicks(field, value);
    }
    void select_mains(const QString& setting)
    {
        combo1()->setCurrentText(QString());
        QTest::keyClicks(combo1()->lineEdit(), setting);
    }

    Form1 window;
    MessageRecorder messages;
};

} // namespace

TEST_F(Form1Test, ControlsCarryTheirNamesCaptionsAndOrder)
{
    EXPECT_EQ(window.windowTitle(), "Vandra Transformer Calculator");
    const std::pair<const char*, const char*> frames[] = { { "Frame1", "Input Parameters" },
        { "Frame2", "Output Parameters" }, { "Frame3", "DC Conditions" }, { "Frame4", "Instructions && Comments" } };
    for (const auto& [name, caption] : frames) {
        auto* frame = window.findChild<QGroupBox*>(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->title(), caption);
    }
    const std::pair<int, const char*> fields[] = { { 1, "Primary Resistance" }, { 7, "Rated VA" },
        { 5, "-3dB Frequency *" }, { 24, "Equiv. Load Resistance" }, { 10, "Loaded Voltage" },
        { 25, "Secondary Current" }, { 23, "Power (at present load)" }, { 18, "Rectified DC (Approx)" },
        { 21, "Duty Cycle" } };
    for (const auto& [number, caption] : fields)
        EXPECT_EQ(text(number)->accessibleName(), caption);
    EXPECT_EQ(combo1()->accessibleName(), "Mains Voltage & Freq.");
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
        if (focus->parentWidget() == combo1())
            focus = combo1();
        EXPECT_EQ(focus->objectName(), name);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (int number : { 10, 13, 18, 21, 24 })
        EXPECT_TRUE(text(number)->isReadOnly() && text(number)->focusPolicy() == Qt::NoFocus) << number;
    EXPECT_FALSE(text(25)->isReadOnly());

    const std::pair<const char*, const char*> items[] = { { "file_load", "&Load" }, { "file_save", "&Save" },
        { "file_print", "&Print" }, { "file_exit", "E&xit" }, { "help_circuit_equiv", "&Equivalent Circuit" },
        { "help_circuit_test", "&Test Circuits" }, { "help_help", "&Help" }, { "help_about", "&About" } };
    for (const auto& [name, caption] : items) {
        ASSERT_NE(item(name), nullptr) << name;
        EXPECT_EQ(item(name)->text(), caption);
    }
    common::test_support::save_snapshot(window, "transformer_form1_start");
}
