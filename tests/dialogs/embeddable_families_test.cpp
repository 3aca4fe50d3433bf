/*
 * Checks that offerOnlyEmbeddableFamilies strips from a QFontDialog's lists a family registered
 * from font data with a changed flag. It must keep installed embeddable families and the current
 * font, and keep stripping after the dialog refills its lists for another writing system. The
 * listed helper gathers every string list model the dialog holds.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QStringListModel>

#include "dialogs/font_dialog.h"
#include "support/font_files.h"

namespace {

// Every name the dialog's lists hold (families, styles and sizes).
QStringList listed(const QFontDialog& dialog) {
    QStringList names;
    for (const QStringListModel* model : dialog.findChildren<QStringListModel*>())
        names += model->stringList();
    return names;
}

TEST(FontDialog, offers_only_the_families_whose_faces_can_be_embedded) {
    using namespace font_files;
    // The restricted face is a copy of the mono regular face with a new family, style and flag
    // value. The assert proves that Qt accepted it.
    const std::string restricted = renamed(kMonoRegular, "Unembeddable Mono", "Regular", 0x0002);
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(
                  QByteArray(restricted.data(), qsizetype(restricted.size()))),
              0);
    QFontDialog dialog;
    dialog.setOption(QFontDialog::ScalableFonts);
    dialog.setCurrentFont(QFont(QStringLiteral("Liberation Mono")));
    ASSERT_TRUE(listed(dialog).contains(QStringLiteral("Unembeddable Mono")));

    offerOnlyEmbeddableFamilies(dialog);
    EXPECT_FALSE(listed(dialog).contains(QStringLiteral("Unembeddable Mono")));
    EXPECT_TRUE(listed(dialog).contains(QStringLiteral("Liberation Mono")));
    // filter matches every entry containing the name, so a listed family with added text also
    // passes.
    EXPECT_FALSE(listed(dialog).filter(QStringLiteral("Nimbus Mono PS")).isEmpty())
        << "read from Type 1 files, the family has OpenType files too";
    EXPECT_EQ(dialog.currentFont().family(), QStringLiteral("Liberation Mono"));

    // Another writing system fills the list again: it is cut again.
    auto* systems = dialog.findChild<QComboBox*>();
    ASSERT_NE(systems, nullptr);
    // Choosing Latin and then the first entry makes the dialog refill its lists. processEvents
    // lets any queued work from that run before the checks.
    systems->setCurrentIndex(systems->findText(QStringLiteral("Latin")));
    systems->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(listed(dialog).contains(QStringLiteral("Unembeddable Mono")));
    EXPECT_TRUE(listed(dialog).contains(QStringLiteral("Liberation Mono")));
}

}  // namespace
