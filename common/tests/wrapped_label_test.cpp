#include "common/widgets/wrapped_label.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// The height the label gives for a width is always the one a plain wrapped
// QLabel in the same state gives: a height kept from before a change of the
// text, the font or the smallest width would be a stale one.
TEST(WrappedLabel, AnswersAsAPlainLabelAfterEveryChange)
{
    const QString short_text = QStringLiteral("A few words.");
    const QString long_text = QStringLiteral(
        "A longer text that takes several lines at the narrower widths and fewer lines at the wider ones.");
    common::WrappedLabel label(short_text);
    QLabel plain(short_text);
    plain.setWordWrap(true);
    EXPECT_TRUE(label.wordWrap());
    const int widths[] = { 60, 150, 400 };
    auto expect_same = [&](const char* after) {
        for (int width : widths)
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width))
                << after << ", width " << width;
    };
    expect_same("at first");
    expect_same("asked again");
    for (QLabel* each : { static_cast<QLabel*>(&label), &plain })
        each->setText(long_text);
    expect_same("a new text");
    QFont large = label.font();
    large.setPointSize(large.pointSize() * 2);
    for (QLabel* each : { static_cast<QLabel*>(&label), &plain })
        each->setFont(large);
    expect_same("a larger font");
    for (QLabel* each : { static_cast<QLabel*>(&label), &plain })
        each->setMinimumWidth(200);
    expect_same("a smallest width");
    for (QLabel* each : { static_cast<QLabel*>(&label), &plain })
        each->setContentsMargins(20, 0, 20, 0);
    expect_same("wider margins");
}

} // namespace
