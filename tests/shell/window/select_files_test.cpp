/*
 * Checks two helpers of the file selection: splitting a "|"-separated filter list into names with
 * their patterns, and turning the chosen names into full paths of files that still exist.
 */
#include "shell/select_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

TEST(SelectFiles, the_filter_list_reads_as_four_pairs_with_the_first_selected) {
    const std::vector<FileFilter> expected = {
        {"C++ Files", {"*.cpp", "*.h"}},
        {"Text Files", {"*.txt"}},
        {"Windows Source Files", {"*.c*", "*.h*", "*.rc", "*.def", "*.dlg"}},
        {"All Files (*.*)", {"*.*"}},
    };
    // Names and pattern lists alternate, so the built-in list gives four filters, and "A|*.a"
    // gives one.
    EXPECT_EQ(parseFilterList(kSelectFilters), expected);
    EXPECT_EQ(parseFilterList("A|*.a"), (std::vector<FileFilter>{{"A", {"*.a"}}}));
    // A list of empty fields gives no filter at all.
    EXPECT_TRUE(parseFilterList("||").empty());
}

TEST(SelectFiles, chosen_names_with_blanks_become_full_paths_and_vanished_ones_are_skipped) {
    TempDir dir;
    const std::string spaced = dir.write("my project/main file.cpp", "int x;\n");
    const std::string other = dir.write("my project/b.h", "\n");
    const std::string here = dir.write("relative name.txt", "\n");

    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    // The working directory is changed so that "relative name.txt" resolves inside the temporary
    // folder. It is changed back before any expectation can end the test.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const auto paths = getFullPaths({spaced, dir / "my project/gone.cpp", other,
                                     "relative name.txt", dir / "my project/../b.h"});
    ASSERT_EQ(::chdir(old), 0);

    // Five names give three paths. gone.cpp was never written, and "my project/../b.h" resolves to
    // dir/b.h, which does not exist; the file is only under "my project". Blanks in names are
    // kept.
    EXPECT_EQ(paths, (std::vector<std::string>{spaced, other, here}));
}
