/*
 * Checks the about dialog built from a program path: its title, its labels, its OK button, and a
 * build line dated by the program file's modification time, or undated when that file cannot be
 * read.
 */
#include "dialogs/about_dialog.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QLabel>
#include <QPushButton>

#include "dialogs/about_text.h"
#include "platform/system/clock.h"
#include "resources/reamwise/command_ids.h"
#include "support/temp_dir.h"

TEST(AboutDialog, it_shows_the_program_and_dates_it_by_its_program_file) {
    TempDir dir;
    const std::string program = dir.write("reamwise", "#!\n");
    // A fixed time is set as both access and modification time, so the expected line can be built
    // from it with the same formatter and local-time conversion.
    const std::time_t when = 756'000'000;
    utimbuf times{when, when};
    ASSERT_EQ(::utime(program.c_str(), &times), 0);

    AboutDialog dialog(QString::fromStdString(program));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Reamwise"));
    EXPECT_EQ(dialog.buildLine().toStdString(),
              formatBuildLine(program, platform::toLocalTime(when)));
    EXPECT_TRUE(dialog.buildLine().startsWith(QStringLiteral("REAMWISE Build of ")));
    EXPECT_EQ(static_cast<QPushButton*>(dialog.control(IDOK))->text(), QStringLiteral("OK"));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Windows ASCII File Printer")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 1.1")));
}

TEST(AboutDialog, a_program_file_that_cannot_be_read_gives_an_undated_line) {
    // No file exists at this path, so no time is read and the line falls back to the unknown date.
    AboutDialog dialog(QStringLiteral("/nonexistent/reamwise"));
    EXPECT_EQ(dialog.buildLine(), QStringLiteral("REAMWISE Build of unknown date"));
}
