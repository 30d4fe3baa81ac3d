#include "common/command_line.h"
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/pdf_file.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "transformer/load_curve_drawing.h"
#include "transformer/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

using common::test_support::MessageRecorder;
using common::test_support::pdf_images;
using common::test_support::pdf_text;

namespace {

struct Example {
    const char* name;
    std::array<const char*, 9> inputs;
    const char* mains;
};
const Example examples[] = {
    { "first example", { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz" },
    { "second example", { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz" },
};

// A line of the text that starts with these texts in order, apart only by
// spaces; more may follow after a space.
bool has_line(const QString& text, const QStringList& parts)
{
    QStringList escaped;
    for (const QString& part : parts)
        escaped << QRegularExpression::escape(part);
    // The pattern is: start of text or a newline, optional spaces, the escaped parts joined by one
    // or more spaces, then optionally a space and anything up to the end of the line. Escaping
    // matters because captions hold characters such as '&' and '(' and values hold '.'. Because a
    // space or a line end must follow the last part, "51.0" does not match a line showing "51.09".
    const QRegularExpression line(QStringLiteral("(^|\\n) *") + escaped.join(QStringLiteral(" +"))
        + QStringLiteral("( +[^\\n]*)?(\\n|$)"));
    return line.match(text).hasMatch();
}

class ReportTest : public testing::Test {
protected:
    void SetUp() override { m_window.show(); }

    QLineEdit* field(int number) const
    {
        return m_window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }
    void enter(const Example& example)
    {
        for (int n = 1; n <= 9; ++n) {
            // Clearing first and then typing key by key makes each field go through the same key
            // handling a user's typing would.
            field(n)->clear();
            QTest::keyClicks(field(n), QString::fromLatin1(example.inputs[size_t(n - 1)]));
        }
        auto* mains = m_window.findChild<QComboBox*>("Combo1");
        mains->lineEdit()->clear();
        QTest::keyClicks(mains->lineEdit(), QString::fromLatin1(example.mains));
    }
    void calculate() { QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton); }

    // Every field that shows a value has its line: its caption (as assistive
    // technology reads it), the value as shown, then its unit when it has one.
    void expect_every_value(const QString& text)
    {
        int values = 0;
        // Only fields that show text are checked, with the caption taken from the field's
        // accessible name.
        for (int n = 1; n <= 25; ++n) {
            if (field(n)->text().isEmpty())
                continue;
            ++values;
            EXPECT_TRUE(has_line(text, { field(n)->accessibleName(), field(n)->text() }))
                << "Text" << n << " " << field(n)->text().toStdString() << "\n"
                << text.toStdString();
        }
        // A calculated example fills at least 20 of the 25 fields, which guards against a loop
        // that checks almost nothing.
        EXPECT_GE(values, 20);
        const QString mains = m_window.findChild<QComboBox*>("Combo1")->currentText();
        EXPECT_TRUE(has_line(text, { "Mains Voltage & Freq.", mains })) << text.toStdString();
    }

    transformer::MainWindow m_window;
    MessageRecorder m_messages;
};

} // namespace

TEST_F(ReportTest, ThePdfHoldsEveryValueAsShownWithTheTitleProgramAndDate)
{
    QTemporaryDir dir;
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        enter(example);
        calculate();
        // Clearing the messages makes the save's own confirmation the only one counted.
        m_messages.clear();
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(example.name));
        // Times taken before and after the save bracket the date, so a save that crosses into a
        // new day still matches one of them.
        const common::DateTime before = common::SystemClock().now();
        ASSERT_TRUE(m_window.save_pdf(path));
        const common::DateTime after = common::SystemClock().now();
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_EQ(m_messages.last().text, "The report was saved as " + path + ".");

        // Beside the window snapshots, for a developer to look at.
        if (const QString shots = qEnvironmentVariable("SNAPSHOT_DIR"); !shots.isEmpty())
            QFile::copy(
                path, QDir(shots).filePath(QStringLiteral("transformer_report_%1.pdf").arg(example.name)));

        const QString text = pdf_text(path);
        EXPECT_TRUE(text.contains("Vandra Transformer Calculator")) << text.toStdString();
        EXPECT_TRUE(text.contains("transformer version " + common::suite_version()));
        EXPECT_TRUE(text.contains(common::report_date_text(before))
            || text.contains(common::report_date_text(after)));
        for (const char* heading : { "Input Parameters", "Output Parameters", "DC Conditions" })
            EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
        expect_every_value(text);
        // The units stand after their values.
        EXPECT_TRUE(has_line(text, { "Loaded Voltage", field(10)->text(), "Volts RMS" }));
        EXPECT_TRUE(has_line(text, { "Rectified DC (Approx)", field(18)->text(), "Peak Volts" }));
        EXPECT_TRUE(has_line(text, { "Filter Cap Size", field(9)->text(), "uF" }));

        // The load curve of the inputs, drawn as lines with its note in words.
        EXPECT_TRUE(text.contains("Load Curve"));
        EXPECT_TRUE(text.contains("DC Load Current (Amps)"));
        EXPECT_TRUE(text.contains("The model delivers up to ")) << text.toStdString();
        // The report is made of text and drawn lines, so the PDF must contain no embedded images.
        EXPECT_TRUE(pdf_images(path).isEmpty()) << "no picture of the window or the chart";
    }
}

// Fields without a value are left out; without a curve there is no chart.
TEST_F(ReportTest, OnlyFieldsWithAValueAndACurveOnlyWhereTheModelGivesOne)
{
    // A fixed time lets report.date be compared exactly.
    const common::DateTime when { 2026, 12, 17, 9, 53, 0 };
    enter(examples[0]);
    common::Report before = m_window.report(when);
    ASSERT_EQ(before.tables.size(), 1u) << "only the inputs are filled in";
    EXPECT_EQ(before.tables[0].heading, "Input Parameters");
    // The count starts at 1 for the mains row; the fields counted are Text1 to Text9 and Text24.
    size_t filled = 1; // the mains
    for (int n : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 24 })
        filled += field(n)->text().isEmpty() ? 0 : 1;
    EXPECT_EQ(before.tables[0].rows.size(), filled);
    EXPECT_LT(filled, 11u) << "the example leaves fields empty";
    EXPECT_TRUE(before.figures.empty()) << "no Calculate yet";
    EXPECT_EQ(before.date, when);

    calculate();
    common::Report calculated = m_window.report(when);
    ASSERT_EQ(calculated.tables.size(), 3u);
    ASSERT_EQ(calculated.figures.size(), 1u);
    EXPECT_EQ(calculated.figures[0].heading, "Load Curve");

    // No load current: Calculate still runs, but the model gives no curve.
    field(8)->setText(QStringLiteral("0"));
    // A load current of 0 still lets Calculate run, but gives no curve, so the report has no
    // figure.
    calculate();
    EXPECT_TRUE(m_window.report(when).figures.empty());
}

// File > Print goes where the print dialog says; here the dialog stands
// for a user who chose to print into a PDF file.
TEST_F(ReportTest, PrintingGivesTheSameReport)
{
    QTemporaryDir dir;
    enter(examples[1]);
    calculate();
    m_messages.clear();
    const QString path = dir.filePath("printed.pdf");
    int dialogs = 0;
    // The lambda stands in for the print dialog: it checks the parent, sends the printer to a PDF
    // file and returns true as an accepted dialog.
    ASSERT_TRUE(m_window.print_report([&](QWidget* parent, QPrinter& printer) {
        ++dialogs;
        EXPECT_EQ(parent, &m_window);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }));
    EXPECT_EQ(dialogs, 1);
    const QString text = pdf_text(path);
    EXPECT_TRUE(text.contains("Vandra Transformer Calculator"));
    EXPECT_TRUE(text.contains("transformer version"));
    expect_every_value(text);
    EXPECT_TRUE(text.contains("The model delivers up to "));
    EXPECT_TRUE(pdf_images(path).isEmpty());
    EXPECT_EQ(m_messages.count(), 0u);
}

// Under a dark desktop the report is the very report of a light one: black
// text on white paper, and the chart in its own colours.
TEST_F(ReportTest, ADarkThemePrintsTheSameBlackOnWhitePages)
{
    enter(examples[0]);
    calculate();
    const common::Report report = m_window.report({ 2026, 12, 17, 9, 53, 0 });
    // Both renders use the same page size and resolution, so their pages can be compared pixel for
    // pixel.
    const QSizeF a4(595 - 85, 842 - 85);
    const std::vector<QImage> light = common::render_report_pages(report, a4, 60);
    std::vector<QImage> dark;
    {
        common::test_support::ThemeScene scene(common::test_support::Theme::Dark);
        // Leaving this block ends the dark scene, so only the second render sees the dark palette.
        dark = common::render_report_pages(m_window.report({ 2026, 12, 17, 9, 53, 0 }), a4, 60);
    }
    ASSERT_FALSE(light.empty());
    ASSERT_EQ(dark.size(), light.size());
    for (size_t page = 0; page < dark.size(); ++page) {
        EXPECT_EQ(dark[page], light[page]) << "page " << page + 1;
        const QImage& image = dark[page];
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        // The most frequent pixel colour is taken to be the paper, which must be white.
        const auto paper = std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(QColor(paper->first), QColor(Qt::white)) << "page " << page + 1;
        EXPECT_GT(counts[QColor(Qt::black).rgb()], 20) << "black text on page " << page + 1;
    }
}

// The chart on the page draws any curve the model can give, down to the
// smallest and up to the largest numbers, within its area.
TEST(LoadCurveOnPaper, DrawsWithinItsAreaWhateverTheNumbers)
{
    const double huge = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto one_point = [](double amps, double volts) {
        transformer::LoadCurve curve;
        curve.points.push_back({ amps, volts, amps, volts / 10, 100, false });
        curve.field_amps = amps;
        curve.field_point = curve.points.front();
        curve.largest_amps = amps;
        return curve;
    };
    transformer::LoadCurve with_nan = one_point(2, 10);
    with_nan.points.push_back({ 3, nan, 3, 1, 100, false });
    transformer::LoadCurve beyond = one_point(2, 10);
    // A field current beyond every point of the curve, with no field point, is the case where the
    // note has nothing to mark.
    beyond.field_amps = huge;
    beyond.field_point.reset();
    const std::pair<const char*, transformer::LoadCurve> rows[] = {
        { "the largest double", one_point(huge, huge) },
        { "a field current near the largest double", beyond },
        { "a tiny current and voltage", one_point(1e-300, 1e-300) },
        { "below the smallest normal double", one_point(5e-324, 5e-324) },
        { "no volts at all", one_point(1, 0) },
        { "a point that is not a number", with_nan },
    };
    for (const auto& [name, curve] : rows) {
        SCOPED_TRACE(name);
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        const QRectF area(50, 50, 300, 200);
        transformer::paint_load_curve(painter, area, curve);
        painter.end();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != QColor(Qt::white).rgb())
                    ++(area.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)) ? inside : outside);
        // More than 500 drawn pixels inside rules out a chart that draws nothing at all for these
        // numbers.
        EXPECT_GT(inside, 500) << "axes, ticks and legend";
        EXPECT_EQ(outside, 0);
    }
}
