// preferred, octaves: the two reference windows of zarvel, "Preferred Values" and "Octaves and
// Q": a fixed text in a monospaced font, built afresh each time the window is
// made, and an Ok button that closes it. The texts come from reference_texts.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace zarvel {

class ReferenceWindow : public QWidget {
protected:
    // The text is the list, built afresh for each window made.
    ReferenceWindow(const QString& object_name, const QString& caption, const std::string& text);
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

// The font of the lists: Courier New where it is installed and fixed pitch,
// else another fixed-pitch font.
QFont reference_font();

} // namespace zarvel
