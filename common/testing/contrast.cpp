/*
 * Measures text contrast from a window's rendered pixels. text_contrasts grabs the window once,
 * asks text_area where each visible, enabled control draws its text, counts the colours in that
 * rectangle, takes the most common as the background and reports the strongest ratio any pixel
 * there reaches against it. channel, luminance and ratio_of compute the relative luminance and
 * ratio that contrast_ratio also returns. ThemeScene swaps the application palette for
 * dark_palette and puts the previous one back when it ends. expect_readable and
 * expect_windows_readable turn the readings into gtest checks, with a snapshot under the palette
 * that turns dark.
 */
#include "common/testing/contrast.h"

#include "common/testing/snapshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace common::test_support {

namespace {

// Turns an 8-bit sRGB channel into its linear value: 0 gives 0 and 255 gives 1, and values below
// 0.04045 of full scale take the straight segment, so 10 becomes 10/255/12.92, about 0.0030.
double channel(double value)
{
    value /= 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, with green counting most, so white gives 1.0 and black 0.
double luminance(QRgb colour)
{
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
        + 0.0722 * channel(qBlue(colour));
}

// Lighter over darker, each plus 0.05, so argument order does not matter: white against black
// gives 1.05 / 0.05 = 21, and equal colours give 1.
double ratio_of(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Names a control in failure messages: its objectName, or else its class and the first 30
// characters of its text, as in QLabel "Save as".
QString name_of(const QWidget& control, const QString& text)
{
    if (!control.objectName().isEmpty())
        return control.objectName();
    return QStringLiteral("%1 \"%2\"").arg(control.metaObject()->className(), text.left(30));
}

// Where the control draws its text, in its own coordinates, and the text;
// nothing for a control that shows no text.
struct TextArea {
    QRect area;
    QString text;
    QRect cursor {}; // a text cursor, drawn apart from the text
};

// Finds the text rectangle by control type; any type not handled here gives nothing, so
// text_contrasts skips it.
std::optional<TextArea> text_area(QWidget& control)
{
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        // A label showing a pixmap, or only blanks, has no text to measure.
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        return TextArea { label->contentsRect(), label->text() };
    }
    if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
        // Both checked types derive from QAbstractButton, so the static_cast holds.
        auto* button = static_cast<QAbstractButton*>(&control);
        if (button->text().trimmed().isEmpty())
            return std::nullopt;
        bool check = qobject_cast<QCheckBox*>(&control) != nullptr;
        QStyle* style = control.style();
        // Right of the indicator, whose own outline is no text.
        int indicator
            = style->pixelMetric(
                  check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, &control)
            + style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                nullptr, &control);
        // The area begins after the indicator width plus the label spacing: with an indicator of
        // 16 and a spacing of 4, it runs from x = 20 to the right edge.
        return TextArea { control.rect().adjusted(indicator, 0, 0, 0), button->text() };
    }
    if (auto* box = qobject_cast<QGroupBox*>(&control)) {
        if (box->title().trimmed().isEmpty())
            return std::nullopt;
        // The option is filled in the way the group box would fill it for painting, so the style
        // returns the label rectangle it actually uses. The check box sub-control is added when
        // the box is checkable, so the style lays out the label together with it.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.lineWidth = 1;
        QRect label
            = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return TextArea { label, box->title() };
    }
    if (auto* field = qobject_cast<QLineEdit*>(&control)) {
        // Selected text is drawn in the theme's own selection colours.
        if (field->displayText().trimmed().isEmpty() || field->hasSelectedText())
            return std::nullopt;
        // Inside the frame, whose outline (and focus mark) is no text.
        QStyleOptionFrame option;
        option.initFrom(field);
        // Without a frame the frame width is 0, so there is no outline to leave out of the
        // contents rectangle.
        option.lineWidth = field->hasFrame()
            ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
            : 0;
        // The extra one-pixel inset on each side keeps the edge of the frame out of the measured
        // area.
        QRect inside = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .adjusted(1, 1, -1, -1);
        // The cursor is drawn in the text colour but is no text; the query
        // gives a band around it, drawn at its middle.
        QRect cursor;
        // Only a focused field draws a cursor; otherwise the cursor rectangle stays empty and
        // excludes no pixel.
        if (field->hasFocus()) {
            QRect band = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            // A strip 3 pixels wide centred on the band: a band from x = 40 to 49 has its centre
            // at 44, so the pixels from 43 to 45 are left out.
            cursor = QRect(band.center().x() - 1, band.top(), 3, band.height());
        }
        return TextArea { inside, field->displayText(), cursor };
    }
    // Plain and rich text edits draw their text in the viewport, so the area is the viewport
    // mapped into the control's coordinates.
    QWidget* viewport = nullptr;
    QString text;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&control)) {
        viewport = edit->viewport();
        text = edit->toPlainText();
    } else if (auto* edit = qobject_cast<QTextEdit*>(&control)) {
        viewport = edit->viewport();
        text = edit->toPlainText();
    }
    // An edit holding only blanks gives nothing, as the other controls do.
    if (viewport && !text.trimmed().isEmpty())
        return TextArea { QRect(viewport->mapTo(&control, QPoint()), viewport->size()), text };
    return std::nullopt;
}

} // namespace

double contrast_ratio(const QColor& a, const QColor& b)
{
    // Takes only the colours' RGB values; alpha plays no part.
    return ratio_of(luminance(a.rgb()), luminance(b.rgb()));
}

QPalette dark_palette()
{
    const QColor window(0x31, 0x36, 0x3b);
    const QColor base(0x1b, 0x1e, 0x20);
    const QColor text(0xfc, 0xfc, 0xfc);
    // The nine colours go in constructor order to window text, button, light, dark, mid, text,
    // bright text, base and window. The roles that follow are then set one by one, and Button gets
    // its own shade.
    QPalette palette(
        text, window, window.lighter(150), window.darker(150), window.darker(120), text, text, base, window);
    palette.setColor(QPalette::Button, QColor(0x3b, 0x40, 0x45));
    palette.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
    palette.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    palette.setColor(QPalette::LinkVisited, QColor(0x9b, 0x59, 0xb6));
    const QColor muted(0x6e, 0x71, 0x75);
    // The disabled text roles share one muted grey. text_contrasts skips disabled controls, so it
    // never measures these.
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, muted);
    return palette;
}

std::vector<TextContrast> text_contrasts(QWidget& window)
{
    // Handles pending events such as layouts and palette changes first, so the grab shows the
    // window as it now stands.
    QCoreApplication::processEvents();
    // One grab per window, converted to RGB32, so every pixel() call reads a colour in the same
    // layout.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<TextContrast> readings;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Skips controls of other top-level windows and controls that are hidden or disabled.
        if (control->window() != &window || !control->isVisibleTo(&window) || !control->isEnabled())
            continue;
        std::optional<TextArea> found = text_area(*control);
        if (!found)
            continue;
        // Only what shows: a parent may clip the control.
        QRect area = found->area & control->visibleRegion().boundingRect();
        // Moved into window coordinates and clipped to the image, so a control that reaches past
        // the grab is measured only where it shows.
        area = area.translated(control->mapTo(&window, QPoint())) & image.rect();
        if (area.isEmpty())
            continue;
        // The cursor is moved the same way; an empty rectangle contains no point, so without focus
        // nothing is excluded.
        const QRect cursor = found->cursor.translated(control->mapTo(&window, QPoint()));
        // Counts each colour over the area, so the background is the pixel value that occurs most
        // often.
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!cursor.contains(x, y))
                    ++counts[image.pixel(x, y)];
        // The most frequent colour wins; on a tie, the colour the hash yields first stays.
        QRgb background = counts.begin().key();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts[background])
                background = it.key();
        // Every counted colour is tried against the background and the highest ratio stands for
        // the text. Black text on white gives 21 even with anti-aliased greys in between; an area
        // of a single colour gives 1.
        const double ground = luminance(background);
        double best = 1.0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            best = std::max(best, ratio_of(ground, luminance(it.key())));
        readings.push_back({ name_of(*control, found->text), found->text, best });
    }
    return readings;
}

// Keeps the palette in force beforehand for the destructor. Dark changes the palette here,
// TurnsDark at windows_open, and Light never does.
ThemeScene::ThemeScene(Theme theme)
    : m_theme(theme)
    , m_previous(QApplication::palette())
{
    if (m_theme == Theme::Dark)
        QApplication::setPalette(dark_palette());
}

ThemeScene::~ThemeScene()
{
    // Processing events after the restore delivers the palette change to windows still open before
    // the scene ends.
    QApplication::setPalette(m_previous);
    QCoreApplication::processEvents();
}

void ThemeScene::windows_open()
{
    // Events are processed for every theme, so the windows settle before they are measured.
    if (m_theme == Theme::TurnsDark)
        QApplication::setPalette(dark_palette());
    QCoreApplication::processEvents();
}

QString ThemeScene::name() const
{
    switch (m_theme) {
    case Theme::Light:
        return QStringLiteral("light palette");
    case Theme::Dark:
        return QStringLiteral("dark palette");
    case Theme::TurnsDark:
        return QStringLiteral("palette turned dark while open");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

// Returns the first visible top-level window with that name; a hidden window of the same name is
// passed over.
QWidget* shown_window(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

// A window with no readings fails, so one where nothing was measured cannot pass. Each reading
// below 4.5 fails with the scene, the window, the control and the first 40 characters of its text.
void expect_readable(QWidget& window, const QString& scene)
{
    const std::vector<TextContrast> readings = text_contrasts(window);
    EXPECT_FALSE(readings.empty()) << scene.toStdString() << ": no text found in "
                                   << window.objectName().toStdString();
    for (const TextContrast& reading : readings)
        EXPECT_GE(reading.ratio, 4.5)
            << scene.toStdString() << ": " << window.objectName().toStdString() << " "
            << reading.control.toStdString() << " \"" << reading.text.left(40).toStdString() << '"';
}

// A window that is not shown adds a failure and the loop goes on to the others; snapshots are
// saved only under TurnsDark, after measuring.
void expect_windows_readable(const ThemeScene& scene, const QString& program, const QStringList& names)
{
    for (const QString& name : names) {
        QWidget* shown = shown_window(name);
        if (shown == nullptr) {
            ADD_FAILURE() << scene.name().toStdString() << ": " << name.toStdString() << " is not shown";
            continue;
        }
        expect_readable(*shown, scene.name());
        if (scene.theme() == Theme::TurnsDark)
            save_snapshot(*shown, QStringLiteral("%1_%2_dark").arg(program, name));
    }
}

} // namespace common::test_support
