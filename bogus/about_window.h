// The about window of bogus: what the program is for, the files it needs and
// the terms it comes with. It only shows texts.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace bogus {

class Form2 final : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

private:
    void command1_click();

    QLabel* Label1 { nullptr };
    QLabel* Label5 { nullptr };
    QLabel* Label3 { nullptr };
    QLabel* Label4 { nullptr };
    QLabel* Label2 { nullptr };
    QLabel* Label7 { nullptr };
    QLabel* Label6 { nullptr };
    QPushButton* Command1 { nullptr };
};

} // namespace bogus
