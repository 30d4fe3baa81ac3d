// What a PDF file holds as a reader's tools see it: its text as laid out on
// the pages, its number of pages and the pictures in it, read with poppler's
// pdftotext, pdfinfo and pdfimages (poppler-utils), so that a test checks a
// saved or printed document rather than the code that made it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace common::test_support {

// The standard output of a poppler tool run on path; empty when it fails.
inline QString poppler_output(const QString& tool, QStringList arguments, const QString& path)
{
    QProcess process;
    arguments << path;
    if (tool == QLatin1String("pdftotext"))
        arguments << QStringLiteral("-");
    process.start(tool, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text, each line as the page lays it out (pdftotext -layout).
inline QString pdf_text(const QString& path)
{
    return poppler_output(QStringLiteral("pdftotext"), { QStringLiteral("-layout") }, path);
}

// The number of pages, 0 when the file cannot be read as a PDF.
inline int pdf_pages(const QString& path)
{
    const auto match
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
              .match(poppler_output(QStringLiteral("pdfinfo"), {}, path));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// One line for each picture in the file (pdfimages -list, without its two
// heading lines).
inline QStringList pdf_images(const QString& path)
{
    QStringList lines = poppler_output(QStringLiteral("pdfimages"), { QStringLiteral("-list") }, path)
                            .split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

} // namespace common::test_support
