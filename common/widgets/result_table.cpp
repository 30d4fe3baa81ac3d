#include "common/widgets/result_table.h"

#include "common/desktop.h"

#include <QHeaderView>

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
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
}

void ResultTable::set_rows(const std::vector<QStringList>& rows)
{
    clearContents();
    setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < columnCount() && column < rows[size_t(row)].size(); ++column) {
            auto* cell = new QTableWidgetItem(rows[size_t(row)][column]);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, cell);
        }
    if (!rows.empty() && selectionMode() != QAbstractItemView::NoSelection)
        selectRow(0);
}

int ResultTable::chosen_row() const
{
    const auto chosen = selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.front().row();
}

void ResultTable::fit_rows(int rows)
{
    const int row_height = verticalHeader()->defaultSectionSize();
    setFixedHeight(horizontalHeader()->sizeHint().height() + rows * row_height + 2 * frameWidth() + 2);
}

} // namespace common
