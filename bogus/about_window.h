// Form2: the about window of bogus: what the program is for, the files it needs and
// the terms it comes with. It only shows texts; it opens over the main window
// without blocking it, and Esc or its button closes it.
#pragma once

#include <QDialog>

namespace bogus {

class AboutWindow final : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);

private:
    void close_clicked();
};

} // namespace bogus
