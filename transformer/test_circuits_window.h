// Form5: the test-circuits window: drawings of the two bench set-ups that measure a
// winding's resistance and the -3 dB frequency, with hot spots over each
// part that explain it in the heading and description below the picture.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace transformer {

struct TestCircuitHelp {
    const char* hot_spot;
    const char* heading;
    std::vector<const char*> paragraphs;
};

class TestCircuitsWindow final : public QWidget {
public:
    explicit TestCircuitsWindow(QWidget* parent = nullptr);

    // The hot spots Label10 ... Label18 with their headings and paragraphs.
    static const std::vector<TestCircuitHelp>& hot_spot_help();
    // The paragraphs joined by one empty line (CR LF twice).
    static QString description(const TestCircuitHelp& help);

private:
    void hot_spot_mouse_move(const TestCircuitHelp& help);

    QLabel* m_heading { nullptr };
    QLabel* m_description { nullptr };
};

} // namespace transformer
