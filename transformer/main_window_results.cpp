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

void MainWindow::view_load_curve_click()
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

void MainWindow::edit_copy_results_click()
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

void MainWindow::file_save_pdf_click()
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

void MainWindow::file_print_click() { print_report(); }

bool MainWindow::print_report(const common::PrintDialog& dialog)
{
    return common::print_report_with_dialog(*this, report(common::SystemClock().now()), dialog);
}

void MainWindow::install_reading_marks()
{
    const QIcon mark = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int n = 1; n <= 9; ++n) {
        m_reading_mark[n] = m_text[n]->addAction(mark, QLineEdit::TrailingPosition);
        m_reading_mark[n]->setObjectName(QStringLiteral("Text%1_reading").arg(n));
        connect(m_text[n], &QLineEdit::textChanged, this, [this, n] { mark_reading(n); });
        mark_reading(n);
    }
}

// The model reads only the number at the start of a field; a field that
// holds more says so, and which number was read.
void MainWindow::mark_reading(int field)
{
    const QString note = to_qt(reading_note(to_text(m_text[field]->text())));
    m_reading_mark[field]->setVisible(!note.isEmpty());
    m_reading_mark[field]->setToolTip(note);
    m_text[field]->setToolTip(note);
    m_text[field]->setAccessibleDescription(note);
}

void MainWindow::focus_field_to_fill(const FieldTexts& fields, const Calculation& failed)
{
    const auto field = field_to_fill(fields, failed);
    if (!field)
        return;
    if (field->is_mains()) {
        m_combo1->setFocus(Qt::OtherFocusReason);
        m_combo1->lineEdit()->selectAll();
        return;
    }
    QLineEdit* text = m_text[field->text_number];
    text->setFocus(Qt::OtherFocusReason);
    text->selectAll();
}

} // namespace transformer
