// Clicks for widgets that Qt gives none: a left click on any widget (a
// caption, a grid field), and the link label built on it, a caption that
// answers a click as a hyperlink does. What a click does is the caller's.
#pragma once

#include <QColor>
#include <QLabel>
#include <functional>

namespace common {

// Calls handler when the left button is released over target: a click. The
// other buttons keep their own meaning (context menu, paste), a press dragged
// off the widget before its release is no click, and a double click counts
// as one click, as on any desktop: the release that ends its second press is
// no click of its own. Every event still goes on to the target.
void on_left_click(QWidget* target, std::function<void()> handler);

// A caption that is clicked like a link. It shows the pointing hand; with
// set_link_colours its caption shows one colour at rest and another while
// the left button is held on it.
class LinkLabel final : public QLabel {
public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr);

    void on_click(std::function<void()> handler);
    void set_link_colours(const QColor& idle, const QColor& held);

private:
    void show_colour(const QColor& colour);

    std::function<void()> m_on_click;
    QColor m_idle;
    QColor m_held;
};

} // namespace common
