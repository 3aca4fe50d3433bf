/*
 * Checks pumpMessages with a PrintKeyFilter, which together let a run poll the event loop. Each
 * call processes pending events and returns Cancel once after ESC or requestCancel(), then
 * Continue again. While the filter exists, plain character keys are swallowed, while other keys
 * and Ctrl chords reach their widgets. Once it is destroyed, keys reach widgets as usual. A modal
 * dialog or an open popup menu keeps ESC for itself.
 */
#include "platform/widgets/message_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace platform;

namespace {

// Posts a press and its release, so both pass the filter when the queue is next processed. Qt owns
// posted events and deletes them after delivery.
void postKey(QWidget* to, int key, const QString& text,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

}  // namespace

TEST(MessagePump, esc_cancels_once_and_character_keys_are_swallowed_while_the_filter_lives) {
    QLineEdit edit;
    edit.show();
    {
        PrintKeyFilter filter;
        // With nothing queued the run goes on.
        EXPECT_EQ(pumpMessages(filter), PumpOutcome::Continue);

        postKey(&edit, Qt::Key_X, QStringLiteral("x"));
        postKey(&edit, Qt::Key_Escape, QStringLiteral("\x1b"));
        // The 'x' is swallowed and the ESC becomes one Cancel. The next pump gives Continue, so a
        // cancel is reported only once.
        EXPECT_EQ(pumpMessages(filter), PumpOutcome::Cancel);
        EXPECT_EQ(pumpMessages(filter), PumpOutcome::Continue);
        EXPECT_TRUE(edit.text().isEmpty());

        // Keys that are not characters, and characters with Ctrl, go on.
        edit.setText(QStringLiteral("ab"));
        edit.setCursorPosition(2);
        postKey(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
        // Ctrl+A carries a control character, not a printable one, so it reaches the edit and
        // selects all.
        postKey(&edit, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        EXPECT_EQ(pumpMessages(filter), PumpOutcome::Continue);
        // Backspace removed the 'b' and was not swallowed.
        EXPECT_EQ(edit.text(), QStringLiteral("a"));
        EXPECT_TRUE(edit.hasSelectedText());

        // A cancel asked for in code is reported just as ESC is.
        filter.requestCancel();
        EXPECT_EQ(pumpMessages(filter), PumpOutcome::Cancel);
    }
    edit.clear();
    postKey(&edit, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), QStringLiteral("x"));  // the filter has gone with the run
}

TEST(MessagePump, a_modal_dialog_keeps_esc_for_itself) {
    PrintKeyFilter filter;
    QDialog dialog;
    bool rejected = false;
    QObject::connect(&dialog, &QDialog::rejected, [&] { rejected = true; });
    QTimer::singleShot(0, &dialog,
                       [&] { postKey(&dialog, Qt::Key_Escape, QStringLiteral("\x1b")); });
    // If ESC never arrives, done(5) ends exec() so the test cannot hang. Code 5 emits no
    // rejected(), so the check below then fails.
    QTimer::singleShot(200, &dialog, [&] { dialog.done(5); });  // in case ESC went astray
    dialog.exec();
    EXPECT_TRUE(rejected);
    // The ESC the dialog used was not taken as a cancel of the run.
    EXPECT_EQ(pumpMessages(filter), PumpOutcome::Continue);
}

TEST(MessagePump, an_open_menu_closes_on_esc_without_cancelling_the_run) {
    PrintKeyFilter filter;
    QMenu menu;
    menu.addAction(QStringLiteral("Select ..."));
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    // The menu must be the active popup before ESC is sent to it.
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    postKey(&menu, Qt::Key_Escape, QStringLiteral("\x1b"));
    // ESC closes the menu and is not counted as a cancel.
    EXPECT_EQ(pumpMessages(filter), PumpOutcome::Continue);
    EXPECT_FALSE(menu.isVisible());
}
