/*
 * Shows rows of text as a read-only table in which whole rows are chosen one at a time. set_rows
 * fills every cell, aligns each column from the first characters of its texts, selects the first
 * row when selection is allowed, and then widens the columns. spread_columns sizes each column to
 * its content, heading included, and shares the spare viewport width out equally; it runs on
 * construction, after every set_rows and on every resize. fit_rows fixes the table's height to a
 * given number of default-height rows.
 */
#include "common/widgets/result_table.h"

#include "common/desktop.h"

#include <QHeaderView>
#include <algorithm>

namespace common {

ResultTable::ResultTable(
    QWidget* parent, const QString& name, const QString& caption, const QStringList& headers)
    : QTableWidget(0, int(headers.size()), parent)
{
    setObjectName(name);
    setAccessibleName(caption);
    setHorizontalHeaderLabels(headers);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    spread_columns();
}

void ResultTable::set_rows(const std::vector<QStringList>& rows)
{
    clearContents();
    setRowCount(int(rows.size()));
    // A column of numbers (and dates) stands at the right, so that digits
    // line up; any other column at the left, where a name is read from.
    auto numeric = [&](int column) {
        // A column counts as numbers when each of its non-empty cells starts with a digit, a sign,
        // a point or a comma. Missing cells read as empty through value(), so a column with no
        // text at all is aligned right.
        for (const QStringList& cells : rows) {
            const QString text = cells.value(column);
            if (!text.isEmpty() && !text.front().isDigit() && text.front() != u'-' && text.front() != u'+'
                && text.front() != u'.' && text.front() != u',')
                return false;
        }
        return true;
    };
    for (int column = 0; column < columnCount(); ++column) {
        const Qt::Alignment alignment = (numeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        for (int row = 0; row < int(rows.size()); ++row) {
            // A short row leaves its last cells empty, and cells beyond the header count are never
            // read.
            if (column >= rows[size_t(row)].size())
                continue;
            auto* cell = new QTableWidgetItem(rows[size_t(row)][column]);
            cell->setTextAlignment(alignment);
            setItem(row, column, cell);
        }
    }
    // The constructor sets single selection, so this check matters only for a table a caller has
    // switched to NoSelection.
    if (!rows.empty() && selectionMode() != QAbstractItemView::NoSelection)
        selectRow(0);
    spread_columns();
}

int ResultTable::chosen_row() const
{
    const auto chosen = selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.front().row();
}

void ResultTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    spread_columns();
}

void ResultTable::spread_columns()
{
    QHeaderView* header = horizontalHeader();
    const int columns = columnCount();
    if (columns == 0)
        return;
    std::vector<int> widths;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        widths.push_back(std::max(sizeHintForColumn(column), header->sectionSizeHint(column)));
        total += widths.back();
    }
    // Spare width is never negative: when the content is wider than the viewport, each column
    // keeps its own width and the header scrolls. For example, with a viewport of 400, widths 100,
    // 120 and 150 and so a spare of 30, each column gets 10 more; a spare of 31 gives the first
    // column 11.
    const int spare = std::max(0, viewport()->width() - total);
    for (int column = 0; column < columns; ++column)
        header->resizeSection(
            column, widths[size_t(column)] + spare / columns + (column < spare % columns ? 1 : 0));
}

void ResultTable::fit_rows(int rows)
{
    const int row_height = verticalHeader()->defaultSectionSize();
    // Header height plus rows default-height rows, the frame at top and bottom, and 2 more.
    setFixedHeight(horizontalHeader()->sizeHint().height() + rows * row_height + 2 * frameWidth() + 2);
}

} // namespace common
