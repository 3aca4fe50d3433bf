/*
 * Checks the conversions between the program's font request record and QFont, and the
 * ListingFontDialog built on QFontDialog. dialogFontOf reads a record and a style name into a
 * starting QFont, and fontRequestOf and fontTypeOf turn the chosen QFont back into a record and
 * type bits. The last test runs once with English texts and once under a translator, so the hiding
 * of the effect check boxes cannot depend on their captions.
 */
#include "dialogs/font_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QTranslator>

namespace {

// Puts the font dialog's texts into another language, as a user's locale would.
class OtherLanguage : public QTranslator {
  public:
    // Answers only for the QFontDialog context, putting Andere before the source text. The empty
    // result for other contexts leaves their texts as they are.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (QLatin1String(context) != QLatin1String("QFontDialog")) return {};
        return QStringLiteral("Andere ") + QString::fromUtf8(sourceText);
    }
    // Claims to hold translations, since it answers from code rather than from a loaded file.
    bool isEmpty() const override { return false; }
};

}  // namespace

TEST(FontDialog, the_dialog_starts_on_an_installed_family_at_the_pixel_height_in_the_style) {
    platform::FontRequest lf;
    // A negative height is a pixel height, so -13 gives pixel size 13. When the record has no
    // weight of its own, the style name supplies bold and italic.
    lf.height = -13;
    lf.setFaceName("Courier New");
    const QFont font = dialogFontOf(lf, QStringLiteral("Bold Italic"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // The face asked for may be absent, but the result must still be a family that Qt lists.
    EXPECT_TRUE(QFontDatabase::families().contains(font.family())) << font.family().toStdString();

    lf.weight = 400;  // a record with a weight of its own keeps it
    const QFont regular = dialogFontOf(lf, QStringLiteral("Bold Italic"));
    EXPECT_FALSE(regular.bold());
    EXPECT_FALSE(regular.italic());
}

TEST(FontDialog, the_chosen_font_comes_back_as_a_record_in_display_pixels) {
    QFont chosen(QStringLiteral("Liberation Mono"));
    chosen.setPointSize(10);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    // 10 points at 96 dpi are 13.33 pixels, stored as -13. Bold reads as weight 700, and bold with
    // italic gives type bits 0x0300.
    const platform::FontRequest lf = fontRequestOf(chosen, 96);
    EXPECT_EQ(lf.height, -13);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.italic, 1);
    EXPECT_STREQ(lf.faceName, "Liberation Mono");
    EXPECT_EQ(lf.fixedPitch, true);
    EXPECT_EQ(fontTypeOf(chosen), 0x0300u);

    QFont pixels(QStringLiteral("Liberation Sans"));
    pixels.setPixelSize(20);
    // A size given in pixels keeps its pixel count whatever the dpi, here 120.
    EXPECT_EQ(fontRequestOf(pixels, 120).height, -20);
    EXPECT_EQ(fontTypeOf(pixels), 0x0400u);

    QFont longName(QString(40, QLatin1Char('x')));
    // A 40-character family name is cut to 31 characters in the record.
    EXPECT_EQ(std::string(fontRequestOf(longName, 96).faceName).size(), 31u);
}

TEST(FontDialog, the_listing_font_dialog_leaves_out_the_effects_in_any_language) {
    for (const bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "translated" : "untranslated");
        OtherLanguage language;
        if (translated) {
            ASSERT_TRUE(QCoreApplication::installTranslator(&language));
        }

        QFont initial(QStringLiteral("Liberation Mono"));
        initial.setPixelSize(13);
        ListingFontDialog dialog(initial);
        EXPECT_TRUE(dialog.testOption(QFontDialog::ScalableFonts));
        EXPECT_EQ(dialog.currentFont().family(), QFontInfo(initial).family());

        // At least one check box must exist, or the loop below would pass without testing
        // anything.
        const auto boxes = dialog.findChildren<QCheckBox*>();
        ASSERT_FALSE(boxes.isEmpty());
        for (QCheckBox* box : boxes) {
            EXPECT_FALSE(box->isVisibleTo(&dialog)) << box->text().toStdString();
            if (translated) {
                EXPECT_TRUE(box->text().startsWith(QLatin1String("Andere ")));
            }
        }
        // The sample stays, as tall as the effects were, and nothing else is hidden.
        QGroupBox* sample = nullptr;
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            EXPECT_TRUE(edit->isVisibleTo(&dialog));
            // The sample is whichever group box holds a line edit.
            if (auto* group = qobject_cast<QGroupBox*>(edit->parentWidget())) sample = group;
        }
        ASSERT_NE(sample, nullptr);
        EXPECT_TRUE(sample->isVisibleTo(&dialog));
        int hiddenGroups = 0;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            if (group->isVisibleTo(&dialog)) continue;
            ++hiddenGroups;
            EXPECT_GE(sample->minimumHeight(), group->sizeHint().height());
        }
        // Exactly one group box is hidden, and it is not the sample.
        EXPECT_EQ(hiddenGroups, 1);

        // Removed so that later tests see the untranslated texts.
        if (translated) QCoreApplication::removeTranslator(&language);
    }
}
