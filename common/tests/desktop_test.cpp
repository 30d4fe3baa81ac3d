#include "common/desktop.h"
#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/save_dialogs.h"
#include "common/testing/wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using common::test_support::put_script;
using common::test_support::wait_for_file;

TEST(ShowMessage, TheSeamSeesTheRequestAndAnswers)
{
    QCoreApplication::setApplicationName("transformer");
    test_support::MessageRecorder recorder;
    recorder.answer(MessageResult::No);
    EXPECT_EQ(
        show_message(nullptr, "Save?", "Vandra Transformer", MessageButtons::YesNo, MessageIcon::Question),
        MessageResult::No);
    EXPECT_EQ(show_message(nullptr, "Done"), MessageResult::Ok);
    ASSERT_EQ(recorder.count(), 2u);
    EXPECT_EQ(recorder.requests()[0].title, "Vandra Transformer");
    EXPECT_EQ(recorder.requests()[0].icon, MessageIcon::Question);
    EXPECT_EQ(recorder.last().title, "transformer") << "no title gives the program's own";
    EXPECT_EQ(recorder.last().text, "Done");
    EXPECT_EQ(show_message(nullptr, "Again?", {}, MessageButtons::YesNo), MessageResult::Yes)
        << "unanswered, a Yes/No box gives its default";
}

TEST(ShowMessage, RealBoxesShowTheirButtonsAndEnterOrEscAnswers)
{
    struct Case {
        const char* name;
        MessageButtons buttons;
        QStringList captions;
        std::optional<Qt::Key> key; // none: the first button is clicked
        MessageResult expected;
    };
    const Case cases[] = {
        { "Enter on Yes/No", MessageButtons::YesNo, { "Yes", "No" }, Qt::Key_Return, MessageResult::Yes },
        { "Esc on Yes/No", MessageButtons::YesNo, { "Yes", "No" }, Qt::Key_Escape, MessageResult::No },
        { "Enter on Yes/No/Cancel", MessageButtons::YesNoCancel, { "Yes", "No", "Cancel" }, Qt::Key_Return,
            MessageResult::Cancel },
        { "Yes clicked", MessageButtons::YesNoCancel, { "Yes", "No", "Cancel" }, std::nullopt,
            MessageResult::Yes },
        { "Enter on Quit/Cancel", MessageButtons::QuitCancel, { "Quit Without Saving", "Cancel" },
            Qt::Key_Return, MessageResult::Cancel },
        { "Esc on Quit/Cancel", MessageButtons::QuitCancel, { "Quit Without Saving", "Cancel" },
            Qt::Key_Escape, MessageResult::Cancel },
        { "Quit clicked", MessageButtons::QuitCancel, { "Quit Without Saving", "Cancel" }, std::nullopt,
            MessageResult::Quit },
    };
    for (const auto& c : cases) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << c.name;
            const QList<QAbstractButton*> buttons = box->buttons();
            for (QAbstractButton* button : buttons)
                captions << caption_without_markers(button->text());
            if (c.key)
                QTest::keyClick(box, *c.key);
            for (QAbstractButton* button : buttons) {
                if (!c.key && caption_without_markers(button->text()) == c.captions.front())
                    button->click();
            }
        });
        EXPECT_EQ(show_message(nullptr, "Question?", "Title", c.buttons), c.expected) << c.name;
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions.join(" | ").toStdString(), expected.join(" | ").toStdString()) << c.name;
    }
}

TEST(Captions, AccessKeyMarkersAreDropped)
{
    EXPECT_EQ(caption_without_markers("&Calculate"), "Calculate");
    EXPECT_EQ(caption_without_markers("Mains Voltage && Freq."), "Mains Voltage & Freq.");
    EXPECT_EQ(caption_without_markers("Clear &All"), "Clear All");
    EXPECT_EQ(caption_without_markers("Rated VA"), "Rated VA");
    QLineEdit field;
    name_control(&field, "Text7", "Rated &VA");
    EXPECT_EQ(field.objectName(), "Text7");
    EXPECT_EQ(field.accessibleName(), "Rated VA");
}

TEST(ShowWindow, OneInstanceDestroyedWhenClosed)
{
    QPointer<QLabel> slot;
    int made = 0;
    auto make = [&] {
        ++made;
        return new QLabel("help");
    };
    QLabel* first = show_window(slot, make);
    QLabel* again = show_window(slot, make);
    EXPECT_EQ(first, again);
    EXPECT_EQ(made, 1);
    first->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(first->isMinimized());
    EXPECT_EQ(show_window(slot, make), first);
    EXPECT_FALSE(first->isMinimized()) << "a minimised window comes back to the front";
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(slot.isNull());
    show_window(slot, make);
    EXPECT_EQ(made, 2);
    delete slot.data();
}

TEST(EventHooks, DoubleClickAndFocusLossReachTheHandler)
{
    QWidget window;
    auto* field = new QLineEdit("text", &window);
    auto* other = new QLineEdit(&window);
    int double_clicks = 0, focus_losses = 0;
    on_event(field, QEvent::MouseButtonDblClick, [&] { field->clear(), ++double_clicks; });
    on_event(field, QEvent::FocusOut, [&] { ++focus_losses; });
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(double_clicks, 1);
    EXPECT_EQ(field->text(), "");
    field->setFocus();
    other->setFocus();
    EXPECT_EQ(focus_losses, 1);
}

// A key hook takes only the presses it names, and keeps them from the field;
// with KeyModifiers::None a held Shift or Control lets the press through,
// while the keypad's own key still counts.
TEST(EventHooks, KeyHooksTakeTheirKeysAndKeepThemFromTheTarget)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    int spaces = 0, enters = 0;
    on_key(field, { Qt::Key_Space }, KeyModifiers::None, [&] { ++spaces; });
    on_key(field, { Qt::Key_Return, Qt::Key_Enter }, KeyModifiers::Any, [&] { ++enters; });
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        int spaces;
        int enters;
        QString typed;
    };
    const Row rows[] = {
        { Qt::Key_Space, Qt::NoModifier, 1, 0, "" },
        { Qt::Key_Space, Qt::KeypadModifier, 1, 0, "" },
        { Qt::Key_Space, Qt::ShiftModifier, 0, 0, " " },
        { Qt::Key_Return, Qt::NoModifier, 0, 1, "" },
        { Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, 0, 1, "" },
        { Qt::Key_A, Qt::NoModifier, 0, 0, "a" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        field->clear();
        spaces = enters = 0;
        QTest::keyClick(field, static_cast<Qt::Key>(row.key), row.modifiers);
        EXPECT_EQ(spaces, row.spaces);
        EXPECT_EQ(enters, row.enters);
        EXPECT_EQ(field->text(), row.typed) << "a taken press types nothing";
    }
}

TEST(BusyPointer, ShowsWhileAliveOnly)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyPointer busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StartProgram, StartsARealProgramDetached)
{
    QTemporaryDir dir;
    QString target = dir.filePath("made by touch");
    DesktopProgramStarter starter;
    EXPECT_TRUE(starter.start_program("touch \"" + to_text(target) + "\"", style_minimized));
    EXPECT_TRUE(wait_for_file(target));
}

TEST(StartProgram, QuotedPathWithSpacesAndOwnFolderFirst)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("my tools");
    QString script = dir.filePath("my tools/leave mark");
    QString mark = dir.filePath("mark");
    put_script(to_text(script), to_text("echo \"$1\" > \"" + mark + "\""));
    DesktopProgramStarter starter;
    EXPECT_TRUE(starter.start_program("\"" + to_text(script) + "\" hello", style_normal));
    ASSERT_TRUE(wait_for_file(mark));

    // A bare name is found in the running program's own folder.
    QString name = QString("suite_own_folder_tool_%1").arg(QCoreApplication::applicationPid());
    QString own = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QString own_mark = dir.filePath("own");
    put_script(to_text(own), "touch \"" + to_text(own_mark) + "\"");
    bool started = starter.start_program(to_text(name), style_normal);
    bool marked = wait_for_file(own_mark);
    QFile::remove(own);
    EXPECT_TRUE(started);
    EXPECT_TRUE(marked);
}

TEST(StartProgram, FailsForMissingNotExecutableOrEmpty)
{
    QTemporaryDir dir;
    QString plain = dir.filePath("plain.txt");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DesktopProgramStarter starter;
    const std::string lines[]
        = { "no_such_program_anywhere_42", "/no/such/path/prog arg", to_text(plain), "", "   ", "\"\"" };
    for (const auto& line : lines)
        EXPECT_FALSE(starter.start_program(line, style_normal)) << '"' << line << '"';
}

TEST(StartProgram, TheProgramHasNullStandardFilesNoOtherDescriptorAndItsOwnSession)
{
    QTemporaryDir dir;
    const QString pid_file = dir.filePath("pid");
    // A descriptor of ours that would pass to a child if nothing closed it.
    const int ours = open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 3);
    DesktopProgramStarter starter;
    // The shell tells its process number, then becomes sleep with the
    // descriptors it was given, to be looked at from here.
    const bool started
        = starter.start_program("sh -c \"echo $$ > " + to_text(pid_file) + "; exec sleep 30\"", style_normal);
    close(ours);
    ASSERT_TRUE(started);
    ASSERT_TRUE(wait_for_file(pid_file));
    // The shell's echo ends the number with a newline.
    QByteArray written;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile file(pid_file);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return written.endsWith('\n');
    }));
    const QString pid = QString::fromUtf8(written).trimmed();
    const QString proc = "/proc/" + pid;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QFile comm(proc + "/comm");
        return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "sleep";
    }));
    // sleep opens files of its own while it starts (its locale's, say) and
    // closes them before it sleeps: what it holds then is what it was given.
    const std::vector<std::string> given { "0 /dev/null", "1 /dev/null", "2 /dev/null" };
    std::vector<std::string> descriptors;
    QTest::qWaitFor([&] {
        descriptors.clear();
        for (const QString& name :
            QDir(proc + "/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name))
            descriptors.push_back(to_text(name + " " + QFile::symLinkTarget(proc + "/fd/" + name)));
        return descriptors == given;
    });
    QFile stat(proc + "/stat");
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QStringList fields
        = QString::fromUtf8(stat.readAll()).section(')', -1).split(' ', Qt::SkipEmptyParts);
    kill(pid.toInt(), SIGKILL);

    EXPECT_EQ(descriptors, given);
    // After the name: state, parent, process group, session.
    ASSERT_GE(fields.size(), 4);
    EXPECT_EQ(fields[3], pid) << "the program leads a session of its own";
    // The program is no child of ours: nothing is left to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartProgram, ACommandReachesTheProgramByteForByte)
{
    QTemporaryDir dir;
    const std::string folder = to_text(dir.path()) + "/caf\xE9";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string script = folder + "/run";
    const std::string mark = to_text(dir.filePath("mark"));
    put_script(script, "printf '%s' \"$1\" > " + mark);
    DesktopProgramStarter starter;
    ASSERT_TRUE(starter.start_program(script + " na\xEFve", style_normal));
    ASSERT_TRUE(wait_for_file(to_qt(mark)));
    // The file appears empty and is written a moment later.
    QByteArray written;
    QTest::qWaitFor([&] {
        QFile file(to_qt(mark));
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return !written.isEmpty();
    });
    EXPECT_EQ(written, QByteArray("na\xEFve"));
    // Qt cannot name a folder that is not UTF-8, so it goes first.
    std::filesystem::remove_all(folder);
}

// The suffix is added before the question whether to replace a file, so a
// name typed without it asks about the file that would really be replaced.
// The standard dialog is driven as a user does; No goes back to it.
TEST(ChooseSavePath, AsksAboutTheNameWithItsSuffixBeforeReplacing)
{
    QTemporaryDir dir;
    {
        QFile old(dir.filePath("notes.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    const SaveRequest request { "Save as PDF", dir.filePath("window.pdf"), "PDF files (*.pdf)", "pdf" };
    struct Case {
        const char* what;
        QStringList typed; // into each dialog shown; "" cancels
        std::vector<MessageResult> answers; // to the questions asked
        QString chosen;
        int questions;
    };
    const Case cases[] = {
        { "typed without the suffix, replacing refused", { "notes", "" }, { MessageResult::No }, "", 1 },
        { "typed without the suffix, replacing agreed", { "notes" }, { MessageResult::Yes },
            dir.filePath("notes.pdf"), 1 },
        { "typed with the suffix", { "notes.pdf" }, { MessageResult::Yes }, dir.filePath("notes.pdf"), 1 },
        { "refused, then another name", { "notes", "other" }, { MessageResult::No },
            dir.filePath("other.pdf"), 1 },
        { "a new name", { "fresh" }, {}, dir.filePath("fresh.pdf"), 0 },
        { "cancelled", { "" }, {}, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::MessageRecorder messages;
        for (MessageResult answer : c.answers)
            messages.answer(answer);
        test_support::SaveDialogAnswers dialogs(c.typed);
        EXPECT_EQ(choose_save_path(nullptr, request), c.chosen);
        ASSERT_EQ(messages.count(), size_t(c.questions));
        if (c.questions > 0) {
            EXPECT_EQ(messages.last().text, "notes.pdf already exists.\nDo you want to replace it?");
            EXPECT_EQ(messages.last().title, "Save as PDF");
            EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
        }
        EXPECT_EQ(dialogs.dialogs_shown(), c.typed.size());
        EXPECT_TRUE(dialogs.own_questions().isEmpty()) << "the dialog itself asks nothing";
        EXPECT_EQ(QFileInfo(dir.filePath("notes.pdf")).size(), 0) << "nothing is written here";
    }
}
