#include "transformer/close_button.h"

#include "common/widgets/text_window.h"

#include <QPushButton>

namespace transformer {

QPushButton* add_close_button(QWidget* window, QBoxLayout* layout)
{
    auto* command1
        = common::add_button_row(window, layout, QStringLiteral("Command1"), QStringLiteral("&Close"));
    command1->setAutoDefault(false);
    QObject::connect(command1, &QPushButton::clicked, window, &QWidget::close);
    return command1;
}

} // namespace transformer
