// Measures how readable the texts of a window are as it is drawn: the
// contrast between each text and the background it sits on, read from the
// rendered pixels, so that whatever sets the colours (palette, style sheet,
// painting) is measured the same. Also a dark palette such as a dark desktop
// theme gives, to render the windows under.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace common::test_support {

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double contrast_ratio(const QColor& a, const QColor& b);

// Dark backgrounds with light text, as a dark desktop theme has.
QPalette dark_palette();

struct TextContrast {
    QString control; // objectName, or class and text when it has none
    QString text;
    double ratio { 0 };
};

// The contrast of every visible and enabled caption, check box and radio
// button text, group box title and text field of the window (its child
// windows excluded): in the area where the text is drawn, the pixel farthest
// from the background against the background, the colour most of the area
// has. Controls without text, and fields whose text is selected (drawn in
// the theme's own selection colours), are left out.
std::vector<TextContrast> text_contrasts(QWidget& window);

// The desktop colours a window test runs under: the light palette the
// program starts with, a dark one from the start, or a dark one that arrives
// while the windows are open, as when the user switches the desktop's theme.
enum class Theme { Light, Dark, TurnsDark };
inline constexpr Theme every_theme[] = { Theme::Light, Theme::Dark, Theme::TurnsDark };

// Sets the application palette for one theme while it lives (Dark at once,
// TurnsDark at windows_open()), and puts the previous palette back after.
class ThemeScene {
public:
    explicit ThemeScene(Theme theme);
    ~ThemeScene();
    ThemeScene(const ThemeScene&) = delete;
    ThemeScene& operator=(const ThemeScene&) = delete;

    // Call once the windows are shown.
    void windows_open();
    Theme theme() const { return m_theme; }
    QString name() const;

private:
    Theme m_theme;
    QPalette m_previous;
};

// The shown top-level window of that objectName, or none.
QWidget* shown_window(const QString& name);

// Checks that the window has texts and that each reads at 4.5:1 or better;
// the scene names the situation in the failure messages.
void expect_readable(QWidget& window, const QString& scene);

// expect_readable for each shown top-level window of these objectNames (one
// not shown fails), and under the palette that turns dark while they are open
// a snapshot of each, named "PROGRAM_NAME_dark".
void expect_windows_readable(const ThemeScene& scene, const QString& program, const QStringList& names);

} // namespace common::test_support
