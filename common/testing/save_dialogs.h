// Answers the standard save dialogs a test opens, as a user types into them:
// each answer in turn goes into the dialog's file name box and Enter accepts
// it; an empty answer cancels. A message box the dialog opens by itself is
// recorded and refused, so that a test sees a question asked past the
// show_message seam. Only for folders that hold a file or a folder.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace common::test_support {

class SaveDialogAnswers {
public:
    explicit SaveDialogAnswers(QStringList answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer_open_dialog(); });
        m_timer.start();
    }

    int dialogs_shown() const { return m_shown; }
    const QStringList& own_questions() const { return m_own_questions; }

private:
    void answer_open_dialog()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->parent()) {
            if (qobject_cast<QFileDialog*>(box->parentWidget())) {
                m_own_questions << box->text();
                box->reject();
            }
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible() || dialog == m_last)
            return;
        // Only once the dialog has listed its folder: it selects the
        // suggested file then, and would put its name back over what was typed.
        auto* files = dialog->findChild<QFileSystemModel*>();
        if (files && files->rowCount(files->index(dialog->directory().absolutePath())) == 0) {
            if (m_waiting != dialog) {
                m_waiting = dialog;
                m_listed = false;
                QObject::connect(
                    files, &QFileSystemModel::directoryLoaded, dialog, [this] { m_listed = true; });
            }
            if (!m_listed)
                return;
        }
        m_last = dialog;
        ++m_shown;
        const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Typed with the focus in the box, as a user types: only then does the
        // dialog drop the file it selected for the name typed over it.
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, answer);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QStringList m_answers;
    QTimer m_timer;
    QPointer<QFileDialog> m_last; // the dialog answered, until it is gone
    QPointer<QFileDialog> m_waiting; // the dialog waited for, while it lists its folder
    bool m_listed { false };
    int m_shown { 0 };
    QStringList m_own_questions;
};

} // namespace common::test_support
