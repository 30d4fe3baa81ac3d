// A label whose text wraps at word boundaries and that keeps the heights it
// has worked out for a width: the layouts ask for the same few widths many
// times over while a window is laid out, and each answer lays the whole text
// out. What the label shows and how it draws are QLabel's own.
#pragma once

#include <QLabel>
#include <vector>

namespace common {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text = {}, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct KnownHeight {
        int width;
        int height;
    };
    // The text and smallest width the heights were worked out for.
    mutable QString m_measured_text;
    mutable int m_measured_minimum_width { 0 };
    mutable std::vector<KnownHeight> m_known_heights;
};

} // namespace common
