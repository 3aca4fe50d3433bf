/*
 * Checks the settings layer at three levels: the text functions findIniValue and setIniValue,
 * which look up and rewrite one key in INI text, plus parseProfileInt; IniFile, whose reads see
 * the file as it is when called and whose writes build a temporary file beside the target and
 * leave a lock file there; and loadIniFile, whose IniSnapshot keeps what one read found. A failed
 * write leaves the file as it was and puts the path and a reason in lastError, which the next
 * successful write clears. The last test checks how profileDirectory picks the settings folder
 * from XDG_CONFIG_HOME, HOME and the password database.
 */
#include "platform/system/profile.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "support/deadline.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

using platform::findIniValue;
using platform::IniFile;
using platform::parseProfileInt;
using platform::setIniValue;

// Two sections match "Reamwise" regardless of case, and only the first, [reamwise], is searched,
// so Late in the later [Reamwise] is not found. Within it keys match regardless of case, and
// blanks round key and value are dropped ("  columns = 3 " gives "3"). The CR of a CRLF ending is
// dropped ("Tabs=4\r" gives "4"), and enclosing double quotes are removed.
TEST(IniText, reads_keys_case_insensitively_from_the_first_matching_section) {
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
        // The value is checked only on a hit; a miss makes no demand on what value holds.
        EXPECT_EQ(findIniValue(text, "Reamwise", c.key, value), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.key;
        }
    }
}

// Section "b" and key "columns" match [B] and Columns regardless of case. The rewritten line takes
// the spelling passed in and keeps its CRLF ending, while the comment, the other section and the
// blank line stay byte for byte.
TEST(IniText, write_replaces_one_value_and_keeps_every_other_line) {
    const std::string text = "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\nColumns=2\r\ny=3\r\n";
    EXPECT_EQ(setIniValue(text, "b", "columns", "4"),
              "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ncolumns=4\r\ny=3\r\n");
}

TEST(IniText, write_adds_the_key_at_the_end_of_its_section_and_new_sections_at_the_end) {
    // z goes after the last key of [A], before the blank line that separates it from [B].
    EXPECT_EQ(setIniValue("[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "5"), "[A]\nx=1\nz=5\n\n[B]\ny=2\n");
    // Text without a final line feed gets one before the new section is appended.
    EXPECT_EQ(setIniValue("[A]\nx=1", "C", "k", "v"), "[A]\nx=1\n[C]\nk=v\n");
    // Empty text gets the section header and its key.
    EXPECT_EQ(setIniValue("", "Reamwise", "Tabs", "8"), "[Reamwise]\nTabs=8\n");
}

// All but "plain" begin or end with a blank or a quote character, which the reader's trimming and
// unquoting would change, so the writer has to protect them for the read to return the same bytes.
TEST(IniText, values_with_blanks_at_an_end_or_in_quotes_read_back_as_written) {
    for (const char* value :
         {" x", "x\t", "  ", "\"quoted\"", "'single'", "\"", "\"a\" ", "plain"}) {
        std::string text = setIniValue("[S]\nk=old\n", "S", "k", value), read;
        ASSERT_TRUE(findIniValue(text, "S", "k", read)) << value;
        EXPECT_EQ(read, value) << text;
    }
    // A leading blank makes the writer wrap the value in double quotes, which the reader strips.
    EXPECT_EQ(setIniValue("", "S", "k", " x"), "[S]\nk=\" x\"\n");
    // A blank inside the value is written as it is, without quotes.
    EXPECT_EQ(setIniValue("", "S", "k", "x y"), "[S]\nk=x y\n");
}

// The UTF-8 byte order mark before the first header must not stop that header from being
// recognised.
TEST(IniText, a_leading_byte_order_mark_is_not_part_of_the_first_section) {
    const std::string bom = "\xEF\xBB\xBF";
    std::string value;
    ASSERT_TRUE(findIniValue(bom + "[Reamwise]\nColumns=3\n", "Reamwise", "Columns", value));
    EXPECT_EQ(value, "3");
    // A write keeps the mark and changes the section that is there instead of adding one.
    EXPECT_EQ(setIniValue(bom + "[Reamwise]\nColumns=3\n", "Reamwise", "Columns", "1"),
              bom + "[Reamwise]\nColumns=1\n");
    // A new key joins the section after the mark rather than a second [Reamwise] being appended.
    EXPECT_EQ(setIniValue(bom + "[Reamwise]\nColumns=3\n", "Reamwise", "Tabs", "4"),
              bom + "[Reamwise]\nColumns=3\nTabs=4\n");
    // Only at the very start is it a mark.
    EXPECT_FALSE(
        findIniValue("[A]\n" + bom + "[Reamwise]\nColumns=3\n", "Reamwise", "Columns", value));
}

// Leading blanks are skipped, then one optional sign is taken, then digits up to the first other
// character. With no digits the result is 0, and a number beyond int range clamps to INT_MAX or
// INT_MIN. So "42abc" gives 42, "  +7" gives 7 and a lone "-" gives 0.
TEST(ProfileInt, reads_the_signed_number_at_the_start_or_zero) {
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

TEST(IniFile, missing_file_section_or_key_gives_the_default) {
    TempDir dir;
    // The object is made before the file exists, and a later read sees the file written
    // afterwards, so reads are not fixed at construction or at the first read.
    IniFile ini(dir / "quill.ini");
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), 2);
    dir.write("quill.ini", "[Reamwise]\nColumns=junk\n");
    // A key that is present but not a number gives 0 from parseProfileInt, not the default.
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), 0);
    // Only a missing file, section or key yields the default.
    EXPECT_EQ(ini.readInt("Reamwise", "Tabs", 8), 8);
    EXPECT_EQ(ini.readString("Other", "Columns", "dflt"), "dflt");
}

TEST(IniFile, writes_create_the_folder_and_file_and_read_back) {
    TempDir dir;
    // Neither config nor sub exists yet; the first write creates them.
    IniFile ini(dir / "config/sub/quill.ini");
    ASSERT_TRUE(ini.writeString("Reamwise", "FontSize", "-10")) << ini.lastError();
    ASSERT_TRUE(ini.writeString("Reamwise", "FontFace", "Courier New"));
    EXPECT_EQ(ini.readInt("Reamwise", "FontSize", 0), -10);
    // The second key is appended after the first in the order of the writes, with LF endings.
    EXPECT_EQ(dir.read("config/sub/quill.ini"), "[Reamwise]\nFontSize=-10\nFontFace=Courier New\n");
    // Neither the temporary file nor anything but the lock file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "config/sub")) {
        ++entries;
        EXPECT_TRUE(e.path().filename() == "quill.ini" || e.path().filename() == "quill.ini.lock")
            << e.path();
    }
    EXPECT_EQ(entries, 2);
}

TEST(IniFile, refuses_values_that_would_break_the_file_format) {
    TempDir dir;
    IniFile ini(dir / "quill.ini");
    // A line feed in the value would add a line Columns=0 that a later read would find, so the
    // write is refused.
    EXPECT_FALSE(ini.writeString("Reamwise", "TimeFormat", "a\nColumns=0"));
    // An '=' in the key would split at a different place when read back.
    EXPECT_FALSE(ini.writeString("Reamwise", "a=b", "1"));
    // Both refusals happen before anything reaches the disk, so the file is never created.
    EXPECT_FALSE(std::filesystem::exists(dir / "quill.ini"));
}

TEST(IniFile, refuses_names_that_would_not_read_back) {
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
        // Each refusal also sets lastError, and the file's text is unchanged at the end.
        EXPECT_FALSE(ini.writeString(section, key, "1")) << "[" << section << "] " << key;
        EXPECT_FALSE(ini.lastError().empty());
    }
    EXPECT_EQ(dir.read("quill.ini"), "[Reamwise]\nTabs=4\n");
}

TEST(IniFile, through_the_profile_it_names_its_file_and_why_the_last_write_failed) {
    TempDir dir;
    IniFile ini(dir / "quill.ini");
    // Bound as the Profile base, so location, lastError and writeString are reached through that
    // interface.
    platform::Profile& profile = ini;
    EXPECT_EQ(profile.location(), dir / "quill.ini");
    EXPECT_EQ(profile.lastError(), "");
    EXPECT_FALSE(profile.writeString("Reamwise", "a=b", "1"));
    EXPECT_NE(profile.lastError().find(dir / "quill.ini"), std::string::npos)
        << profile.lastError();
    ASSERT_TRUE(profile.writeString("Reamwise", "Columns", "4"));
    EXPECT_EQ(profile.lastError(), "");  // a successful write forgets the failure
}

TEST(IniFile, a_failed_write_leaves_the_file_as_it_was_and_says_why) {
    if (rerunAsNobody()) return;  // root writes into read-only folders
    TempDir dir;
    std::string path = dir.write("ro/quill.ini", "[Reamwise]\nColumns=3\n");
    ::chmod((dir / "ro").c_str(), 0555);
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "4"));
    EXPECT_NE(ini.lastError().find("Permission denied"), std::string::npos) << ini.lastError();
    EXPECT_EQ(dir.read("ro/quill.ini"), "[Reamwise]\nColumns=3\n");
}

TEST(IniFile, a_write_that_cannot_make_its_temporary_file_changes_nothing) {
    TempDir dir;
    std::string path = dir.write("quill.ini", "[Reamwise]\nColumns=3\n");
    // The temporary name is the file name with a leading dot and a .tmp suffix in the same folder,
    // so a folder of that name makes the write fail, and the error names that path.
    std::filesystem::create_directory(dir / ".quill.ini.tmp");  // blocks the temporary file
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "4"));
    EXPECT_NE(ini.lastError().find(".quill.ini.tmp"), std::string::npos) << ini.lastError();
    EXPECT_EQ(dir.read("quill.ini"), "[Reamwise]\nColumns=3\n");
}

TEST(IniFile, writing_through_a_symbolic_link_keeps_the_link) {
    TempDir dir;
    std::string real = dir.write("dotfiles/quill.ini", "[Reamwise]\nTabs=4\n");
    std::filesystem::create_symlink(real, dir / "quill.ini");
    IniFile ini(dir / "quill.ini");
    ASSERT_TRUE(ini.writeString("Reamwise", "Tabs", "2"));
    // The link is still a link, and the new text is in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "quill.ini"));
    EXPECT_EQ(dir.read("dotfiles/quill.ini"), "[Reamwise]\nTabs=2\n");
}

TEST(IniFile, a_write_never_follows_a_link_planted_at_its_temporary_name) {
    TempDir dir;
    const std::string victim = dir.write("elsewhere/victim.txt", "keep me\n");
    const std::string path = dir.write("config/quill.ini", "[Reamwise]\nColumns=3\n");
    // A link at the temporary name points to an unrelated file; the write must succeed without
    // writing through it.
    std::filesystem::create_symlink(victim, dir / "config/.quill.ini.tmp");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("Reamwise", "Columns", "4")) << ini.lastError();
    EXPECT_EQ(dir.read("elsewhere/victim.txt"), "keep me\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the settings became a link";
    EXPECT_EQ(dir.read("config/quill.ini"), "[Reamwise]\nColumns=4\n");
    // symlink_status looks at the name itself, so a link left there, even a dangling one, would
    // count as existing.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(dir / "config/.quill.ini.tmp")));
}

TEST(IniFile, a_write_never_follows_a_link_planted_at_its_lock_file) {
    // A link to a file that does not exist yet (which opening it would create), and one to a
    // file that does.
    for (bool targetExists : {false, true}) {
        TempDir dir;
        const std::string victim = dir / "elsewhere/victim.txt";
        std::filesystem::create_directories(dir / "elsewhere");
        if (targetExists) dir.write("elsewhere/victim.txt", "keep me\n");
        const std::string path = dir.write("config/quill.ini", "[Reamwise]\nColumns=3\n");
        // Unlike a link at the temporary name, a link at the lock name makes the write fail.
        std::filesystem::create_symlink(victim, dir / "config/quill.ini.lock");
        IniFile ini(path);
        EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "4")) << targetExists;
        EXPECT_NE(ini.lastError().find("quill.ini.lock: is a symbolic link"), std::string::npos)
            << ini.lastError();
        // A missing target is not created by the lock, and an existing one keeps its text.
        EXPECT_EQ(std::filesystem::exists(victim), targetExists);
        if (targetExists) {
            EXPECT_EQ(dir.read("elsewhere/victim.txt"), "keep me\n");
        }
        EXPECT_EQ(dir.read("config/quill.ini"), "[Reamwise]\nColumns=3\n");
    }
}

TEST(IniFile, a_dangling_link_stays_and_the_file_is_made_where_it_points) {
    TempDir dir;
    std::filesystem::create_directories(dir / "dotfiles");
    std::filesystem::create_directories(dir / "config");
    // The relative target resolves against config, giving dotfiles/win.ini, which does not exist
    // yet.
    std::filesystem::create_symlink("../dotfiles/win.ini", dir / "config/win.ini");
    IniFile ini(dir / "config/win.ini");
    ASSERT_TRUE(ini.writeString("windows", "Device", "Print to PDF,PDF,")) << ini.lastError();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config/win.ini"));
    // The file is created at the link's target and read back through the link.
    EXPECT_EQ(dir.read("dotfiles/win.ini"), "[windows]\nDevice=Print to PDF,PDF,\n");
    EXPECT_EQ(ini.readString("windows", "Device", ""), "Print to PDF,PDF,");
}

TEST(IniFile, a_link_into_a_folder_that_is_gone_fails_and_stays) {
    TempDir dir;
    std::filesystem::create_directories(dir / "config");
    // The target's folder does not exist, and unlike the write that made config/sub, this write
    // does not create folders at a link's destination.
    std::filesystem::create_symlink(dir / "unmounted/win.ini", dir / "config/win.ini");
    IniFile ini(dir / "config/win.ini");
    EXPECT_FALSE(ini.writeString("windows", "Device", "Print to PDF,PDF,"));
    EXPECT_NE(ini.lastError().find("No such file or directory"), std::string::npos)
        << ini.lastError();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config/win.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "unmounted"));
}

TEST(IniFile, a_fifo_in_place_of_the_file_is_reported_and_never_waited_on) {
    TempDir dir;
    // A FIFO at the settings path: opening it for reading in the usual way would block until some
    // writer opened it.
    ASSERT_EQ(::mkfifo((dir / "quill.ini").c_str(), 0600), 0);
    Deadline deadline(20);
    IniFile ini(dir / "quill.ini");
    // The read treats it as absent and returns the default.
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), 2);
    EXPECT_FALSE(ini.writeString("Reamwise", "Columns", "3"));
    EXPECT_NE(ini.lastError().find("quill.ini: is a FIFO"), std::string::npos) << ini.lastError();
}

TEST(IniFile, loading_reads_the_file_once_and_says_why_when_it_cannot) {
    if (rerunAsNobody()) return;  // root reads a locked file
    TempDir dir;
    // One file per outcome: a folder, a FIFO, a file starting with the byte order mark, and a file
    // whose mode bits forbid reading.
    std::filesystem::create_directory(dir / "folder.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    dir.write("bom.ini", "\xEF\xBB\xBF[Reamwise]\nColumns=3\n");
    dir.write("locked.ini", "[Reamwise]\nColumns=3\n");
    ::chmod((dir / "locked.ini").c_str(), 0);
    struct Case {
        const char* name;
        int columns;
        const char* error;  // what follows the path
    } cases[] = {
        {"missing.ini", 2, ""},
        {"bom.ini", 3, ""},
        {"folder.ini", 2, "Is a directory"},
        {"fifo.ini", 2, "is a FIFO, not a regular file"},
        {"locked.ini", 2, "Permission denied"},
    };
    Deadline deadline(20);
    for (const Case& c : cases) {
        std::string error;
        // loadIniFile reports through error rather than throwing. A missing file is not an error,
        // and every failure leaves the reads falling back to their defaults.
        const platform::IniSnapshot settings = platform::loadIniFile(dir / c.name, error);
        EXPECT_EQ(settings.readInt("Reamwise", "Columns", 2), c.columns) << c.name;
        // The expected error is the path, ": " and the reason, or empty when the case names none.
        EXPECT_EQ(error, *c.error ? dir / c.name + ": " + c.error : "") << c.name;
    }
    // What was read is what answers, whatever happens to the file afterwards.
    std::string error;
    const platform::IniSnapshot bom = platform::loadIniFile(dir / "bom.ini", error);
    // Removing the file after loading does not change what the snapshot answers.
    std::filesystem::remove(dir / "bom.ini");
    EXPECT_EQ(bom.readInt("Reamwise", "Columns", 2), 3);
}

// Sets or clears environment variables for one test and puts the old values back.
class EnvironmentGuard {
  public:
    // Only the first set of a name records its prior value (nullopt when unset), so repeated sets
    // still restore the value from before the guard.
    void set(const char* name, std::optional<std::string> value) {
        if (m_saved.emplace(name, std::nullopt).second)
            if (const char* old = std::getenv(name)) m_saved[name] = old;
        // setenv with overwrite 1 replaces any existing value; nullopt unsets the variable
        // instead.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Each recorded name is put back: set to its old value, or unset if it had none.
    ~EnvironmentGuard() {
        for (const auto& [name, value] : m_saved)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

  private:
    // Maps each name to its value before the first set; nullopt means the variable was unset.
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(ProfileDirectory, follows_the_xdg_rules_and_never_the_current_folder) {
    // The account's home from the password database is the fallback when HOME is unset, empty or
    // relative.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string account = user->pw_dir;
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"/x/config", "/h", "/x/config"},
        {std::nullopt, "/h", "/h/.config"},
        {"", "/h", "/h/.config"},
        {"relative/config", "/h", "/h/.config"},  // a relative XDG_CONFIG_HOME is ignored
        {std::nullopt, std::nullopt, account + "/.config"},
        {std::nullopt, "", account + "/.config"},
        {std::nullopt, "relative", account + "/.config"},
        {".config", std::nullopt, account + "/.config"},
    };
    // The rule the cases trace: an absolute XDG_CONFIG_HOME is used as is; otherwise an absolute
    // HOME plus /.config; otherwise the account home plus /.config. With XDG_CONFIG_HOME=.config
    // and HOME unset, both are skipped, giving the account home plus /.config and never the
    // current folder.
    for (const Case& c : cases) {
        // There is one guard per case, so its destructor restores both variables before the next
        // case.
        EnvironmentGuard env;
        env.set("XDG_CONFIG_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(platform::profileDirectory(), c.folder)
            << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
        // profilePath joins the chosen folder and the file name with a slash.
        EXPECT_EQ(platform::profilePath("quill.ini"), c.folder + "/quill.ini");
    }
}

}  // namespace
