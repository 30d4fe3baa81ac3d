#include "transformer/field_help_panel.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/number_text.h"
#include "transformer/field_help.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <array>
#include <utility>

using common::to_qt;

namespace transformer {

namespace {

// The texts keep their CR LF pairs; each pair is drawn as one line break.
QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// How many lines a shown text takes at a width, worked out from the advances
// of its characters alone: words break only at spaces, and neither kerning
// nor shaping is counted, so the estimate is at most a line away from the
// lines the painter draws, and costs a small part of drawing them.
class LineEstimate {
public:
    explicit LineEstimate(const QFontMetricsF& metrics)
        : m_metrics(metrics)
    {
        m_ascii.fill(-1);
    }

    int lines(const QString& text, qreal width)
    {
        const qreal space = advance(u' ');
        int lines = 1;
        qreal line = 0; // the width taken on the current line
        qreal word = 0; // the width of the word being read
        bool line_empty = true;
        auto end_word = [&] {
            if (line_empty) {
                line = word;
                line_empty = false;
            } else if (line + space + word > width) {
                ++lines;
                line = word;
            } else {
                line += space + word;
            }
            word = 0;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            QChar c = text[i];
            if (c == u'&' && i + 1 < text.size())
                c = text[++i]; // "&x" shows x underlined, "&&" one "&"
            if (c == u'\n') {
                if (word > 0)
                    end_word();
                ++lines;
                line = 0;
                line_empty = true;
            } else if (c == u' ') {
                if (word > 0)
                    end_word();
            } else {
                word += advance(c);
            }
        }
        if (word > 0)
            end_word();
        return lines;
    }

private:
    // Each printable ASCII character is measured once, when first met.
    qreal advance(QChar c)
    {
        const char16_t code = c.unicode();
        if (code < u' ')
            return 0;
        if (code >= m_ascii.size())
            return m_metrics.horizontalAdvance(c);
        if (m_ascii[code] < 0)
            m_ascii[code] = m_metrics.horizontalAdvance(c);
        return m_ascii[code];
    }

    const QFontMetricsF& m_metrics;
    std::array<qreal, 127> m_ascii {};
};

} // namespace

FieldHelpPanel::FieldHelpPanel()
{
    setObjectName("Label42");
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

int FieldHelpPanel::text_height(const QString& text, int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, width, 100000), flags(), text).height();
}

void FieldHelpPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_fitted_width = -1;
    WrappedLabel::changeEvent(event);
}

void FieldHelpPanel::fit_longest_text()
{
    // Laying out every text costs a good part of the start-up, so it is done
    // once per width, and only for the texts that may be the tallest: those
    // estimated within a line of the most lines. The others, two lines or
    // more shorter by the estimate, are shorter when laid out too.
    const QRect area = text_area();
    if (area.width() == m_fitted_width)
        return;
    m_fitted_width = area.width();
    const QFontMetricsF metrics(font());
    LineEstimate estimate(metrics);
    std::vector<std::pair<QString, int>> texts;
    int most_lines = 0;
    for (const QString& text : m_texts) {
        QString drawn = shown(text);
        const int lines = estimate.lines(drawn, area.width());
        most_lines = std::max(most_lines, lines);
        texts.emplace_back(std::move(drawn), lines);
    }
    int needed = 0;
    for (const auto& [text, lines] : texts)
        if (lines >= most_lines - 1)
            needed = std::max(needed, text_height(text, area.width()));
    needed += height() - area.height();
    if (needed > minimumHeight())
        setMinimumHeight(needed);
}

} // namespace transformer
