// A label that reports a click: the left button pressed and released over
// it, as on a hyperlink caption. QLabel itself has no click.
#pragma once

#include <QLabel>
#include <functional>

namespace barvion {

class LinkLabel final : public QLabel {
public:
    using QLabel::QLabel;
    void on_click(std::function<void()> handler) { m_on_click = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_on_click;
    bool m_pressed { false };
};

} // namespace barvion
