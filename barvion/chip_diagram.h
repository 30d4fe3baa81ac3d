// The picture beside the calculator's fields: the driver chip's pins 6, 7 and
// 8, with R1 between the reference output and the adjust pin, R2 from there
// to ground, and the reference voltage marked from the pin 6 and 7 junction
// to ground. It only draws; it has no events.
#pragma once

#include <QFrame>

namespace barvion {

class ChipDiagram final : public QFrame {
public:
    explicit ChipDiagram(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 250, 220 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace barvion
