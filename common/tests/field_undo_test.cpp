#include "common/widgets/field_undo.h"

#include "common/testing/wait.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct FieldUndoTest : ::testing::Test {
    QMainWindow window;
    QLineEdit* freq = new QLineEdit("1000");
    QLineEdit* gain = new QLineEdit("2");
    QString setting = "E24";
    common::FieldUndo undo { &window, { freq, gain },
        { [this] { return QStringList { setting }; },
            [this](const QStringList& texts) { setting = texts.at(0); } } };
    QMenu* edit = window.menuBar()->addMenu("&Edit");

    FieldUndoTest()
    {
        auto* client = new QWidget;
        auto* column = new QVBoxLayout(client);
        column->addWidget(freq);
        column->addWidget(gain);
        window.setCentralWidget(client);
        undo.add_actions(*edit);
    }

    void snap()
    {
        undo.record("Snap to E96", [this] {
            freq->setText("1014.917");
            gain->setText("2.1");
            setting = "E96";
        });
    }

    QAction* action(const char* name) { return edit->findChild<QAction*>(name); }
};

} // namespace

TEST_F(FieldUndoTest, UndoAndRedoMoveEveryFieldAndTheExtraState)
{
    snap();
    ASSERT_TRUE(action("edit_undo")->isEnabled());
    EXPECT_EQ(action("edit_undo")->text(), "&Undo Snap to E96");

    action("edit_undo")->trigger();
    EXPECT_EQ(freq->text(), "1000");
    EXPECT_EQ(gain->text(), "2");
    EXPECT_EQ(setting, "E24");

    action("edit_redo")->trigger();
    EXPECT_EQ(freq->text(), "1014.917");
    EXPECT_EQ(gain->text(), "2.1");
    EXPECT_EQ(setting, "E96");
}

TEST_F(FieldUndoTest, AChangeThatChangesNothingIsNoStep)
{
    undo.record("Calculate", [this] { freq->setText("1000"); });
    EXPECT_EQ(undo.stack().count(), 0);
    EXPECT_FALSE(action("edit_undo")->isEnabled());
}

TEST_F(FieldUndoTest, WhatTheUserTypedSinceAStepIsKeptByUndoAndRedo)
{
    snap();
    gain->setText("5");
    action("edit_undo")->trigger();
    EXPECT_EQ(freq->text(), "1000");
    EXPECT_EQ(gain->text(), "5");

    gain->setText("7");
    action("edit_redo")->trigger();
    EXPECT_EQ(freq->text(), "1014.917");
    EXPECT_EQ(gain->text(), "7");
}

TEST_F(FieldUndoTest, CtrlZUndoesTypingInTheFieldFirstAndThenTheProgramsStep)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    snap();
    gain->setFocus();
    ASSERT_EVENTUALLY(gain->hasFocus());
    gain->end(false);
    QTest::keyClick(gain, Qt::Key_5);
    ASSERT_EQ(gain->text(), "2.15");

    QTest::keyClick(gain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(gain->text(), "2.1");
    EXPECT_EQ(freq->text(), "1014.917");

    QTest::keyClick(gain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(gain->text(), "2");
    EXPECT_EQ(freq->text(), "1000");
    EXPECT_EQ(setting, "E24");
}
