#include "common/testing/layout_fit.h"

#include "common/testing/snapshot.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>

namespace common::test_support {

namespace {

QString size_text(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

QString name_of(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// The room a label's text takes at the label's present width: one line of
// the text's own width, or a wrapped text's height at that width and its
// longest word across.
QSize text_room(const QLabel& label)
{
    if (!label.wordWrap())
        return label.sizeHint();
    return { label.minimumSizeHint().width(), label.heightForWidth(label.width()) };
}

bool is_scroll_viewport(const QWidget& widget)
{
    auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area != nullptr && area->viewport() == &widget;
}

// The widget around the label that cuts off part of the rectangle its text
// takes, or none. The inside of a scroll area shows the rest when scrolled,
// so the search ends there.
const QWidget* cutting_widget(const QLabel& label, QRect text_rect, const QWidget& window)
{
    const QWidget* inner = &label;
    while (inner != &window && inner->parentWidget() != nullptr) {
        const QWidget* outer = inner->parentWidget();
        if (is_scroll_viewport(*outer))
            return nullptr;
        text_rect.translate(inner->pos());
        if (!outer->rect().contains(text_rect))
            return outer;
        inner = outer;
    }
    return nullptr;
}

QString why_clipped(const QLabel& label, const QWidget& window)
{
    const QSize needed = text_room(label);
    const QSize box = label.size();
    if (needed.width() > box.width() || needed.height() > box.height())
        return QStringLiteral("needs %1, has %2").arg(size_text(needed), size_text(box));
    const QRect text_rect
        = QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed, label.rect());
    if (const QWidget* outer = cutting_widget(label, text_rect, window))
        return QStringLiteral("cut off by %1").arg(name_of(*outer));
    return {};
}

qreal asked_scale()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1;
}

QSize room_on_smallest_screen() { return smallest_screen - window_frame_room; }

} // namespace

QStringList clipped_label_texts(QWidget& window)
{
    // Texts set since the last layout are measured in their new places.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QLabel*> labels = window.findChildren<QLabel*>();
    if (auto* label = qobject_cast<QLabel*>(&window))
        labels.prepend(label);
    QStringList clipped;
    for (QLabel* label : labels) {
        // A label of a window of its own is checked with that window.
        if (label->window() != &window || !label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const QString why = why_clipped(*label, window);
        if (!why.isEmpty())
            clipped << QStringLiteral("%1: %2 (%3)")
                           .arg(name_of(*label), label->text().simplified().left(60), why);
    }
    return clipped;
}

QSize smallest_size(QWidget& window)
{
    // A minimum the window was given stands; without one its layout's holds.
    QSize least = window.minimumSize();
    const QSize hint = window.minimumSizeHint();
    if (least.width() == 0)
        least.setWidth(qMax(0, hint.width()));
    if (least.height() == 0)
        least.setHeight(qMax(0, hint.height()));
    QLayout* layout = window.layout();
    if (layout != nullptr && layout->hasHeightForWidth()) {
        // The window is given the widest width it may take, where its texts
        // wrap into the fewest lines.
        const int width = qBound(least.width(), room_on_smallest_screen().width(), window.maximumWidth());
        least.setHeight(qMax(least.height(), layout->totalMinimumHeightForWidth(width)));
    }
    return least;
}

bool on_smallest_screen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->size() == smallest_screen;
}

QStringList layout_faults(QWidget& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    const QSize room = room_on_smallest_screen();
    const QSize least = smallest_size(window);
    if (least.width() > room.width() || least.height() > room.height())
        faults << QStringLiteral("cannot be made smaller than %1, the screen leaves %2")
                      .arg(size_text(least), size_text(room));
    else if (window.width() > room.width() || window.height() > room.height())
        faults << QStringLiteral("opens at %1, the screen leaves %2")
                      .arg(size_text(window.size()), size_text(room));
    for (const QString& label : clipped_label_texts(window))
        faults << label;
    for (QString& fault : faults)
        fault.prepend(name_of(window) + " / ");
    return faults;
}

QStringList layout_faults_of_open_windows()
{
    QStringList faults;
    // A run asked to scale that does not measures nothing of what it is for.
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (!qFuzzyCompare(window->devicePixelRatioF(), scale))
            faults << QStringLiteral("%1 / shown at scale %2, not %3")
                          .arg(name_of(*window))
                          .arg(window->devicePixelRatioF())
                          .arg(scale);
        faults << layout_faults(*window);
    }
    return faults;
}

void save_snapshots_of_open_windows(const QString& prefix)
{
    const QString scale = QString::number(asked_scale()).replace('.', '_') + 'x';
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            save_snapshot(*window, QStringLiteral("%1_%2_%3").arg(prefix, name_of(*window), scale));
}

} // namespace common::test_support
