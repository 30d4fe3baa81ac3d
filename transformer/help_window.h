// The help window: one read-only, scrolling text that explains the
// measurements, the correcting formulas and every result. The text itself
// comes from help_text; this window only shows it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace transformer {

class Form2 final : public QDialog {
public:
    explicit Form2(QWidget* parent = nullptr);

private:
    QPlainTextEdit* m_text1 { nullptr };
};

} // namespace transformer
