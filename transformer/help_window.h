// Form2: the help window: one read-only, scrolling text that explains the
// measurements, the correcting formulas and every result. The text itself
// comes from help_text; this window only shows it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace transformer {

class HelpWindow final : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

private:
    QPlainTextEdit* m_text { nullptr };
};

} // namespace transformer
