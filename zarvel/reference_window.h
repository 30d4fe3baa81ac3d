// preferred, octaves, keyboard: the reference windows of zarvel, "Preferred Values", "Octaves and
// Q" and "Keyboard": a fixed text in a monospaced font, built afresh each time the window is
// made, and an Ok button that closes it. The texts come from reference_texts.
#pragma once

#include "common/widgets/text_window.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace zarvel {

class ReferenceWindow : public QWidget {
protected:
    // The text is the list, built afresh for each window made.
    ReferenceWindow(const QString& object_name, const QString& caption, const std::string& text,
        common::TextAccess access);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ok_clicked();

    QPlainTextEdit* m_list { nullptr };
    QPushButton* m_ok_button { nullptr };
};

class PreferredWindow final : public ReferenceWindow {
public:
    PreferredWindow();
};

class OctavesWindow final : public ReferenceWindow {
public:
    OctavesWindow();
};

// The keys and access keys of the main window, to read rather than edit.
class KeyboardWindow final : public ReferenceWindow {
public:
    KeyboardWindow();
};

// The font of the lists: Courier New where it is installed and fixed pitch,
// else another fixed-pitch font.
QFont reference_font();

} // namespace zarvel
