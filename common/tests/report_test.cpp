#include "common/widgets/report.h"

#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/pdf_file.h"
#include "common/testing/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

using namespace common;
using common::test_support::pdf_images;
using common::test_support::pdf_pages;
using common::test_support::pdf_text;

namespace {

Report example_report()
{
    Report report;
    report.title = QStringLiteral("Bench Supply Report");
    report.program = QStringLiteral("benchcalc");
    report.version = QStringLiteral("4.5.6");
    report.date = { 2026, 3, 7, 9, 5, 0 };
    report.tables = {
        { QStringLiteral("Inputs"),
            { { QStringLiteral("Rectified Efficiency"), QStringLiteral("0.47"), QStringLiteral("Ohms") },
                { QStringLiteral("Mains"), QStringLiteral("230V 50Hz"), {} } } },
        { QStringLiteral("Results"),
            { { QStringLiteral("Loaded Voltage"), QStringLiteral("51.09"), QStringLiteral("Volts RMS") },
                { QStringLiteral("Long Value"), QStringLiteral("3611111111"), QStringLiteral("%") } } },
    };
    ReportFigure figure;
    figure.heading = QStringLiteral("Output Curve");
    figure.height = 200;
    figure.note = QStringLiteral("The curve falls as the load rises. ")
        + QStringLiteral("Supercalifragilistic ").repeated(40);
    figure.paint = [](QPainter& painter, const QRectF& area) {
        // The pen the report hands over, then a colour of the figure's own.
        painter.drawLine(area.topLeft(), area.bottomRight());
        painter.setPen(QPen(QColor(0x2a, 0x7f, 0xd4), 2));
        painter.drawLine(area.bottomLeft(), area.topRight());
        painter.drawText(area.adjusted(10, 10, 0, 0), QStringLiteral("axis label 42"));
    };
    report.figures.push_back(figure);
    return report;
}

// The row's caption, value and unit on one line of the text, in that order.
bool has_row(const QString& text, const ReportRow& row)
{
    QString pattern = QRegularExpression::escape(row.caption) + QStringLiteral("\\s+")
        + QRegularExpression::escape(row.value);
    if (!row.unit.isEmpty())
        pattern += QStringLiteral("\\s+") + QRegularExpression::escape(row.unit);
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*") + pattern + QStringLiteral("\\s*(\\n|$)"))
        .match(text)
        .hasMatch();
}

} // namespace

TEST(Report, APdfHoldsEveryTextAsTextAndNoPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    const Report report = example_report();
    ASSERT_TRUE(save_report_pdf(report, path).ok());

    const QString text = pdf_text(path);
    for (const char* expected : { "Bench Supply Report", "benchcalc version 4.5.6", "Date: 2026-03-07 09:05",
             "Inputs", "Results", "Output Curve", "axis label 42", "The curve falls as the load rises." })
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    for (const ReportTable& table : report.tables)
        for (const ReportRow& row : table.rows)
            EXPECT_TRUE(has_row(text, row)) << row.caption.toStdString() << "\n" << text.toStdString();
    // A paragraph wraps between words, and letters stay letters (no "fi"
    // ligature).
    EXPECT_EQ(text.count(QStringLiteral("Supercalifragilistic")), 40) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rectified Efficiency")));
    EXPECT_EQ(pdf_pages(path), 1);
    EXPECT_TRUE(pdf_images(path).isEmpty()) << "the figure is drawn as lines, not as a picture";
}

// A table longer than a page goes on over the next; a figure that does not
// fit below it starts a page of its own, and one higher than a page shrinks.
TEST(Report, ALongReportGoesOnOverPagesAndKeepsEachFigureWhole)
{
    Report report = example_report();
    ReportTable& long_table = report.tables.back();
    for (int n = 1; n <= 90; ++n)
        long_table.rows.push_back(
            { QStringLiteral("Row %1").arg(n), QString::number(n * 7), QStringLiteral("mA") });
    std::vector<QRectF> areas;
    report.figures.front().height = 2000;
    report.figures.front().paint = [&areas](QPainter&, const QRectF& area) { areas.push_back(area); };

    QTemporaryDir dir;
    const QString path = dir.filePath("long.pdf");
    ASSERT_TRUE(save_report_pdf(report, path).ok());
    const int pages = pdf_pages(path);
    EXPECT_GE(pages, 3);
    const QString text = pdf_text(path);
    for (const ReportRow& row : long_table.rows)
        EXPECT_TRUE(has_row(text, row)) << row.caption.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Row 9 ")), 1) << "no row printed twice";

    // A4 with 15 mm margins: 595 x 842 points less 42.5 points each side.
    const QSizeF page(595.28 - 85.04, 841.89 - 85.04);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_GT(areas[0].top(), 0);
    EXPECT_LE(areas[0].bottom(), page.height() + 0.5);
    EXPECT_NEAR(areas[0].width(), page.width(), 2);

    // The pictures of the pages break where the PDF does.
    areas.clear();
    const std::vector<QImage> images = render_report_pages(report, page, 36);
    EXPECT_EQ(int(images.size()), pages);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_LE(areas[0].bottom(), page.height() + 0.5);
}

// Dark ink on white paper whatever the desktop's colours: the pages under a
// dark palette are the very pages of a light one, and every pixel is painted.
TEST(Report, PagesAreBlackOnWhiteUnderADarkPalette)
{
    const Report report = example_report();
    const QSizeF page(400, 800);
    const std::vector<QImage> light = render_report_pages(report, page, 72);
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(test_support::dark_palette());
    const std::vector<QImage> dark = render_report_pages(report, page, 72);
    QApplication::setPalette(previous);

    ASSERT_EQ(light.size(), 1u);
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_EQ(dark[0], light[0]);
    const QImage& image = dark[0];
    EXPECT_EQ(image.size(), QSize(400, 800));
    std::map<QRgb, int> counts;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++counts[pixel];
            darkest = std::min(darkest, qGray(pixel));
        }
    EXPECT_EQ(counts.count(QColor(Qt::magenta).rgb()), 0u) << "a pixel the report left unpainted";
    const auto paper = std::max_element(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(QColor(paper->first), report_paper);
    EXPECT_LT(darkest, 40) << "the text is black";
    // The title's band holds only greys: black text on white, nothing tinted.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ASSERT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue())
                << x << "," << y << " " << pixel.name().toStdString();
        }
}

TEST(Report, APdfThatCannotBeSavedSaysWhyAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    const SaveOutcome nowhere = save_report_pdf(example_report(), dir.filePath("no such folder/report.pdf"));
    EXPECT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.reason, std::strerror(ENOENT));
    EXPECT_FALSE(save_report_pdf(example_report(), dir.path()).ok()) << "a folder is no PDF file";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "kept.pdf" })
        << "no temporary file left";
}

// What the user picks in the print dialog is where the report goes; a
// cancelled dialog prints nothing and says nothing.
TEST(Report, PrintsWhereTheDialogSays)
{
    QTemporaryDir dir;
    test_support::MessageRecorder messages;
    QWidget parent;
    const QString path = dir.filePath("printed.pdf");
    int asked = 0;
    auto to_file = [&](QWidget* shown_over, QPrinter& printer) {
        ++asked;
        EXPECT_EQ(shown_over, &parent);
        EXPECT_EQ(printer.docName(), "Bench Supply Report");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    EXPECT_TRUE(print_report_with_dialog(parent, example_report(), to_file));
    EXPECT_EQ(asked, 1);
    const QString text = pdf_text(path);
    EXPECT_TRUE(text.contains("Bench Supply Report"));
    EXPECT_TRUE(has_row(text, { "Loaded Voltage", "51.09", "Volts RMS" })) << text.toStdString();
    EXPECT_TRUE(pdf_images(path).isEmpty());

    const QString cancelled = dir.filePath("cancelled.pdf");
    EXPECT_FALSE(print_report_with_dialog(parent, example_report(), [&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    }));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(messages.count(), 0u);

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_FALSE(print_report_with_dialog(parent, example_report()));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().text, "No printer is installed, so the report cannot be printed.");
    }
}
