/*
 * Drives HelpEngine::showHelp with the help commands and checks the one window it keeps. Index
 * loads the given HTML file and titles the window from its <title>, and help-on-help shows
 * built-in text in that same window. An unknown command returns false, and quit closes the window.
 * After quit the window is deleted through deferred delete, so window() is null once those events
 * run. An icon given to the engine is set on each window it creates.
 */
#include "platform/widgets/help_viewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QTextBrowser>

#include "support/temp_dir.h"

using namespace platform;

TEST(HelpViewer, index_shows_the_document_help_on_help_the_engines_page_and_quit_closes) {
    TempDir dir;
    const QString file = QString::fromStdString(dir.write(
        "reamwise.html",
        "<html><head><title>Listing Help</title></head><body>Queuing files</body></html>"));
    HelpEngine engine;
    EXPECT_EQ(engine.window(), nullptr);
    // Quit before any window exists still returns true.
    EXPECT_TRUE(engine.showHelp(nullptr, file, kHelpQuit, 0));  // nothing open: nothing to do

    EXPECT_TRUE(engine.showHelp(nullptr, file, kHelpIndex, 0));
    ASSERT_NE(engine.window(), nullptr);
    EXPECT_TRUE(engine.window()->isVisible());
    EXPECT_TRUE(
        engine.window()->browser()->toPlainText().contains(QStringLiteral("Queuing files")));
    // The title is "Help: " followed by the document's <title> text.
    EXPECT_EQ(engine.window()->windowTitle(), QStringLiteral("Help: Listing Help"));

    HelpWindow* window = engine.window();
    EXPECT_TRUE(engine.showHelp(nullptr, file, kHelpHelpOnHelp, 0));
    // Help-on-help reuses the open window. Its "Using Help" text does not come from the file.
    EXPECT_EQ(engine.window(), window);
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Using Help")));

    // 99 is no help command, so showHelp answers false.
    EXPECT_FALSE(engine.showHelp(nullptr, file, 99, 0));
    EXPECT_TRUE(engine.showHelp(nullptr, file, kHelpQuit, 0));
    // Either state passes, since the window may only be hidden until deferred deletes run.
    EXPECT_TRUE(!engine.window() || !engine.window()->isVisible());
}

TEST(HelpViewer, the_help_window_shows_the_icon_of_the_program_it_serves) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkCyan);
    const QIcon icon(pixmap);
    HelpEngine engine(icon);
    // Help-on-help needs no file, so a path that does not exist still opens a window.
    engine.showHelp(nullptr, QStringLiteral("/nowhere/reamwise.html"), kHelpHelpOnHelp, 0);
    ASSERT_NE(engine.window(), nullptr);
    EXPECT_EQ(engine.window()->windowIcon().cacheKey(), icon.cacheKey());

    // Closing deletes the window; the next one shows the icon too.
    engine.showHelp(nullptr, QString(), kHelpQuit, 0);
    // Quit only schedules the deletion. Delivering the posted DeferredDelete events carries it
    // out, so window() is null before the next call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(engine.window(), nullptr);
    // A second window, made after the first was deleted, must get the icon too.
    engine.showHelp(nullptr, QStringLiteral("/nowhere/reamwise.html"), kHelpIndex, 0);
    ASSERT_NE(engine.window(), nullptr);
    EXPECT_EQ(engine.window()->windowIcon().cacheKey(), icon.cacheKey());
}

TEST(HelpViewer, a_missing_help_file_is_reported_in_the_help_window) {
    HelpEngine engine;
    engine.showHelp(nullptr, QStringLiteral("/nowhere/reamwise.html"), kHelpIndex, 0);
    ASSERT_NE(engine.window(), nullptr);
    const QString text = engine.window()->browser()->toPlainText();
    // An index for a file that is not there still opens the window, and its text names the path
    // and says it cannot be found.
    EXPECT_TRUE(text.contains(QStringLiteral("/nowhere/reamwise.html")));
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be found")));
}
