// The desktop services the program windows share, over Qt: message boxes with
// a seam through which tests answer them, single-instance secondary windows,
// the busy pointer, event hooks for the events Qt widgets do not signal,
// starting programs, opening web addresses and printing a window's image.
// The calculations live in the engines; this layer only shows and starts.
#pragma once

#include "common/program_starter.h"
#include "common/text_file.h"

#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class QKeyEvent;

namespace common {

enum class MessageButtons {
    Ok,
    YesNo, // Yes is the default
    YesNoCancel, // Cancel is the default
    QuitCancel, // "Quit Without Saving" and "Cancel"; Cancel is the default
};
enum class MessageIcon { None, Stop, Question };
enum class MessageResult { Ok, Yes, No, Cancel, Quit };

// The button Enter presses on a box with these buttons.
MessageResult default_answer(MessageButtons buttons);

struct MessageRequest {
    QString text;
    QString title;
    MessageButtons buttons { MessageButtons::Ok };
    MessageIcon icon { MessageIcon::None };
};

// Shows a modal message box and returns the button pressed; Esc presses No
// or Cancel. An empty title gives the program's own title (the application
// name).
MessageResult show_message(QWidget* parent, const QString& text, const QString& title = {},
    MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

// While a handler is installed, show_message hands it the request instead of
// showing a box. Returns the handler it replaced.
using MessageHandler = std::function<MessageResult(const MessageRequest&)>;
MessageHandler set_message_handler(MessageHandler handler);

// What a save dialog asks for. suffix ("pdf") is added to a chosen name that
// does not end with it.
struct SaveRequest {
    QString title;
    QString suggested; // the path the dialog starts at
    QString filter; // "PDF files (*.pdf)"
    QString suffix;
};
// Stands for the save dialog: the path chosen, "" when cancelled.
using SaveDialog = std::function<QString(QWidget* parent, const QString& suggested)>;

// Asks where to save: the dialog (the standard one when dialog is empty),
// then the suffix added, and only then, when a file of the final name is
// there, the question whether to replace it, through show_message. No goes
// back to the dialog. "" when the user cancels.
QString choose_save_path(QWidget* parent, const SaveRequest& request, const SaveDialog& dialog = {});

// Shows the window held in slot, creating it first when it is not open; a
// window created here is destroyed when closed. Showing an open window brings
// it to the front, out of the task bar when it was minimised.
template <typename Window, typename Factory> Window* show_window(QPointer<Window>& slot, Factory make)
{
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A minimised window comes back as it was before, so that it is in front.
    if (slot->isMinimized())
        slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

// Ends the program at once: every window closes without a question (each
// still sees its close event), then the event loop stops.
void end_program();

// For a window's keyPressEvent: Esc closes the window, as its Ok button does.
// True when it did; any other key is left to the caller.
bool close_on_escape(QWidget& window, const QKeyEvent& event);

// Shows the busy pointer over the program for as long as it lives.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The one event hook the widgets share, for the events Qt widgets do not
// signal: filter sees every event target receives, before the target does,
// and returns true to keep the event from the target. The hook lives as long
// as the target.
void on_event(QWidget* target, std::function<bool(QEvent&)> filter);

// Calls handler whenever target receives an event of the given type; the
// event still goes on to the target. Asking for mouse moves turns on mouse
// tracking, so moves are seen without a button held.
void on_event(QWidget* target, QEvent::Type type, std::function<void()> handler);

// Which presses of a key on_key takes: with any modifiers held, or only with
// none (the keypad's aside, so that the keypad's keys count too).
enum class KeyModifiers { Any, None };

// Calls handler when target receives a press of one of keys, and keeps that
// press from the target, so that it does not also type or move.
void on_key(
    QWidget* target, std::initializer_list<int> keys, KeyModifiers modifiers, std::function<void()> handler);

// A caption without its access-key markers: "&Calculate" gives "Calculate",
// "Mains Voltage && Freq." gives "Mains Voltage & Freq.".
QString caption_without_markers(const QString& caption);
// Sets a control's objectName and its accessible name (the caption without markers).
void name_control(QWidget* control, const QString& object_name, const QString& caption);

// Gives the widget and its children a fixed background and text colour
// together, so that its captions stay readable under any desktop palette,
// also when the palette changes while the program runs. Fields, buttons and
// menus keep following the palette.
void set_colours(QWidget& widget, const QColor& background, const QColor& text);

// Text between the engines (8-bit std::string) and the widgets.
QString to_qt(std::string_view text);
std::string to_text(const QString& text);

// The decimal separator of the user's locale.
std::string locale_decimal_separator();
// The folder the running program was started from.
std::string program_dir();

// Starts programs as detached processes of their own (start_detached), without
// a shell. A bare program name is looked for in the running program's own
// folder first, then on the PATH. Window styles are requests the platform may
// not be able to honour.
class DesktopProgramStarter final : public ProgramStarter {
public:
    bool start_program(const std::string& command_line, int style) override;
};

// Opens a web address or document with the desktop's default handler.
void open_document(const QString& address);

} // namespace common
