/*
 * Tests the path helpers. splitPath and mergePath break a path into folder, name and extension and
 * join them back. fullPath makes a path absolute by folding '.' and '..' in the text. absolutePath
 * keeps a '..' it cannot fold without changing which file opens. wildcardMatch and findFiles match
 * names against '*' and '?', with '?' taking one UTF-8 character. dataDirectories orders the data
 * folders from XDG_DATA_HOME, HOME and XDG_DATA_DIRS, and typedNames and typedFileName turn typed
 * text into file names.
 */
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/temp_dir.h"

namespace {

using namespace platform;

TEST(Paths, split_and_merge_agree) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/src/main.c", "/src/", "main", ".c"},
        {"readme", "", "readme", ""},
        {"src/", "src/", "", ""},
        {"a/b.tar.gz", "a/", "b.tar", ".gz"},
        {"*.*", "", "*", ".*"},
    };
    for (const Case& c : cases) {
        PathParts p = splitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
        EXPECT_EQ(mergePath(p), c.path);
    }
    // mergePath adds the '/' after a folder and the '.' before an extension when they are missing.
    EXPECT_EQ(mergePath({"", "/src", "main", "c"}), "/src/main.c");
}

TEST(Paths, full_path_resolves_relative_names_and_dots) {
    struct Case {
        const char* path;
        const char* base;
        const char* full;
    } cases[] = {
        {"main.c", "/home/u", "/home/u/main.c"},
        {"../x/./y.c", "/home/u", "/home/x/y.c"},
        {"/a//b/../c", "", "/a/c"},
        {"..", "/", "/"},
        {"src/", "/w", "/w/src/"},
    };
    for (const Case& c : cases) EXPECT_EQ(fullPath(c.path, c.base).value_or("?"), c.full) << c.path;
    // A relative path with an empty base has nothing to resolve against and gives no value. '..'
    // at the root stays at the root.
    EXPECT_FALSE(fullPath("relative", "").has_value());
}

// The whole name must match, so main.cpp fails '*.c'. A pattern ending in '.*' also accepts a name
// with no dot, so readme matches both 'readme.*' and '*.*'. Case counts.
TEST(Paths, wildcard_matching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"main.c", "*.c", true},
        {"main.cpp", "*.c", false},
        {"main.cpp", "*.c*", true},
        {"readme", "readme.*", true},
        {"readme.txt", "readme.*", true},
        {"readme", "*.*", true},
        {"Readme", "readme.*", false},
        {"a.c", "?.c", true},
        {"ab.c", "?.c", false},
        {"x.tar.gz", "*.gz", true},
        {"readme.txt", "readme", false},
        // A "*" in a name is an ordinary character; in the pattern it is always a wildcard.
        {"a*b.c", "*.c", true},
        {"*.q", "*", true},
        {"*", "*.*", true},
        {"a*b", "a?b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Paths, find_files_lists_matching_regular_files_only_in_sorted_order) {
    TempDir dir;
    dir.write("b.c", "");
    dir.write("a.c", "");
    dir.write(".hidden.c", "");
    dir.write("notes.txt", "");
    std::filesystem::create_directory(dir / "dir.c");
    // '.hidden.c' is left out although it fits '*.c', and so is the folder dir.c. Results come
    // back sorted by name, and a missing folder gives an empty list.
    EXPECT_EQ(findFiles(dir.path(), "*.c"), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(findFiles(dir.path(), "*.*"), (std::vector<std::string>{"a.c", "b.c", "notes.txt"}));
    EXPECT_TRUE(findFiles(dir / "missing", "*.*").empty());
}

TEST(Paths, data_directories_put_the_users_folder_before_the_systems_ones) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* dataDirs;
        std::vector<std::string> folders;
    } cases[] = {
        {"", "/home/ann", "", {"/home/ann/.local/share", "/usr/local/share", "/usr/share"}},
        {"", "/home/ann/", "/opt/share", {"/home/ann/.local/share", "/opt/share"}},
        {"/data", "/home/ann", "/a:/b/:", {"/data", "/a", "/b/"}},
        {"/data", "", "::/a::", {"/data", "/a"}},
        {"", "", "", {"/usr/local/share", "/usr/share"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome) + "|" + c.home + "|" + c.dataDirs);
        EXPECT_EQ(dataDirectories(c.dataHome, c.home, c.dataDirs), c.folders);
    }
}

TEST(Paths, data_directories_come_from_the_environment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}, {"XDG_DATA_DIRS", {}}};
    // The three variables are saved and restored at the end, as unset if they were unset. EXPECT
    // rather than ASSERT keeps the restore reachable when a check fails.
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;

    ::setenv("XDG_DATA_HOME", "/tmp/data home", 1);
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_DATA_DIRS", "/x:/y", 1);
    // A value holding a space is taken whole, not split.
    EXPECT_EQ(dataDirectories(), (std::vector<std::string>{"/tmp/data home", "/x", "/y"}));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(dataDirectories(), (std::vector<std::string>{"/home/ann/.local/share",
                                                           "/usr/local/share", "/usr/share"}));

    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

TEST(Paths, question_mark_matches_one_character_of_any_length) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"\xC3\xA9.c", "?.c", true},  // é: two bytes, one character
        {"\xC3\xA9.c", "??.c", false},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt", true},  // 日本: three bytes each
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "?.txt", false},
        {"\xF0\x9F\x93\x84", "?", true},  // a four-byte character
        {"a\xC3\xA9"
         "b",
         "a?b", true},
        {"x\xC3\xA9\xC3\xA9", "*??", true},
        {"\xC3\xA9", "*??", false},
        {"\xC3\xA9\xC3\xA9.c", "*?\xC3\xA9.c", true},
        {"\xC3\xA9.c", "*\xA9.c", false},  // a star never ends inside a character
        {"\xFF.c", "?.c", true},           // a byte that is no character counts as one
        // A stray lead byte, then é: the first star takes the stray byte, the second star
        // starts inside é after the literal, and takes nothing.
        {"\xC3\xC3\xA9", "*\xC3*\xA9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// The first line of the file at `path`, or "(cannot open)".
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // A file that exists but is empty also gives "(cannot open)", because getline finds no line.
    return in && std::getline(in, line) ? line : "(cannot open)";
}

TEST(Paths, absolute_path_reads_dot_dot_after_a_link_as_the_kernel_does) {
    TempDir dir;
    dir.write("work/notes.txt", "work notes\n");
    dir.write("other/notes.txt", "other notes\n");
    std::filesystem::create_directories(dir / "other/inner");
    std::filesystem::create_directories(dir / "work/src");
    // work/ext is a link to other/inner, so 'ext/..' is other, not work. '..' is folded only after
    // a real folder such as src. It is kept after a link, after a missing name and after a plain
    // file, where the kernel itself fails to open the path.
    std::filesystem::create_symlink(dir / "other/inner", dir / "work/ext");
    const std::string work = dir / "work";
    struct Case {
        const char* path;
        std::string absolute;
        const char* opens;  // the first line of the file it names
    } cases[] = {
        {"notes.txt", work + "/notes.txt", "work notes"},
        {"./src/../notes.txt", work + "/notes.txt", "work notes"},
        {"ext/../notes.txt", work + "/ext/../notes.txt", "other notes"},
        {"ext/./../../other/notes.txt", work + "/ext/../../other/notes.txt", "other notes"},
        {"missing/../notes.txt", work + "/missing/../notes.txt", "(cannot open)"},
        {"notes.txt/../notes.txt", work + "/notes.txt/../notes.txt", "(cannot open)"},
        {"src//..//notes.txt", work + "/notes.txt", "work notes"},
    };
    for (const Case& c : cases) {
        const std::string absolute = absolutePath(c.path, work).value_or("?");
        EXPECT_EQ(absolute, c.absolute) << c.path;
        EXPECT_EQ(firstLine(absolute), c.opens) << c.path;
        // Each result must open the same thing as the untouched path joined to the base.
        EXPECT_EQ(firstLine(absolute), firstLine(work + "/" + c.path)) << c.path;
    }
    EXPECT_EQ(absolutePath("/..", "").value_or("?"), "/");
    EXPECT_EQ(absolutePath("src/", work).value_or("?"), work + "/src/");
    EXPECT_FALSE(absolutePath("relative", "").has_value());
}

}  // namespace

TEST(Paths, typed_names_are_the_quoted_ones_or_the_whole_text) {
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::typedNames("Makefile"), V{"Makefile"});
    EXPECT_EQ(platform::typedNames("  my notes.txt "), V{"my notes.txt"});
    EXPECT_EQ(platform::typedNames("\"Makefile\" \"main\""), (V{"Makefile", "main"}));
    // Inside quotes a name may hold blanks. An empty pair and an unclosed quote give nothing, and
    // text without quotes is one name, trimmed.
    EXPECT_EQ(platform::typedNames("\"a b.c\"  \"\" \"c"), V{"a b.c"});  // empty and unclosed
    EXPECT_TRUE(platform::typedNames("   ").empty());

    // An existing name stays as typed; only one without an extension that is not there
    // gets the default extension.
    static const std::vector<std::string> present = {"/w/Makefile", "/w/main.cpp"};
    // typedFileName asks about existence through this callback, here a lookup in the fixed list,
    // so no disk is touched.
    const auto exists = [](const std::string& p) {
        return std::find(present.begin(), present.end(), p) != present.end();
    };
    EXPECT_EQ(platform::typedFileName("/w/Makefile", "cpp", exists), "/w/Makefile");
    // /w/main has no extension and is not present, so 'cpp' is added. gone.txt keeps its own
    // extension although absent, and an empty default adds nothing.
    EXPECT_EQ(platform::typedFileName("/w/main", "cpp", exists), "/w/main.cpp");
    EXPECT_EQ(platform::typedFileName("/w/gone.txt", "cpp", exists), "/w/gone.txt");
    EXPECT_EQ(platform::typedFileName("/w/gone", "", exists), "/w/gone");
}
