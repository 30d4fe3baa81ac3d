// A help text in a window of its own, such as the list of a program's keys:
// the read-only, scrolling text field Text1 and a Close button under it. It
// is a normal top-level window, transient for no other, so a window manager
// keeps it beside the program's main window rather than above it; Close and
// Esc close it. The program gives its name, title and text.
#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

namespace common {

class HelpTextWindow final : public QWidget {
public:
    // name is the objectName, caption the text field's accessible name; the
    // text's paragraphs end with LF or CR LF.
    HelpTextWindow(const QString& name, const QString& title, const QString& caption, std::string_view text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace common
