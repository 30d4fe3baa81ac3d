// A program's printed report: a title, the program's name and version, the
// date, tables of captions, values and units under headings, and figures the
// program paints itself (charts), all as text and vectors, never as a picture
// of a window. It is laid out on the pages of a PDF file, a printer or
// pictures of pages, always in dark ink on white paper, whatever the desktop's
// theme. What goes into a report is the program's; this only lays it out.
#pragma once

#include "common/clock.h"
#include "common/text_file.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace common {

struct ReportRow {
    QString caption;
    QString value;
    QString unit;
};

struct ReportTable {
    QString heading;
    std::vector<ReportRow> rows;
};

// Paints a figure into area, in points (1/72 inch) of the page. The painter
// starts in report_ink with no brush; a figure sets its own pens, with
// colours of its own, and never relies on the desktop's palette.
using ReportPainting = std::function<void(QPainter& painter, const QRectF& area)>;

struct ReportFigure {
    QString heading;
    double height { 300 }; // points, at most a page; the width is the page's
    ReportPainting paint;
    QString note; // a paragraph under the figure, or none
};

struct Report {
    QString title;
    QString program;
    QString version;
    DateTime date;
    std::vector<ReportTable> tables; // laid out in one set of columns
    std::vector<ReportFigure> figures; // after the tables, each whole on a page
};

// The colours every report is printed in.
inline const QColor report_ink { Qt::black };
inline const QColor report_paper { Qt::white };
// Rules between rows and a figure's grid lines.
inline const QColor report_rule { 0xc0, 0xc0, 0xc0 };

// The report's type face at size points (a page's painter works in points),
// for figures to label with as the tables do.
QFont report_font(int size, bool bold = false);

// "Date: 2026-12-17 09:53", the line under the program's name.
QString report_date_text(const DateTime& date);

// Lays the report out on the pages of device, from the top left of the area
// it prints on; a new page starts where the next row or figure does not fit.
// False when the device cannot be painted on.
bool render_report(const Report& report, QPagedPaintDevice& device);

// The report laid out on pages of page_points, each page a picture at dpi, as
// render_report lays it out on a device of that size.
std::vector<QImage> render_report_pages(const Report& report, const QSizeF& page_points, double dpi);

// Saves the report as a PDF file of A4 pages through an atomic save: a
// failure, with the system's reason and an old file of that name left as it
// was, when it fails.
SaveOutcome save_report_pdf(const Report& report, const QString& path);

// Stands for the print dialog: true when the user chose where to print and
// pressed Print, with printer set up as chosen.
using PrintDialog = std::function<bool(QWidget* parent, QPrinter& printer)>;

// Prints the report where the user chooses in the print dialog (the standard
// one when dialog is empty). Without a dialog given and with no printer
// installed, a message says so instead. False when nothing was printed.
bool print_report_with_dialog(QWidget& parent, const Report& report, const PrintDialog& dialog = {});

} // namespace common
