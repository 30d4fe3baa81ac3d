#include "common/widgets/report.h"

#include "common/desktop.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace common {

namespace {

constexpr int title_size = 18;
constexpr int heading_size = 12;
constexpr int body_size = 10;
constexpr double column_gap = 14; // points between the columns of a table
constexpr double row_padding = 3; // points above and below a row's text
constexpr double section_gap = 14; // points before a table or a figure

constexpr int wrapped = Qt::TextWordWrap;

// The pages of one report being painted: where the next block goes, and a
// new page when a block does not fit below the last.
class Pages {
public:
    Pages(QPainter& painter, const QSizeF& page, std::function<bool()> next_page)
        : m_painter(painter)
        , m_page(page)
        , m_next_page(std::move(next_page))
    {
        start_page();
    }

    QPainter& painter() { return m_painter; }
    double width() const { return m_page.width(); }
    double height() const { return m_page.height(); }
    double top() const { return m_top; }
    void move_down(double points) { m_top += points; }

    // Room for a block of height points below the last one, on a new page
    // when this one has not that much left; a block higher than a page
    // starts a page of its own. False when the device gives no new page.
    bool make_room(double points)
    {
        if (m_top + points <= m_page.height() || m_top == 0)
            return true;
        if (!m_next_page())
            return false;
        start_page();
        return true;
    }

    double text_height(const QFont& font, double width, const QString& text) const
    {
        if (text.isEmpty())
            return QFontMetricsF(font).height();
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), wrapped, text).height();
    }

    // Draws text in font across the page at the top; the top moves below it.
    void paragraph(const QFont& font, const QString& text)
    {
        const double height = text_height(font, width(), text);
        m_painter.setFont(font);
        m_painter.setPen(report_ink);
        m_painter.drawText(QRectF(0, m_top, width(), height), wrapped, text);
        m_top += height;
    }

private:
    void start_page()
    {
        m_painter.fillRect(QRectF(QPointF(0, 0), m_page), report_paper);
        m_top = 0;
    }

    QPainter& m_painter;
    QSizeF m_page;
    std::function<bool()> m_next_page;
    double m_top { 0 };
};

// Column widths shared by every table of the report: values and units as
// wide as their widest text up to a third of the page each, the captions
// the rest; a longer text wraps within its column.
struct Columns {
    double caption { 0 };
    double value { 0 };
    double unit { 0 };
};

Columns columns_for(const Report& report, double width)
{
    const QFontMetricsF metrics(report_font(body_size));
    Columns widest;
    for (const ReportTable& table : report.tables)
        for (const ReportRow& row : table.rows) {
            widest.caption = std::max(widest.caption, metrics.horizontalAdvance(row.caption));
            widest.value = std::max(widest.value, metrics.horizontalAdvance(row.value));
            widest.unit = std::max(widest.unit, metrics.horizontalAdvance(row.unit));
        }
    // A little over the measured width, so that no text wraps for want of
    // a fraction of a point at another resolution.
    auto fit = [&](double measured) { return std::min(measured + 2, (width - 2 * column_gap) / 3); };
    Columns columns;
    columns.value = fit(widest.value);
    columns.unit = fit(widest.unit);
    columns.caption = std::min(widest.caption + 2, width - columns.value - columns.unit - 2 * column_gap);
    return columns;
}

bool paint_table(Pages& pages, const ReportTable& table, const Columns& columns)
{
    const QFont heading = report_font(heading_size, true);
    const QFont body = report_font(body_size);
    QPainter& painter = pages.painter();
    auto row_height = [&](const ReportRow& row) {
        return std::max({ pages.text_height(body, columns.caption, row.caption),
                   pages.text_height(body, columns.value, row.value),
                   pages.text_height(body, columns.unit, row.unit) })
            + 2 * row_padding;
    };

    // The heading stays with the first row.
    const double heading_height = pages.text_height(heading, pages.width(), table.heading) + row_padding;
    const double first_row = table.rows.empty() ? 0 : row_height(table.rows.front());
    if (!pages.make_room(section_gap + heading_height + first_row))
        return false;
    if (pages.top() > 0)
        pages.move_down(section_gap);
    pages.paragraph(heading, table.heading);
    pages.move_down(row_padding);
    painter.setPen(QPen(report_ink, 0.75));
    painter.drawLine(QPointF(0, pages.top()), QPointF(pages.width(), pages.top()));

    const double value_left = columns.caption + column_gap;
    const double unit_left = value_left + columns.value + column_gap;
    for (const ReportRow& row : table.rows) {
        const double height = row_height(row);
        if (!pages.make_room(height))
            return false;
        const double top = pages.top() + row_padding;
        const double text_height = height - 2 * row_padding;
        painter.setFont(body);
        painter.setPen(report_ink);
        painter.drawText(QRectF(0, top, columns.caption, text_height), wrapped | Qt::AlignLeft, row.caption);
        painter.drawText(
            QRectF(value_left, top, columns.value, text_height), wrapped | Qt::AlignRight, row.value);
        painter.drawText(
            QRectF(unit_left, top, columns.unit, text_height), wrapped | Qt::AlignLeft, row.unit);
        pages.move_down(height);
        painter.setPen(QPen(report_rule, 0.5));
        painter.drawLine(QPointF(0, pages.top()), QPointF(pages.width(), pages.top()));
    }
    return true;
}

bool paint_figure(Pages& pages, const ReportFigure& figure)
{
    const QFont heading = report_font(heading_size, true);
    const QFont body = report_font(body_size);
    const double heading_height = pages.text_height(heading, pages.width(), figure.heading) + row_padding;
    const double note_height
        = figure.note.isEmpty() ? 0 : row_padding + pages.text_height(body, pages.width(), figure.note);
    // A figure shrinks to what a page holds beside its heading and note.
    const double height
        = std::clamp(figure.height, 0.0, pages.height() - section_gap - heading_height - note_height);
    if (!pages.make_room(section_gap + heading_height + height + note_height))
        return false;
    if (pages.top() > 0)
        pages.move_down(section_gap);
    pages.paragraph(heading, figure.heading);
    pages.move_down(row_padding);

    QPainter& painter = pages.painter();
    painter.save();
    const QRectF area(0, pages.top(), pages.width(), height);
    painter.setClipRect(area);
    painter.setPen(report_ink);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(body);
    if (figure.paint)
        figure.paint(painter, area);
    painter.restore();
    pages.move_down(height);
    if (!figure.note.isEmpty()) {
        pages.move_down(row_padding);
        pages.paragraph(body, figure.note);
    }
    return true;
}

// Paints the whole report with painter working in points on pages of page.
bool paint_report(
    const Report& report, QPainter& painter, const QSizeF& page, std::function<bool()> next_page)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Pages pages(painter, page, std::move(next_page));
    pages.paragraph(report_font(title_size, true), report.title);
    pages.move_down(4);
    const QFont body = report_font(body_size);
    pages.paragraph(body, QStringLiteral("%1 version %2").arg(report.program, report.version));
    pages.paragraph(body, report_date_text(report.date));

    const Columns columns = columns_for(report, pages.width());
    for (const ReportTable& table : report.tables)
        if (!paint_table(pages, table, columns))
            return false;
    for (const ReportFigure& figure : report.figures)
        if (!paint_figure(pages, figure))
            return false;
    return true;
}

// Sets the painter to work in points on device.
QSizeF use_points(QPainter& painter, const QPaintDevice& device)
{
    const double x_scale = device.logicalDpiX() / 72.0;
    const double y_scale = device.logicalDpiY() / 72.0;
    painter.resetTransform();
    painter.scale(x_scale, y_scale);
    return { device.width() / x_scale, device.height() / y_scale };
}

} // namespace

QFont report_font(int size, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setBold(bold);
    font.setItalic(false);
    // The same widths at any resolution, on paper as in a picture.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Letters stay letters: a ligature ("fi" as one glyph) would reach a
    // reader's search and copy as a sign of its own.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString report_date_text(const DateTime& date)
{
    return QStringLiteral("Date: %1-%2-%3 %4:%5")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.hour, 2, 10, QLatin1Char('0'))
        .arg(date.minute, 2, 10, QLatin1Char('0'));
}

bool render_report(const Report& report, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QSizeF page = use_points(painter, device);
    const bool painted = paint_report(report, painter, page, [&] {
        if (!device.newPage())
            return false;
        use_points(painter, device);
        return true;
    });
    return painter.end() && painted;
}

std::vector<QImage> render_report_pages(const Report& report, const QSizeF& page_points, double dpi)
{
    std::vector<QImage> pages;
    const QSize pixels = (page_points * dpi / 72.0).toSize();
    QPainter painter;
    auto begin_page = [&] {
        QImage image(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::magenta); // the report paints every pixel of its pages
        pages.push_back(std::move(image));
        if (!painter.begin(&pages.back()))
            return false;
        use_points(painter, pages.back());
        return true;
    };
    if (!begin_page())
        return pages;
    paint_report(report, painter, QSizeF(pixels) * 72.0 / dpi, [&] {
        painter.end();
        return begin_page();
    });
    painter.end();
    return pages;
}

SaveOutcome save_report_pdf(const Report& report, const QString& path)
{
    // The whole document is made in memory first, so that a failed save
    // leaves an old file of that name as it was.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer); // 1200 dpi, as a high-resolution printer
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("%1 %2").arg(report.program, report.version));
        if (!render_report(report, writer))
            return { FileFailure::WriteFailed, {} };
    }
    AtomicFile file(to_text(path));
    file.write(document.toStdString());
    if (file.commit())
        return {};
    return file.outcome();
}

bool print_report_with_dialog(QWidget& parent, const Report& report, const PrintDialog& dialog)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("%1 %2").arg(report.program, report.version));
    if (dialog) {
        if (!dialog(&parent, printer))
            return false;
    } else {
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            show_message(
                &parent, QStringLiteral("No printer is installed, so the report cannot be printed."));
            return false;
        }
        QPrintDialog standard(&printer, &parent);
        if (standard.exec() != QDialog::Accepted)
            return false;
    }
    if (render_report(report, printer))
        return true;
    show_message(&parent, QStringLiteral("The report could not be printed."));
    return false;
}

} // namespace common
