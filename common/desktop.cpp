#include "common/desktop.h"

#include "common/text_file.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace common {

namespace {

MessageHandler& message_handler()
{
    static MessageHandler handler;
    return handler;
}

class EventHook final : public QObject {
public:
    EventHook(QWidget* target, std::function<bool(QEvent&)> filter)
        : QObject(target)
        , m_filter(std::move(filter))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_filter(*event); }

private:
    std::function<bool(QEvent&)> m_filter;
};

} // namespace

MessageResult show_message(
    QWidget* parent, const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
{
    MessageRequest request { text, title.isEmpty() ? QCoreApplication::applicationName() : title, buttons,
        icon };
    if (message_handler())
        return message_handler()(request);

    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    box.setText(text);
    box.setIcon(icon == MessageIcon::Stop   ? QMessageBox::Critical
            : icon == MessageIcon::Question ? QMessageBox::Question
                                            : QMessageBox::NoIcon);
    struct Button {
        QMessageBox::StandardButton standard;
        MessageResult result;
        QString caption; // "" keeps the standard caption
    };
    std::vector<Button> shown;
    switch (buttons) {
    case MessageButtons::Ok:
        shown = { { QMessageBox::Ok, MessageResult::Ok, {} } };
        break;
    case MessageButtons::YesNo:
        shown = { { QMessageBox::Yes, MessageResult::Yes, {} }, { QMessageBox::No, MessageResult::No, {} } };
        break;
    case MessageButtons::YesNoCancel:
        shown = { { QMessageBox::Yes, MessageResult::Yes, {} }, { QMessageBox::No, MessageResult::No, {} },
            { QMessageBox::Cancel, MessageResult::Cancel, {} } };
        break;
    case MessageButtons::QuitCancel:
        shown = { { QMessageBox::Discard, MessageResult::Quit, QStringLiteral("Quit Without Saving") },
            { QMessageBox::Cancel, MessageResult::Cancel, {} } };
        break;
    }
    for (const Button& button : shown) {
        QPushButton* added = box.addButton(button.standard);
        if (!button.caption.isEmpty())
            added->setText(button.caption);
        if (button.result == default_answer(buttons))
            box.setDefaultButton(added);
        if (button.result == MessageResult::No || button.result == MessageResult::Cancel)
            box.setEscapeButton(added);
    }
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Button& button : shown) {
        if (button.standard == pressed)
            return button.result;
    }
    // Closed by its title bar: as Esc, or OK on a box with OK alone.
    return buttons == MessageButtons::Ok   ? MessageResult::Ok
        : buttons == MessageButtons::YesNo ? MessageResult::No
                                           : MessageResult::Cancel;
}

MessageResult default_answer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
        return MessageResult::Yes;
    case MessageButtons::YesNoCancel:
    case MessageButtons::QuitCancel:
        return MessageResult::Cancel;
    }
    return MessageResult::Ok;
}

MessageHandler set_message_handler(MessageHandler handler)
{
    return std::exchange(message_handler(), std::move(handler));
}

QString choose_save_path(QWidget* parent, const SaveRequest& request, const SaveDialog& dialog)
{
    auto standard = [&](const QString& suggested) {
        QFileDialog chooser(parent, request.title, suggested, request.filter);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog would ask about the name as typed, before the suffix is
        // added, and so miss the file that is really replaced: the question
        // is asked below instead.
        chooser.setOption(QFileDialog::DontConfirmOverwrite);
        return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
    };
    QString suggested = request.suggested;
    for (;;) {
        QString path = dialog ? dialog(parent, suggested) : standard(suggested);
        if (path.isEmpty())
            return {};
        const QString ending = "." + request.suffix;
        if (!request.suffix.isEmpty() && !path.endsWith(ending, Qt::CaseInsensitive))
            path += ending;
        const QFileInfo target(path);
        if (!target.exists() && !target.isSymLink())
            return path;
        const QString question
            = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(target.fileName());
        if (show_message(parent, question, request.title, MessageButtons::YesNo, MessageIcon::Question)
            == MessageResult::Yes)
            return path;
        suggested = path;
    }
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

void end_program()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

bool close_on_escape(QWidget& window, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    window.close();
    return true;
}

void on_event(QWidget* target, std::function<bool(QEvent&)> filter)
{
    new EventHook(target, std::move(filter));
}

void on_event(QWidget* target, QEvent::Type type, std::function<void()> handler)
{
    if (type == QEvent::MouseMove)
        target->setMouseTracking(true);
    on_event(target, [type, handler = std::move(handler)](QEvent& event) {
        if (event.type() == type)
            handler();
        return false;
    });
}

void on_key(
    QWidget* target, std::initializer_list<int> keys, KeyModifiers modifiers, std::function<void()> handler)
{
    on_event(target, [keys = std::vector<int>(keys), modifiers, handler = std::move(handler)](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& press = static_cast<const QKeyEvent&>(event);
        if (std::find(keys.begin(), keys.end(), press.key()) == keys.end())
            return false;
        if (modifiers == KeyModifiers::None && (press.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        handler();
        return true;
    });
}

QString caption_without_markers(const QString& caption)
{
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        name += caption[i];
    }
    return name;
}

void name_control(QWidget* control, const QString& object_name, const QString& caption)
{
    control->setObjectName(object_name);
    control->setAccessibleName(caption_without_markers(caption));
}

QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string to_text(const QString& text) { return text.toStdString(); }

void set_colours(QWidget& widget, const QColor& background, const QColor& text)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Active, QPalette::WindowText, text);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, text);
    // A disabled caption is greyed, halfway to the background.
    colours.setColor(QPalette::Disabled, QPalette::WindowText,
        QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
            (text.blue() + background.blue()) / 2));
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

std::string locale_decimal_separator() { return QLocale().decimalPoint().toStdString(); }

std::string program_dir() { return to_text(QCoreApplication::applicationDirPath()); }

bool DesktopProgramStarter::start_program(const std::string& command_line, int)
{
    const auto words = split_command_line(command_line);
    if (words.empty())
        return false;
    return start_detached(find_program(words.front(), own_program_folder()), words);
}

void open_document(const QString& address) { QDesktopServices::openUrl(QUrl::fromUserInput(address)); }

} // namespace common
