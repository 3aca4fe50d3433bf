/*
 * Tests the INI layer behind the profile. findIniValue and setIniValue read and rewrite INI text
 * in memory, parseProfileInt reads numbers, and IniFile reads and writes one file on disk through
 * the Profile interface. The text tests fix the format: names match without regard to case, the
 * first matching section answers, values with blanks at an end are quoted, and line endings are
 * kept. The IniFile tests fix the disk side: a refused or failed write leaves the file unchanged
 * and records lastError, and writes go through a temporary file and a lock file beside the
 * profile.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using platform::findIniValue;
using platform::IniFile;
using platform::parseProfileInt;
using platform::setIniValue;

TEST(IniText, ReadsKeysCaseInsensitivelyFromTheFirstMatchingSection) {
    // The lowercase [reamwise] section comes first, so it answers for "Reamwise". Late lives only
    // in the later [Reamwise] and is never found. Blanks around key and value and the trailing \r
    // are dropped, and one pair of double quotes is stripped.
    const std::string text =
        "; comment\n[Other]\nColumns=9\n[reamwise]\n  columns = 3 \nTabs=4\r\n"
        "TimeFormat=\"quoted %H\"\n[Reamwise]\nLate=1\n";
    struct Case {
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"Columns", true, "3"}, {"TABS", true, "4"},    {"TimeFormat", true, "quoted %H"},
        {"Late", false, ""},    {"Missing", false, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(findIniValue(text, "Reamwise", c.key, value), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.key;
        }
    }
}

TEST(IniText, WriteReplacesOneValueAndKeepsEveryOtherLine) {
    const std::string text = "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\nColumns=2\r\ny=3\r\n";
    // Section and key match without regard to case, but the rewritten line spells the key as
    // passed ('columns'). Every other line keeps its CRLF ending.
    EXPECT_EQ(setIniValue(text, "b", "columns", "4"),
              "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ncolumns=4\r\ny=3\r\n");
}

TEST(IniText, WriteAddsTheKeyAtTheEndOfItsSectionAndNewSectionsAtTheEnd) {
    // z goes after x=1 but before the blank line that separates [A] from [B].
    EXPECT_EQ(setIniValue("[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "5"), "[A]\nx=1\nz=5\n\n[B]\ny=2\n");
    // Text without a final newline gets one before the new section is appended.
    EXPECT_EQ(setIniValue("[A]\nx=1", "C", "k", "v"), "[A]\nx=1\n[C]\nk=v\n");
    EXPECT_EQ(setIniValue("", "Reamwise", "Tabs", "8"), "[Reamwise]\nTabs=8\n");
}

TEST(IniText, ValuesWithBlanksAtAnEndOrInQuotesReadBackAsWritten) {
    for (const char* value :
         {" x", "x\t", "  ", "\"quoted\"", "'single'", "\"", "\"a\" ", "plain"}) {
        // The reader trims blanks and strips one pair of quotes. So a value with a blank at an
        // end, or one that itself starts and ends with a quote, must be written wrapped in quotes
        // to read back unchanged. An inner blank needs none.
        std::string text = setIniValue("[S]\nk=old\n", "S", "k", value), read;
        ASSERT_TRUE(findIniValue(text, "S", "k", read)) << value;
        EXPECT_EQ(read, value) << text;
    }
    EXPECT_EQ(setIniValue("", "S", "k", " x"), "[S]\nk=\" x\"\n");
    EXPECT_EQ(setIniValue("", "S", "k", "x y"), "[S]\nk=x y\n");
}

// Leading blanks and '+' are accepted, a lone sign gives 0, and overflow clamps to INT_MAX or
// INT_MIN.
TEST(ProfileInt, ReadsTheSignedNumberAtTheStartOrZero) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"-10", -10},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"  +7", 7},
        {"-", 0},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(parseProfileInt(c.text), c.value) << c.text;
}

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
    TempDir dir;
    IniFile ini(dir / "quill.ini");
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), 2);
    dir.write("quill.ini", "[Reamwise]\nColumns=junk\n");
    // A key that exists but holds no number reads as 0, not as the default 2.
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), 0);
    EXPECT_EQ(ini.readInt("Reamwise", "Tabs", 8), 8);
    // The key Columns exists, but only in [Reamwise], so asking in [Other] gives the default.
    EXPECT_EQ(ini.readString("Other", "Columns", "dflt"), "dflt");
}

TEST(IniFile, WritesCreateTheFolderAndFileAndReadBack) {
    TempDir dir;
    IniFile ini(dir / "config/sub/quill.ini");
    // Neither config/sub nor the file exists beforehand; the first write creates both.
    ASSERT_TRUE(ini.writeString("Reamwise", "FontSize", "-10")) << ini.lastError();
    ASSERT_TRUE(ini.writeString("Reamwise", "FontFace", "Courier New"));
    EXPECT_EQ(ini.readInt("Reamwise", "FontSize", 0), -10);
    EXPECT_EQ(dir.read("config/sub/quill.ini"), "[Reamwise]\nFontSize=-10\nFontFace=Courier New\n");
    // Neither the temporary file nor anything but the lock file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "config/sub")) {
        ++entries;
        EXPECT_TRUE(e.path().filename() == "quill.ini" || e.path().filename() == "quill.ini.lock")
            << e.path();
    }
    // The lock file stays after the write, so exactly two entries remain.
    EXPECT_EQ(entries, 2);
}

TEST(IniFile, RefusesValuesThatWouldBreakTheFileFormat) {
    TempDir dir;
    IniFile ini(dir / "quill.ini");
    // A newline in the value would add a Columns=0 line, and an '=' in the key would split
    // differently on reading. Neither refused write creates the file.
    EXPECT_FALSE(ini.writeString("Reamwise", "TimeFormat", "a\nColumns=0"));
    EXPECT_FALSE(ini.writeString("Reamwise", "a=b", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "quill.ini"));
}

TEST(IniFile, RefusesNamesThatWouldNotReadBack) {
    // Each would be written as something else: trimmed, a comment, a section header, a key
    // no read can ask for.
    const std::pair<const char*, const char*> names[] = {
        {"Reamwise", " Tabs"}, {"Reamwise", "Tabs\t"}, {"Reamwise", ";Tabs"},
        {"Reamwise", "[Tabs"}, {"Reamwise", ""},       {" Reamwise", "Tabs"},
    };
    TempDir dir;
    std::string path = dir.write("quill.ini", "[Reamwise]\nTabs=4\n");
    IniFile ini(path);
    for (const auto& [section, key] : names) {
        EXPECT_FALSE(ini.writeString(section, key, "1")) << "[" << section << "] " << key;
        EXPECT_FALSE(ini.lastError().empty());
    }
    // After every refused write the existing file is byte for byte as before.
    EXPECT_EQ(dir.read("quill.ini"), "[Reamwise]\nTabs=4\n");
}

TEST(IniFile, ThroughTheProfileItNamesItsFileAndWhyTheLastWriteFailed) {
    TempDir dir;
    IniFile ini(dir / "quill.ini");
    platform::Profile& profile = ini;
    EXPECT_EQ(profile.location(), dir / "quill.ini");
    EXPECT_EQ(profile.lastError(), "");
    // The message for a refused write includes the profile's path.
    EXPECT_FALSE(profile.writeString("Reamwise", "a=b", "1"));
    EXPECT_NE(profile.lastError().find(dir / "quill.ini"), std::string::npos)
        << profile.lastError();
    ASSERT_TRUE(profile.writeString("Reamwise", "Columns", "4"));
    EXPECT_EQ(profile.lastError(), "");  // a successful write forgets the failure
}

TEST(IniFile, AFailedWriteLeavesTheFileAsItWasAndSaysWhy) {
    // Only the folder is made read-only; the file itself stays writable. The expected 'Permission
    // denied' therefore shows that a write must create something in the folder rather than change
    // the file in place.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    std::string path = dir.write("ro/quill.ini", "[Reamwise]\nColumns=3\n");
    ::chmod((dir / "ro").c_str(), 0555);
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "4"));
    EXPECT_NE(ini.lastError().find("Permission denied"), std::string::npos) << ini.lastError();
    EXPECT_EQ(dir.read("ro/quill.ini"), "[Reamwise]\nColumns=3\n");
}

TEST(IniFile, AWriteThatCannotMakeItsTemporaryFileChangesNothing) {
    TempDir dir;
    std::string path = dir.write("quill.ini", "[Reamwise]\nColumns=3\n");
    // The temporary file is the profile's name with a leading dot and '.tmp'. A folder by that
    // name makes it impossible to open, and the error names it.
    std::filesystem::create_directory(dir / ".quill.ini.tmp");  // blocks the temporary file
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "4"));
    EXPECT_NE(ini.lastError().find(".quill.ini.tmp"), std::string::npos) << ini.lastError();
    EXPECT_EQ(dir.read("quill.ini"), "[Reamwise]\nColumns=3\n");
}

TEST(IniFile, WritingThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    std::string real = dir.write("dotfiles/quill.ini", "[Reamwise]\nTabs=4\n");
    std::filesystem::create_symlink(real, dir / "quill.ini");
    IniFile ini(dir / "quill.ini");
    ASSERT_TRUE(ini.writeString("Reamwise", "Tabs", "2"));
    // The new text reaches dotfiles/quill.ini and the name in dir is still a link. So the
    // replacement lands on the link's target, not over the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "quill.ini"));
    EXPECT_EQ(dir.read("dotfiles/quill.ini"), "[Reamwise]\nTabs=2\n");
}

}  // namespace
