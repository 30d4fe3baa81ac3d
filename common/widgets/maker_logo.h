// The maker's logo, Vandra's badge: a white V over a yellow sine wave on a
// navy rounded square. Every window that shows the maker's mark paints this
// one; where it stands and how large is the window's choice.
#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

namespace common {

// Paints the logo to fill area; it is drawn for 64 by 64 and scaled from there.
void paint_maker_logo(QPainter& painter, const QRectF& area);

// The logo as a widget of fixed size.
class MakerLogo final : public QWidget {
public:
    explicit MakerLogo(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace common
