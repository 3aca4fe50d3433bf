/*
 * Checks the path helpers against tables of inputs and expected outputs. The helpers cover
 * splitting a path into parts and joining them back, and making a relative path absolute against a
 * base. They also cover matching names against wildcard patterns, listing a folder's matching
 * files, and building the list of data folders from explicit values or from the environment. Each
 * row is one case, and the streamed path or scoped trace names the row that failed.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/temp_dir.h"

namespace {

using namespace platform;

// Each row must split into the given parts and merge back to exactly the original, so splitting
// loses nothing. The split is at the last dot, so "a/b.tar.gz" has name "b.tar" and ext ".gz". A
// path ending in "/" has an empty name.
TEST(Paths, SplitAndMergeAgree) {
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
    // Merging supplies what the parts leave out: the dir "/src" gets its "/" and the ext "c" gets
    // its dot, giving "/src/main.c".
    EXPECT_EQ(mergePath({"", "/src", "main", "c"}), "/src/main.c");
}

TEST(Paths, FullPathResolvesRelativeNamesAndDots) {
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
    // value_or turns a refusal into "?", which no row expects, so a refusal fails the row. Dots
    // are resolved after joining: "../x/./y.c" on "/home/u" first climbs to "/home", giving
    // "/home/x/y.c". A ".." at the root stays "/".
    for (const Case& c : cases) EXPECT_EQ(fullPath(c.path, c.base).value_or("?"), c.full) << c.path;
    // A relative path with an empty base has nothing to resolve against, so no value comes back.
    // An absolute path with an empty base still resolves, as the "/a//b/../c" row shows.
    EXPECT_FALSE(fullPath("relative", "").has_value());
}

TEST(Paths, WildcardMatching) {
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
    // Matching is case-sensitive and "?" takes exactly one character. A pattern ending in ".*"
    // also matches a name with no dot, as "readme" against "readme.*" and "*.*" shows.
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Paths, FindFilesListsMatchingRegularFilesOnlyInSortedOrder) {
    TempDir dir;
    dir.write("b.c", "");
    dir.write("a.c", "");
    dir.write(".hidden.c", "");
    dir.write("notes.txt", "");
    std::filesystem::create_directory(dir / "dir.c");
    // ".hidden.c" and the folder "dir.c" both fit "*.c" yet are left out, and names come back
    // sorted even though "b.c" was written first.
    EXPECT_EQ(findFiles(dir.path(), "*.c"), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(findFiles(dir.path(), "*.*"), (std::vector<std::string>{"a.c", "b.c", "notes.txt"}));
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(findFiles(dir / "missing", "*.*").empty());
}

TEST(Paths, DataDirectoriesPutTheUsersFolderBeforeTheSystemsOnes) {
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
        // With no data home, the user folder is home plus "/.local/share", with no doubled slash,
        // and with no home either it is dropped. Empty entries in the colon list are skipped,
        // trailing slashes on the other entries are kept, and an empty list falls back to the two
        // system folders.
        EXPECT_EQ(dataDirectories(c.dataHome, c.home, c.dataDirs), c.folders);
    }
}

TEST(Paths, DataDirectoriesComeFromTheEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}, {"XDG_DATA_DIRS", {}}};
    // Saves the three variables so the loop at the end can put each value back, or unset one that
    // was absent. The checks use EXPECT, not ASSERT, so that restore always runs.
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;

    ::setenv("XDG_DATA_HOME", "/tmp/data home", 1);
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_DATA_DIRS", "/x:/y", 1);
    // The value with a space comes back whole, and XDG_DATA_DIRS is split at its colon.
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

}  // namespace
