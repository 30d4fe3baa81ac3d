// Form1: the Quick Help window: the help text, read-only and scrollable, built once
// when the window is made. Its Ok button and Esc only hide it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tobrin {

class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

public slots:
    void reject() override;

private:
    void ok_clicked();

    QPlainTextEdit* m_help_text { nullptr };
    QPushButton* m_ok_button { nullptr };
};

} // namespace tobrin
