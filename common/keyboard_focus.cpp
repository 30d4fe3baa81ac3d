#include "common/keyboard_focus.h"

#include <QFocusEvent>

namespace common {

namespace {

class KeyboardFocusHook final : public QObject {
public:
    KeyboardFocusHook(QWidget* target, std::function<void()> handler)
        : QObject(target)
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                m_handler();
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void on_keyboard_focus(QWidget* target, std::function<void()> handler)
{
    new KeyboardFocusHook(target, std::move(handler));
}

} // namespace common
