/*
 * Checks loadListingSettings, which reads a [Reamwise] section of an ini profile into
 * ListingSettings. It covers defaults when the file is absent, key names in any case, integers
 * clamped to sixteen bits with unreadable text as 0, and long texts cut short. It also covers the
 * normalised encoding and three opt-in switches. writeIntSetting is checked by writing a value and
 * reading the file back.
 */
#include "settings/listing_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/reamwise/string_table.h"
#include "support/temp_dir.h"

namespace {

class ListingSettingsTest : public ::testing::Test {
  protected:
    TempDir dir;
    // The profile is bound to a path whose file does not exist until loadFrom writes it, so the
    // defaults test reads no file at all.
    platform::IniFile profile{dir / "quill.ini"};

    ListingSettings loadFrom(const std::string& section) {
        // Each call rewrites the whole file, so a case sees only its own keys and defaults for the
        // rest.
        dir.write("quill.ini", "[Reamwise]\n" + section);
        return loadListingSettings(profile);
    }
};

TEST_F(ListingSettingsTest, without_a_file_every_setting_has_its_default) {
    const ListingSettings s = loadListingSettings(profile);
    EXPECT_EQ(s.font.height, -10);
    EXPECT_STREQ(s.font.faceName, "Courier New");
    EXPECT_EQ(s.font.weight, 0);
    EXPECT_EQ(s.font.italic, 0);
    EXPECT_EQ(s.fontType, kFontTypeRegular);
    EXPECT_EQ(s.columns, 2);
    EXPECT_EQ(s.lineNumbers, 1);
    EXPECT_EQ(s.landscape, -1);
    EXPECT_EQ(s.tabs, 8);
    EXPECT_EQ(s.header, 1);
    EXPECT_EQ(s.autoStart, 1);
    EXPECT_EQ(s.timeFormat, "%A %B %d, %Y %I:%M:%S %p %z");
    EXPECT_EQ(s.encoding, "");
    EXPECT_FALSE(s.wrap);
    EXPECT_FALSE(s.formFeed);
    EXPECT_FALSE(s.highlight);
}

TEST_F(ListingSettingsTest, the_opt_in_text_settings_turn_on_only_for_their_own_values) {
    struct Case {
        const char* stored;
        const char* encoding;
        bool wrap, formFeed, highlight = false;
    } cases[] = {
        {"Encoding=utf-8\nWrap=1\nFormFeed=1\nHighlight=1\n", "utf-8", true, true, true},
        {"Encoding=UTF-8\nWrap=2\nFormFeed=-1\n", "utf-8", true, true},
        {"Encoding=latin-1\nWrap=0\nFormFeed=0\n", "latin-1", false, false},
        {"Encoding=utf8\nWrap=yes\nFormFeed=\nHighlight=on\n", "utf-8", false, false},
        {"Encoding= utf-8 \n", "utf-8", false, false},
        {"Encoding=AUTO\n", "auto", false, false},
        {"Encoding=Ascii\n", "", false, false},
        {"Encoding=no-such-thing\n", "no-such-thing", false, false},
    };
    // Wrap and FormFeed turn on for any nonzero number, 2 and -1 included, and stay off for yes or
    // an empty value; Highlight stays off for on. The encoding is trimmed and lower-cased, utf8
    // becomes utf-8, Ascii becomes empty and an unknown name is kept.
    for (const Case& c : cases) {
        const ListingSettings s = loadFrom(c.stored);
        EXPECT_EQ(s.encoding, c.encoding) << c.stored;
        EXPECT_EQ(s.wrap, c.wrap) << c.stored;
        EXPECT_EQ(s.formFeed, c.formFeed) << c.stored;
        EXPECT_EQ(s.highlight, c.highlight) << c.stored;
    }
}

TEST_F(ListingSettingsTest, reads_the_stored_values_whatever_the_case_of_the_names) {
    const ListingSettings s = loadFrom(
        "fontsize=-12\nFONTFACE=Liberation Mono\nFontType=768\nColumns=3\nLineNumbers=0\n"
        "Landscape=1\nTabs=4\nHeader=0\nAutoStart=0\nTimeFormat=%Y-%m-%d\n");
    EXPECT_EQ(s.font.height, -12);
    EXPECT_STREQ(s.font.faceName, "Liberation Mono");
    EXPECT_EQ(s.fontType, 768u);
    EXPECT_EQ(s.columns, 3);
    EXPECT_FALSE(s.lineNumbers) << "no number at the start reads as 0";
    EXPECT_EQ(s.landscape, 1);
    EXPECT_EQ(s.tabs, 4);
    EXPECT_FALSE(s.header);
    EXPECT_EQ(s.autoStart, 0);
    EXPECT_EQ(s.timeFormat, "%Y-%m-%d");
}

TEST_F(ListingSettingsTest, long_texts_are_cut_to_their_buffers) {
    const std::string face(40, 'F'), format(1000, 'T');
    const ListingSettings s = loadFrom("FontFace=" + face + "\nTimeFormat=" + format + "\n");
    // Of 40 and 1000 characters, only the first 31 and 259 are kept.
    EXPECT_EQ(std::string(s.font.faceName), face.substr(0, 31));
    EXPECT_EQ(s.timeFormat, format.substr(0, 259));
}

TEST_F(ListingSettingsTest, a_negative_font_size_is_written_with_its_sign_and_reads_back) {
    // IDS_FONT_SIZE names the key that appears as FontSize in the file.
    ASSERT_TRUE(writeIntSetting(profile, IDS_FONT_SIZE, -14));
    // The minus sign must be in the file text itself, not only survive the round trip.
    EXPECT_NE(dir.read("quill.ini").find("FontSize=-14"), std::string::npos)
        << dir.read("quill.ini");
    EXPECT_EQ(loadListingSettings(profile).font.height, -14);
}

TEST_F(ListingSettingsTest, integers_outside_sixteen_bits_are_clamped_and_garbage_reads_zero) {
    // 99999 clamps to 32767, -99999 to -32768 and a thirty-digit number to 32767. Leading spaces
    // are skipped and trailing text ignored, so "  7 apples" reads 7, while yes, an empty value
    // and -x read 0.
    const ListingSettings s = loadFrom(
        "Columns=99999\nTabs=-99999\nFontSize=123456789012345678901234567890\n"
        "LineNumbers=yes\nHeader=\nAutoStart=  7 apples\nLandscape=-x\n");
    EXPECT_EQ(s.columns, 32767);
    EXPECT_EQ(s.tabs, -32768);
    EXPECT_EQ(s.font.height, 32767);
    EXPECT_FALSE(s.lineNumbers) << "no number at the start reads as 0";
    EXPECT_FALSE(s.header);
    EXPECT_TRUE(s.autoStart) << "7 is on";
    EXPECT_EQ(s.landscape, 0);
}

}  // namespace
