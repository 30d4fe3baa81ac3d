// What the main window offers around its calculation: the Load Curve window,
// the results on the clipboard, the report of the inputs, results and load
// curve saved as a PDF or printed through the print dialog, the marks on
// input fields whose text is not wholly a number, and the field to fill in
// after a failed calculation.
#include "transformer/main_window.h"

#include "common/command_line.h"
#include "common/desktop.h"
#include "transformer/input_check.h"
#include "transformer/load_curve_drawing.h"
#include "transformer/load_curve_window.h"
#include "transformer/results_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>

#include <memory>

using common::to_qt;
using common::to_text;

namespace transformer {

void MainWindow::view_load_curve_clicked()
{
    const bool opening = !m_load_curve_window;
    common::show_window(m_load_curve_window, [this] {
        auto* window = new LoadCurveWindow;
        window->move_beside(*this);
        return window;
    });
    if (opening)
        refresh_load_curve();
}

// The curve of the transformer the last Calculate worked on, when the window
// is open; it is worked out on the window's worker thread.
void MainWindow::refresh_load_curve()
{
    if (!m_load_curve_window)
        return;
    if (!m_curve_base) {
        m_load_curve_window->show_not_calculated();
        return;
    }
    m_load_curve_window->calculate(m_curve_base->model, m_curve_base->fields);
}

void MainWindow::edit_copy_results_clicked()
{
    QApplication::clipboard()->setText(to_qt(results_text(to_text(windowTitle()), shown_results())));
}

common::Report MainWindow::report(const common::DateTime& when) const
{
    common::Report report;
    report.title = windowTitle();
    report.program = QStringLiteral("transformer");
    report.version = common::suite_version();
    report.date = when;
    // Every field that shows a value, as it shows it.
    for (const ResultSection& section : shown_results()) {
        common::ReportTable table { to_qt(section.heading), {} };
        for (const ResultRow& row : section.rows)
            if (!to_qt(row.value).trimmed().isEmpty())
                table.rows.push_back({ to_qt(row.caption), to_qt(row.value), to_qt(row.unit) });
        if (!table.rows.empty())
            report.tables.push_back(std::move(table));
    }
    if (m_curve_base) {
        common::BusyPointer busy;
        auto curve = std::make_shared<const LoadCurve>(load_curve(m_curve_base->model, m_curve_base->fields));
        if (curve->ok())
            report.figures.push_back({ LoadCurveWindow::title(), 320,
                [curve](QPainter& painter, const QRectF& area) { paint_load_curve(painter, area, *curve); },
                load_curve_note(*curve) });
    }
    return report;
}

void MainWindow::file_save_pdf_clicked()
{
    const QString path = common::choose_save_path(this,
        { QStringLiteral("Save as PDF"), QDir::current().filePath(QStringLiteral("transformer.pdf")),
            QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf") });
    if (!path.isEmpty())
        save_pdf(path);
}

bool MainWindow::save_pdf(const QString& path)
{
    const common::SaveOutcome saved = common::save_report_pdf(report(common::SystemClock().now()), path);
    if (saved.ok()) {
        common::show_message(
            this, QStringLiteral("The report was saved as %1.").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    common::show_message(this,
        common::to_qt(common::with_system_reason(
            "The report could not be saved as " + common::to_text(path) + ".", saved.reason)));
    return false;
}

void MainWindow::file_print_clicked() { print_report(); }

bool MainWindow::print_report(const common::PrintDialog& dialog)
{
    return common::print_report_with_dialog(*this, report(common::SystemClock().now()), dialog);
}

void MainWindow::install_reading_marks()
{
    const QIcon mark = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const FieldRow& row : field_table) {
        if (!is_calculation_input(row))
            continue;
        QLineEdit* text = field(row.field);
        QAction*& reading_mark = m_reading_marks[size_t(field_number(row.field))];
        reading_mark = text->addAction(mark, QLineEdit::TrailingPosition);
        reading_mark->setObjectName(text->objectName() + QStringLiteral("_reading"));
        connect(text, &QLineEdit::textChanged, this, [this, which = row.field] { mark_reading(which); });
        mark_reading(row.field);
    }
}

// The model reads only the number at the start of a field; a field that
// holds more says so, and which number was read.
void MainWindow::mark_reading(Field which)
{
    QLineEdit* text = field(which);
    QAction* reading_mark = m_reading_marks[size_t(field_number(which))];
    const QString note = to_qt(reading_note(to_text(text->text())));
    reading_mark->setVisible(!note.isEmpty());
    reading_mark->setToolTip(note);
    text->setToolTip(note);
    text->setAccessibleDescription(note);
}

void MainWindow::focus_field_to_fill(const FieldTexts& fields, const Calculation& failed)
{
    const auto field = field_to_fill(fields, failed);
    if (!field)
        return;
    if (field->is_mains()) {
        m_mains_field->setFocus(Qt::OtherFocusReason);
        m_mains_field->lineEdit()->selectAll();
        return;
    }
    QLineEdit* text = m_fields.at(size_t(field->text_number));
    text->setFocus(Qt::OtherFocusReason);
    text->selectAll();
}

} // namespace transformer
