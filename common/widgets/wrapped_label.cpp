#include "common/widgets/wrapped_label.h"

#include <QEvent>

namespace common {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const
{
    if (text() != m_measured_text || minimumWidth() != m_measured_minimum_width) {
        m_measured_text = text();
        m_measured_minimum_width = minimumWidth();
        m_known_heights.clear();
    }
    for (const KnownHeight& known : m_known_heights)
        if (known.width == width)
            return known.height;
    const int height = QLabel::heightForWidth(width);
    if (m_known_heights.size() == 8)
        m_known_heights.erase(m_known_heights.begin());
    m_known_heights.push_back({ width, height });
    return height;
}

void WrappedLabel::changeEvent(QEvent* event)
{
    // What else changes the height (the text, the smallest width) is
    // compared on each question.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        m_known_heights.clear();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

} // namespace common
