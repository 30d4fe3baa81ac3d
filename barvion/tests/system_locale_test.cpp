// barvion in the locale a desktop session selects before it starts: both
// calculations read back the texts they write. Runs in each test locale.
#include "barvion/bar_graph.h"
#include "barvion/main_window.h"
#include "common/testing/message_recorder.h"
#include "common/testing/recording_starter.h"
#include "common/testing/test_locales.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::test_support;

namespace {

// The text with "." in place of the separator, and back.
std::string with_point(const QString& text, const char* separator)
{
    return QString(text).replace(separator, ".").toStdString();
}
QString with_separator(const std::string& text, const char* separator)
{
    return QString::fromStdString(text).replace(".", separator);
}

} // namespace

TEST(SystemLocale, BothCalculationsReadBackWhatTheyWrite)
{
    const TestLocale* locale = selected_test_locale();
    ASSERT_NE(locale, nullptr);
    const char* separator = locale->qt_separator;
    RecordingStarter starter;
    MessageRecorder messages;
    barvion::MainWindow window(starter);
    window.show();
    auto field
        = [&](int number) { return window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number)); };
    auto fields = [&] {
        return barvion::BarFields { with_point(field(1)->text(), separator),
            with_point(field(2)->text(), separator), with_point(field(3)->text(), separator),
            with_point(field(4)->text(), separator) };
    };
    auto expect_shown = [&](const barvion::BarFields& expected) {
        EXPECT_EQ(field(1)->text(), with_separator(expected.text1, separator));
        EXPECT_EQ(field(2)->text(), with_separator(expected.text2, separator));
        EXPECT_EQ(field(3)->text(), with_separator(expected.text3, separator));
        EXPECT_EQ(field(4)->text(), with_separator(expected.text4, separator));
    };

    // The same calculations through the engine with "." as the separator say
    // what the window must show, with the locale's separator.
    field(1)->setText(QString("4") + separator + "5");
    field(2)->setText("10");
    barvion::BarFields ideal = fields();
    ASSERT_TRUE(barvion::calc_ideal(ideal).ok());
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0u) << "Calculate Ideal reads the locale's numbers";
    expect_shown(ideal);
    EXPECT_TRUE(field(3)->text().contains(separator)) << field(3)->text().toStdString();

    barvion::BarFields actual = fields();
    ASSERT_TRUE(barvion::calc_actual(actual).ok());
    QTest::mouseClick(window.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0u) << "the results of Calculate Ideal read back";
    expect_shown(actual);
}
