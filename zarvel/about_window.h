// Aboutbox: the about window of zarvel: the maker, the version, the credits and a note
// on the limits of the filter. Fixed content; its Ok button closes it.
#pragma once

#include <QWidget>

class QPushButton;

namespace zarvel {

class AboutWindow final : public QWidget {
public:
    AboutWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ok_clicked();

    QPushButton* m_ok_button { nullptr };
};

} // namespace zarvel
