// Form4: the equivalent-circuit window: a drawing of the transformer's lumped
// equivalent circuit with a legend, and hot spots over each part that name it
// in the information line. It explains; it calculates nothing.
#pragma once

#include <QWidget>

class QLabel;

namespace transformer {

class EquivalentCircuitWindow final : public QWidget {
public:
    explicit EquivalentCircuitWindow(QWidget* parent = nullptr);

    // The hot spots and their texts, in the order of their names Label10 ... Label22.
    static QStringList hot_spot_texts();

private:
    void hot_spot_mouse_move(int index);

    QLabel* m_part_text { nullptr };
};

} // namespace transformer
