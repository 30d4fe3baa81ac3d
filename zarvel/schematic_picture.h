// The schematic of zarvel's multiple-feedback bandpass filter, drawn with
// QPainter so that it scales with its widget. It only draws; hover help is
// wired by the window that holds it.
#pragma once

#include <QWidget>

namespace zarvel {

// IN, R1 to the junction, R2 to ground, one C from the junction over to the
// output, the other C to the inverting input, R3 from there to the output,
// the non-inverting input grounded, OUT. Black on white.
class SchematicPicture final : public QWidget {
public:
    explicit SchematicPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvel
