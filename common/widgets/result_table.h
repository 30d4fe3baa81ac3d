// A read-only table of results, one row a choice (a set of parts, a pair) or
// a figure, whose cells assistive technology reads as they are shown: a
// column of numbers stands at the right, a column of names at the left. Rows are chosen
// whole, one at a time; what a choice does is the window's.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace common {

class ResultTable final : public QTableWidget {
public:
    // caption: the accessible name (the table's role); headers: the columns.
    ResultTable(QWidget* parent, const QString& name, const QString& caption, const QStringList& headers);

    // Replaces every row; the first row is chosen when there is one and rows
    // can be chosen (a table of figures takes NoSelection).
    void set_rows(const std::vector<QStringList>& rows);
    // The chosen row, or -1.
    int chosen_row() const;
    // Exactly the height of rows rows.
    void fit_rows(int rows);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each column as wide as its widest text, heading included, and the
    // spare width shared out equally, so that no column is cramped while
    // the last one takes all the room.
    void spread_columns();
};

} // namespace common
