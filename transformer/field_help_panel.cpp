#include "transformer/field_help_panel.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/number_text.h"
#include "transformer/field_help.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

using common::to_qt;

namespace transformer {

namespace {

// The texts keep their CR LF pairs; each pair is drawn as one line break.
QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace

FieldHelpPanel::FieldHelpPanel()
{
    setObjectName("Label42");
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FieldHelpPanel::explain_controls(QWidget& window, const std::function<void()>& open_test_circuits)
{
    m_texts.clear();
    m_fitted_width = -1;
    for (std::string_view name : field_help_controls())
        m_texts << to_qt(field_help_text(name));
    for (std::string_view name : field_help_controls()) {
        auto* control = window.findChild<QWidget*>(to_qt(name));
        if (!control)
            continue;
        QString text = to_qt(field_help_text(name));
        auto show_text = [this, text] {
            if (this->text() != text)
                setText(text);
        };
        common::on_event(control, QEvent::MouseMove, show_text);
        // The keyboard brings the same text: a caption's when its field gets
        // the focus, a control's own when it does.
        auto* caption = qobject_cast<QLabel*>(control);
        common::on_keyboard_focus(caption && caption->buddy() ? caption->buddy() : control, show_text);
        if (opens_test_circuits(name))
            common::on_event(control, QEvent::MouseButtonRelease, open_test_circuits);
    }
}

// "&" underlines the letter after it and "&&" shows one "&"; the text itself
// stays as set.
void FieldHelpPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(
        &painter, text_area(), flags(), palette(), isEnabled(), shown(text()), foregroundRole());
}

void FieldHelpPanel::resizeEvent(QResizeEvent* event)
{
    fit_longest_text();
    QLabel::resizeEvent(event);
}

int FieldHelpPanel::flags() const { return int(alignment()) | Qt::TextWordWrap | Qt::TextShowMnemonic; }

QRect FieldHelpPanel::text_area() const
{
    const int m = margin();
    return contentsRect().marginsRemoved(QMargins(m, m, m, m));
}

void FieldHelpPanel::fit_longest_text()
{
    // Measuring every text costs a good part of the start-up: once per width.
    const QRect area = text_area();
    if (area.width() == m_fitted_width)
        return;
    m_fitted_width = area.width();
    int needed = 0;
    for (const QString& text : m_texts)
        needed = std::max(needed,
            fontMetrics().boundingRect(QRect(0, 0, area.width(), 100000), flags(), shown(text)).height());
    needed += height() - area.height();
    if (needed > minimumHeight())
        setMinimumHeight(needed);
}

} // namespace transformer
