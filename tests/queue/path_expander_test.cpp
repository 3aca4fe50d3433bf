/*
 * Checks PathExpander::expandPattern against a temporary tree of look-alike names, hidden entries,
 * folders named like files, links and a pipe. A pattern resolves from the expander's base folder
 * unless it is absolute. A name that exists comes back alone if it is a file or a link to one, and
 * gives nothing otherwise. A trailing slash lists a folder's files, and wildcards match only
 * visible plain files, returned in name order with capitals first. resolveExisting is checked from
 * the process's current folder.
 */
#include "queue/path_expander.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// A folder of sources with look-alike names, hidden entries and a subfolder.
class PathExpanderTest : public ::testing::Test {
  protected:
    TempDir dir;

    void SetUp() override {
        // .secret.c, src/.hidden.c and .git/config.c are hidden and must never appear in any
        // result.
        for (const char* name :
             {"a.c", "b.c", "notes.txt", "Makefile", "Makefile.am", "Makefile.in", "src.txt",
              ".secret.c", "src/x.c", "src/y.h", "src/.hidden.c", ".git/config.c"})
            dir.write(name, "text\n");
        // The folders src/sub.c and folder.c carry source-like names, so *.c patterns must tell
        // them from files.
        std::filesystem::create_directories(dir / "src/sub.c");
        std::filesystem::create_directories(dir / "folder.c");
    }

    // Full paths under the temporary folder, in the order given, as expandPattern is expected to
    // return them.
    std::vector<std::string> paths(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const char* name : names) out.push_back(dir / name);
        return out;
    }
};

TEST_F(PathExpanderTest, expands_patterns_against_the_base_folder) {
    // "src/" lists x.c and y.h but not sub.c or .hidden.c. "a" does not exist and finds a.c, as
    // with an added extension, and "Makefile.*" also finds the bare Makefile. "./src/../a.c" comes
    // back folded because src is a real folder.
    const PathExpander expander(dir.path());
    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"src/", paths({"src/x.c", "src/y.h"})},
        {"src", {}},  // an existing name is taken alone, even a folder: never its siblings
        {"*",
         paths({"Makefile", "Makefile.am", "Makefile.in", "a.c", "b.c", "notes.txt", "src.txt"})},
        {"*.c", paths({"a.c", "b.c"})},
        {"Makefile", paths({"Makefile"})},
        {"Makefile.*", paths({"Makefile", "Makefile.am", "Makefile.in"})},
        {"src/*.c", paths({"src/x.c"})},
        {"a", paths({"a.c"})},
        {"?.c", paths({"a.c", "b.c"})},
        {"./src/../a.c", paths({"a.c"})},
        {"src/.hidden.c", paths({"src/.hidden.c"})},
        {"folder.c", {}},
        {"missing.c", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expander.expandPattern(c.pattern), c.expected) << c.pattern;
}

TEST_F(PathExpanderTest, hidden_files_and_folders_are_never_matched) {
    const PathExpander expander(dir.path());
    // Even ".*" must return no name with a leading dot.
    for (const char* pattern : {"*", ".*", "*.c", "src/*", "src/"})
        for (const std::string& path : expander.expandPattern(pattern))
            EXPECT_EQ(path.find("/."), std::string::npos) << pattern << " gave " << path;
}

TEST_F(PathExpanderTest, relative_patterns_resolve_from_any_base_including_the_root) {
    EXPECT_EQ(PathExpander(dir / "src").expandPattern("../*.c"), paths({"a.c", "b.c"}));
    EXPECT_EQ(PathExpander(dir / "src/").expandPattern("x.c"), paths({"src/x.c"}));
    const std::string fromRoot = dir.path().substr(1);  // the folder's path without its "/"
    // From the root base "/", a relative pattern spelling out the whole folder path works like an
    // absolute one.
    EXPECT_EQ(PathExpander("/").expandPattern(fromRoot + "/*.txt"),
              paths({"notes.txt", "src.txt"}));
    EXPECT_EQ(PathExpander("/").expandPattern(fromRoot + "/b.c"), paths({"b.c"}));
    // An absolute pattern ignores the base.
    EXPECT_EQ(PathExpander("/elsewhere").expandPattern(dir / "src/"),
              paths({"src/x.c", "src/y.h"}));
    EXPECT_TRUE(PathExpander("").expandPattern("a.c").empty()) << "no base, nothing relative";
    // With an empty base, absolute names and patterns still expand.
    EXPECT_EQ(PathExpander("").expandPattern(dir / "a.c"), paths({"a.c"}));
    EXPECT_EQ(PathExpander("").expandPattern(dir / "*.c"), paths({"a.c", "b.c"}));
}

TEST_F(PathExpanderTest,
       an_existing_name_of_any_kind_is_taken_alone_and_never_stands_for_its_siblings) {
    dir.write("docs.bak", "old\n");
    dir.write("pipe.txt", "text\n");
    std::filesystem::create_directory(dir / "docs");
    // The pipe exists but is no plain file, so it gives nothing and must not fall back to pipe.txt
    // beside it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A dangling link still counts as an existing name, so "dangling" gives nothing instead of
    // dangling.c.
    std::filesystem::create_symlink("nowhere", dir / "dangling");
    dir.write("dangling.c", "text\n");
    // A link to a file comes back under its own name, not its target's, and link.h is not added to
    // it.
    std::filesystem::create_symlink(dir / "a.c", dir / "link");
    dir.write("link.h", "text\n");
    const PathExpander expander(dir.path());
    struct Case {
        const char* name;
        std::vector<std::string> expected;
    } cases[] = {
        {"docs", {}},
        {"pipe", {}},
        {"dangling", {}},
        {"link", paths({"link"})},
        {"docs/", {}},                    // the folder's own files: it has none
        {"docs.*", paths({"docs.bak"})},  // as a pattern it finds the files, not the folder
    };
    for (const Case& c : cases) EXPECT_EQ(expander.expandPattern(c.name), c.expected) << c.name;
}

// The first line of the file at `path`, or "(cannot open)".
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    return in && std::getline(in, line) ? line : "(cannot open)";
}

TEST_F(PathExpanderTest, dot_dot_after_a_linked_folder_names_the_file_the_shell_would_open) {
    // ext points at elsewhere/inner, so the system resolves ext/.. to elsewhere, not to the tree's
    // top; the two notes files differ in their first line to tell which one a path opens.
    dir.write("elsewhere/notes.txt", "the other notes\n");
    dir.write("notes.txt", "these notes\n");
    std::filesystem::create_directories(dir / "elsewhere/inner");
    std::filesystem::create_symlink(dir / "elsewhere/inner", dir / "ext");
    const PathExpander expander(dir.path());
    for (const char* pattern : {"ext/../notes.txt", "ext/../*.txt", "ext/../notes"}) {
        const std::vector<std::string> found = expander.expandPattern(pattern);
        ASSERT_EQ(found.size(), 1u) << pattern;
        // The path keeps ext/.. instead of folding it, which would name this folder's notes.txt.
        // The exact, wildcard and extension-less forms all give that same path.
        EXPECT_EQ(found[0], dir / "ext/../notes.txt") << pattern;
        EXPECT_EQ(firstLine(found[0]), "the other notes") << pattern;
    }
}

// Changes the process's current folder for one test.
class InFolder {
  public:
    // Saves the current folder before switching so the destructor restores it when the test ends,
    // even after a failed expectation.
    explicit InFolder(const std::string& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_saved); }

  private:
    std::filesystem::path m_saved;
};

TEST_F(PathExpanderTest, the_base_and_resolved_names_come_from_the_current_folder) {
    InFolder here(dir.path());
    // A default-made expander takes the current folder as its base.
    EXPECT_EQ(PathExpander().expandPattern("*.c"), paths({"a.c", "b.c"}));
    EXPECT_EQ(PathExpander::resolveExisting("a.c"), dir / "a.c");
    EXPECT_EQ(PathExpander::resolveExisting("src/../notes.txt"), dir / "notes.txt");
    EXPECT_EQ(PathExpander::resolveExisting("src"), dir / "src") << "a folder exists too";
    EXPECT_EQ(PathExpander::resolveExisting(dir / "b.c"), dir / "b.c");
    EXPECT_EQ(PathExpander::resolveExisting("missing.c"), std::nullopt);
    // Each test gets a fresh temporary tree, so the name ext is free here; ext/.. is now src,
    // where x.c exists but a.c does not.
    std::filesystem::create_symlink(dir / "src/sub.c", dir / "ext");
    // The result keeps the unfolded ext/.. form, as expandPattern does.
    EXPECT_EQ(PathExpander::resolveExisting("ext/../x.c"), dir / "ext/../x.c");
    EXPECT_EQ(PathExpander::resolveExisting("ext/../a.c"), std::nullopt) << "src/a.c is missing";
}

}  // namespace
