/*
 * Checks the about dialog that is built from a program path. Its version-date text comes from the
 * file's modification time, its labels carry the program name and version, and it has a single
 * default Ok button. A path that is empty or names no file must give the fixed unknown-date text
 * instead.
 */
#include "calendar/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace lunard {
namespace {

// Collects the text of every QLabel under the box at any depth, so the checks can look for a label
// by its exact text without depending on the layout.
QStringList labelTexts(const QWidget& box) {
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(CalendarAboutBox, shows_the_program_and_the_date_of_its_file) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile program(dir.filePath("lunard"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The file's content does not matter; only its existence and this modification time feed the
    // box.
    ASSERT_TRUE(program.setFileTime(QDateTime(QDate(1993, 1, 7), QTime(9, 5, 0)),
                                    QFileDevice::FileModificationTime));
    program.close();

    const AboutBox box(program.fileName());
    // The expected text gives the weekday, the month, a two-digit day, the time and the year, and
    // ends with a newline.
    EXPECT_EQ(box.versionDateText(), "Version dated Thu Jan 07 09:05:00 1993\n");
    const QStringList texts = labelTexts(box);
    EXPECT_TRUE(texts.contains("Simple Windows Monthly Calendar"));
    EXPECT_TRUE(texts.contains("Version 2.00"));
    const auto buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "Ok");
    EXPECT_TRUE(buttons.front()->isDefault());
}

TEST(CalendarAboutBox, a_program_file_that_cannot_be_read_shows_the_unknown_date) {
    QTemporaryDir dir;
    // Both an empty path and an unused name inside an existing directory must fall back to the
    // same text, which has no trailing newline, unlike the dated form.
    for (const QString& path : {QString(), dir.filePath("missing")}) {
        const AboutBox box(path);
        EXPECT_EQ(box.versionDateText(), "<Unable to determine version date>");
    }
}

}  // namespace
}  // namespace lunard
