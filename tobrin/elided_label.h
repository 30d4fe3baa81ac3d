// A one-line label for a text that may be longer than its room, such as the
// line naming the next job: a text that does not fit is drawn cut at its end
// with an ellipsis ("…"), never cut off silently. The label's text stays the
// whole text, so a screen reader reads all of it, and so does the tooltip
// while the text is cut. Laying the label out is left to its window.
#pragma once

#include <QLabel>

namespace tobrin {

class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // What the label draws now: the whole text when it fits, else its start
    // and an ellipsis.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace tobrin
