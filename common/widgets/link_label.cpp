/*
 * Turns raw mouse events into clicks through an on_event hook that watches left-button press,
 * double-click and release on the target. on_left_click uses the hook on its own. LinkLabel passes
 * a handler that runs its on_click callback, and a held callback that swaps its caption colour
 * while the button is down.
 */
#include "common/widgets/link_label.h"

#include "common/desktop.h"

#include <QEvent>
#include <QMouseEvent>
#include <utility>

namespace common {

namespace {

// A left click on target calls handler; held, when given, is told when the
// left button goes down (true) and up.
void hook_left_click(QWidget* target, std::function<void()> handler, std::function<void(bool)> held = {})
{
    on_event(target,
        [target, handler = std::move(handler), held = std::move(held), double_click = false](
            QEvent& event) mutable {
            const auto type = event.type();
            if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
                && type != QEvent::MouseButtonRelease)
                return false;
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            if (mouse.button() != Qt::LeftButton)
                return false;
            // In the sequence press, release, double-click, release, the first release has already
            // clicked. The flag set here swallows the second release, and exchange clears it for
            // the next click.
            if (type == QEvent::MouseButtonDblClick)
                double_click = true;
            if (held)
                held(type != QEvent::MouseButtonRelease);
            if (type == QEvent::MouseButtonRelease) {
                const bool over = target->rect().contains(mouse.position().toPoint());
                if (!std::exchange(double_click, false) && over)
                    handler();
            }
            // Returning false lets the widget handle the event as usual.
            return false;
        });
}

} // namespace

void on_left_click(QWidget* target, std::function<void()> handler)
{
    hook_left_click(target, std::move(handler));
}

LinkLabel::LinkLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    hook_left_click(
        this,
        [this] {
            if (m_on_click)
                m_on_click();
        },
        [this](bool held) {
            // The colour changes only after set_link_colours has given a valid held colour.
            if (m_held.isValid())
                show_colour(held ? m_held : m_idle);
        });
}

void LinkLabel::on_click(std::function<void()> handler) { m_on_click = std::move(handler); }

void LinkLabel::set_link_colours(const QColor& idle, const QColor& held)
{
    m_idle = idle;
    m_held = held;
    show_colour(m_idle);
}

void LinkLabel::show_colour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

} // namespace common
