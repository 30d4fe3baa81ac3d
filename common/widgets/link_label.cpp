#include "common/widgets/link_label.h"

#include <QEvent>
#include <QMouseEvent>
#include <utility>

namespace common {

namespace {

class LeftClick final : public QObject {
public:
    LeftClick(QWidget* target, std::function<void()> handler, std::function<void(bool)> held = {})
        : QObject(target)
        , m_target(target)
        , m_handler(std::move(handler))
        , m_held(std::move(held))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonDblClick)
            m_double_click = true;
        if (m_held)
            m_held(type != QEvent::MouseButtonRelease);
        if (type == QEvent::MouseButtonRelease) {
            const bool over = m_target->rect().contains(mouse->position().toPoint());
            if (!std::exchange(m_double_click, false) && over)
                m_handler();
        }
        return false;
    }

private:
    QWidget* m_target;
    std::function<void()> m_handler;
    std::function<void(bool)> m_held; // told when the left button goes down (true) and up
    bool m_double_click { false };
};

} // namespace

void on_left_click(QWidget* target, std::function<void()> handler)
{
    new LeftClick(target, std::move(handler));
}

LinkLabel::LinkLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    new LeftClick(
        this,
        [this] {
            if (m_on_click)
                m_on_click();
        },
        [this](bool held) {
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
