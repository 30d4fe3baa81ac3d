#include "common/widgets/help_text_window.h"

#include "common/desktop.h"
#include "common/widgets/text_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace common {

HelpTextWindow::HelpTextWindow(
    const QString& name, const QString& title, const QString& caption, std::string_view text)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    QPlainTextEdit* field = add_text_field(this, layout, caption, text, TextAccess::ReadOnly);
    QPushButton* close_button
        = add_button_row(this, layout, QStringLiteral("Command1"), QStringLiteral("&Close"));
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    // Wide enough for a key and what it does on one line, and tall enough
    // for a screenful of them; the text scrolls beyond that.
    const QFontMetrics metrics = field->fontMetrics();
    resize(metrics.horizontalAdvance(QString(96, u'n')), metrics.lineSpacing() * 26);
    field->setFocus();
}

void HelpTextWindow::keyPressEvent(QKeyEvent* event)
{
    if (!close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace common
