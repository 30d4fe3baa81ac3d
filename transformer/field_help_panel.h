// Label42, the instructions panel of the main window: as the mouse passes over
// a caption or button that explains itself, or the keyboard brings the focus
// to it or to the caption's field, the panel shows that control's text from
// field_help. The texts are drawn as captions are ("&" underlines
// the next letter), and the panel stays tall enough for the longest of them.
#pragma once

#include "common/widgets/wrapped_label.h"

#include <QStringList>
#include <functional>

namespace transformer {

class FieldHelpPanel final : public common::WrappedLabel {
public:
    FieldHelpPanel();

    // Explains the controls inside window that have a text; a click on one of
    // the captions that name a measurement calls open_test_circuits.
    void explain_controls(QWidget& window, const std::function<void()>& open_test_circuits);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int flags() const;
    QRect text_area() const;
    void fit_longest_text();
    int text_height(const QString& text, int width) const;

    QStringList m_texts;
    int m_fitted_width { -1 };
};

} // namespace transformer
