#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using namespace platform;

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
    for (const Case& c : cases) EXPECT_EQ(fullPath(c.path, c.base).value_or("?"), c.full) << c.path;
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
    EXPECT_EQ(findFiles(dir.path(), "*.c"), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(findFiles(dir.path(), "*.*"), (std::vector<std::string>{"a.c", "b.c", "notes.txt"}));
    EXPECT_TRUE(findFiles(dir / "missing", "*.*").empty());
}

}  // namespace
