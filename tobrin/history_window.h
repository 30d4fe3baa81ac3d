// history: the last runs of one row, newest first: when each was due and
// started, how it ended and how long it took, and below them the last 4 KB
// of the chosen run's output, which the window can copy. A normal window of
// its own, which Close or Esc closes. The runs come from the run keeper; the
// window only shows them.
#pragma once

#include "tobrin/run_keeper.h"

#include <QColor>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace tobrin {

inline constexpr std::size_t output_shown = 4096;

// The red that marks a failure, readable on the background given (a light
// red on a dark desktop).
QColor failure_colour(const QColor& background);

class ElidedLabel;

class HistoryWindow final : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(const RunKeeper& keeper, int row, QWidget* parent = nullptr);
    int row() const { return m_row; }
    // Shows the row's runs as the keeper has them now, keeping the chosen run.
    void refresh(const QString& command);
    // Copies the chosen run's output to the clipboard.
    void copy_output_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_output();

    const RunKeeper& m_keeper;
    int m_row;
    ElidedLabel* m_command { nullptr };
    QTreeWidget* m_runs { nullptr };
    QPlainTextEdit* m_output { nullptr };
    QPushButton* m_copy { nullptr };
};

} // namespace tobrin
