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
    platform::IniFile profile{dir / "quill.ini"};

    ListingSettings loadFrom(const std::string& section) {
        dir.write("quill.ini", "[Reamwise]\n" + section);
        return LoadListingSettings(profile);
    }
};

TEST_F(ListingSettingsTest, WithoutAFileEverySettingHasItsDefault) {
    const ListingSettings s = LoadListingSettings(profile);
    EXPECT_EQ(s.m_logFont.height, -10);
    EXPECT_STREQ(s.m_logFont.faceName, "Courier New");
    EXPECT_EQ(s.m_logFont.weight, 0);
    EXPECT_EQ(s.m_logFont.italic, 0);
    EXPECT_EQ(s.m_nFontType, kFontTypeRegular);
    EXPECT_EQ(s.m_nColumns, 2);
    EXPECT_EQ(s.m_bLineNumbers, 1);
    EXPECT_EQ(s.m_nLandscape, -1);
    EXPECT_EQ(s.m_nTabs, 8);
    EXPECT_EQ(s.m_bHeader, 1);
    EXPECT_EQ(s.m_bAutoStart, 1);
    EXPECT_EQ(s.m_strTimeFormat, "%A %B %d, %Y %I:%M:%S %p %z");
}

TEST_F(ListingSettingsTest, ReadsTheStoredValuesWhateverTheCaseOfTheNames) {
    const ListingSettings s = loadFrom(
        "fontsize=-12\nFONTFACE=Liberation Mono\nFontType=768\nColumns=3\nLineNumbers=0\n"
        "Landscape=1\nTabs=4\nHeader=0\nAutoStart=0\nTimeFormat=%Y-%m-%d\n");
    EXPECT_EQ(s.m_logFont.height, -12);
    EXPECT_STREQ(s.m_logFont.faceName, "Liberation Mono");
    EXPECT_EQ(s.m_nFontType, 768u);
    EXPECT_EQ(s.m_nColumns, 3);
    EXPECT_EQ(s.m_bLineNumbers, 0);
    EXPECT_EQ(s.m_nLandscape, 1);
    EXPECT_EQ(s.m_nTabs, 4);
    EXPECT_EQ(s.m_bHeader, 0);
    EXPECT_EQ(s.m_bAutoStart, 0);
    EXPECT_EQ(s.m_strTimeFormat, "%Y-%m-%d");
}

TEST_F(ListingSettingsTest, LongTextsAreCutToTheirBuffers) {
    const std::string face(40, 'F'), format(1000, 'T');
    const ListingSettings s = loadFrom("FontFace=" + face + "\nTimeFormat=" + format + "\n");
    EXPECT_EQ(std::string(s.m_logFont.faceName), face.substr(0, 31));
    EXPECT_EQ(s.m_strTimeFormat, format.substr(0, 259));
}

TEST_F(ListingSettingsTest, ANegativeFontSizeIsWrittenWithItsSignAndReadsBack) {
    ASSERT_TRUE(WriteIntSetting(profile, IDS_FONT_SIZE, -14));
    EXPECT_NE(dir.read("quill.ini").find("FontSize=-14"), std::string::npos)
        << dir.read("quill.ini");
    EXPECT_EQ(LoadListingSettings(profile).m_logFont.height, -14);
}

TEST_F(ListingSettingsTest, IntegersOutsideSixteenBitsAreClampedAndGarbageReadsZero) {
    const ListingSettings s = loadFrom(
        "Columns=99999\nTabs=-99999\nFontSize=123456789012345678901234567890\n"
        "LineNumbers=yes\nHeader=\nAutoStart=  7 apples\nLandscape=-x\n");
    EXPECT_EQ(s.m_nColumns, 32767);
    EXPECT_EQ(s.m_nTabs, -32768);
    EXPECT_EQ(s.m_logFont.height, 32767);
    EXPECT_EQ(s.m_bLineNumbers, 0);
    EXPECT_EQ(s.m_bHeader, 0);
    EXPECT_EQ(s.m_bAutoStart, 7);
    EXPECT_EQ(s.m_nLandscape, 0);
}

}  // namespace
