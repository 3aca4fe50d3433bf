#include "dialogs/font_dialog.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

TEST(FontDialog, the_dialog_starts_on_an_installed_family_at_the_pixel_height_in_the_style) {
    platform::LogFont lf;
    lf.height = -13;
    lf.setFaceName("Courier New");
    const QFont font = DialogFontOf(lf, QStringLiteral("Bold Italic"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(QFontDatabase::families().contains(font.family())) << font.family().toStdString();

    lf.weight = 400;  // a record with a weight of its own keeps it
    const QFont regular = DialogFontOf(lf, QStringLiteral("Bold Italic"));
    EXPECT_FALSE(regular.bold());
    EXPECT_FALSE(regular.italic());
}

TEST(FontDialog, the_chosen_font_comes_back_as_a_record_in_display_pixels) {
    QFont chosen(QStringLiteral("Liberation Mono"));
    chosen.setPointSize(10);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    const platform::LogFont lf = LogFontOf(chosen, 96);
    EXPECT_EQ(lf.height, -13);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.italic, 1);
    EXPECT_STREQ(lf.faceName, "Liberation Mono");
    EXPECT_EQ(lf.pitchAndFamily & platform::kFixedPitch, platform::kFixedPitch);
    EXPECT_EQ(FontTypeOf(chosen), 0x0300u);

    QFont pixels(QStringLiteral("Liberation Sans"));
    pixels.setPixelSize(20);
    EXPECT_EQ(LogFontOf(pixels, 120).height, -20);
    EXPECT_EQ(FontTypeOf(pixels), 0x0400u);

    QFont longName(QString(40, QLatin1Char('x')));
    EXPECT_EQ(std::string(LogFontOf(longName, 96).faceName).size(), 31u);
}
