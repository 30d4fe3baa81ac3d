#include "transformer/close_button.h"

#include "common/desktop.h"
#include "common/widgets/text_window.h"

#include <QKeyEvent>
#include <QPushButton>

namespace transformer {

QPushButton* add_close_button(QWidget* window, QBoxLayout* layout)
{
    auto* button
        = common::add_button_row(window, layout, QStringLiteral("Command1"), QStringLiteral("&Close"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
    return button;
}

namespace {

// Esc that no control of the window took, as a dialog answers it.
class EscapeCloses final : public QObject {
public:
    explicit EscapeCloses(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress
            && common::close_on_escape(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void close_on_escape(QWidget* window) { new EscapeCloses(window); }

} // namespace transformer
