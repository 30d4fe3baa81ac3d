// The two drawings of zarvel: the schematic of the multiple-feedback bandpass
// filter and the maker's logo, drawn with QPainter so they scale with their
// widgets. They only draw; hover help is wired by the windows that hold them.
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

class LogoPicture final : public QWidget {
public:
    explicit LogoPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvel
