#include "zarvel/reference_window.h"

#include "common/desktop.h"
#include "common/widgets/text_window.h"
#include "zarvel/reference_texts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvel {

namespace {

// The first of the families whose matched font is fixed pitch, else the
// desktop's fixed font.
QFont first_fixed_pitch(const QStringList& families)
{
    for (const QString& family : families) {
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

QFont reference_font()
{
    // The lists line up in columns only in a fixed-pitch font, and a name
    // alone does not promise one: the font matching may put a proportional
    // font in place of a missing Courier New, and a desktop's fixed font may
    // not be fixed pitch either. DejaVu Sans Mono comes with the program's
    // dependencies.
    const QStringList candidates { "Courier New", "Liberation Mono", "DejaVu Sans Mono" };
    QFont font = first_fixed_pitch(candidates);
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

ReferenceWindow::ReferenceWindow(
    const QString& object_name, const QString& caption, const std::string& text, common::TextAccess access)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(object_name);
    setWindowTitle(caption);
    common::set_colours(*this, Qt::white, Qt::black);

    auto* layout = new QVBoxLayout(this);
    // Where the user may edit the list, the changes go with the window.
    m_list = common::add_text_field(this, layout, caption, text, access);
    m_list->setFont(reference_font());
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A list to read, not to lay out: Tab goes on to Ok instead of typing.
    m_list->setTabChangesFocus(true);

    m_ok_button = common::add_button_row(this, layout, "Command1", "&Ok");
    m_ok_button->setAutoDefault(true); // Enter on the focused button presses it
    connect(m_ok_button, &QPushButton::clicked, this, &ReferenceWindow::ok_clicked);
    resize(560, 440);
}

void ReferenceWindow::ok_clicked() { close(); }

void ReferenceWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

PreferredWindow::PreferredWindow()
    : ReferenceWindow("preferred", "Preferred Values", preferred_text(), common::TextAccess::Editable)
{
}

OctavesWindow::OctavesWindow()
    : ReferenceWindow("octaves", "Octaves and Q", octaves_text(), common::TextAccess::Editable)
{
}

KeyboardWindow::KeyboardWindow()
    : ReferenceWindow("keyboard", "Keyboard", keyboard_text(), common::TextAccess::ReadOnly)
{
}

} // namespace zarvel
