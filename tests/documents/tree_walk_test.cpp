/*
 * Tests listTree, which walks a folder, or takes a file named as the root, into a list of files in
 * a fixed order and a list of notes about what it skipped. A note carries a path, a text and a
 * fault flag. The tests build real trees in a TempDir, with symlinks and a FIFO, to reach its edge
 * cases.
 */
#include "documents/tree_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

using documents::listTree;
using Names = std::vector<std::string>;

namespace {

// The paths of `files` with `root` and its separator taken off.
Names relative(const std::string& root, const std::vector<documents::FoundFile>& files) {
    Names names;
    // The + 1 drops the separator after the root, so "<root>/a/z.h" becomes "a/z.h".
    for (const documents::FoundFile& f : files) names.push_back(f.path.substr(root.size() + 1));
    return names;
}

TEST(TreeWalkTest, lists_the_files_depth_first_in_byte_order_without_hidden_names) {
    TempDir tree;
    // Hidden files and hidden folders are written too; none of them may appear in the listing.
    for (const char* name : {"b.c", "a/z.h", "a/B.h", "a-c.txt", "a/deep/x.c", ".hidden.c",
                             ".git/config", "a/.cache/x.o"})
        tree.write(name, "x\n");
    const auto listing = listTree(tree.path());
    // Names are compared within each folder, so the folder "a" sorts before "a-c.txt" as its
    // prefix and its contents come first, and "B.h" comes before "deep" and "z.h" because capitals
    // have lower byte values.
    EXPECT_EQ(relative(tree.path(), listing.files),
              (Names{"a/B.h", "a/deep/x.c", "a/z.h", "a-c.txt", "b.c"}));
    EXPECT_TRUE(listing.notes.empty());
    // The same tree gives the same order every time.
    EXPECT_EQ(listTree(tree.path()).files, listing.files);
}

TEST(TreeWalkTest, a_link_loop_ends_and_each_folder_is_walked_once) {
    TempDir tree;
    tree.write("top/inner/f.c", "x\n");
    // "up" points back to "top", a folder above it; "same" points to "inner", which is walked
    // before "same" in byte order.
    ASSERT_EQ(::symlink("..", (tree / "top/inner/up").c_str()), 0);
    ASSERT_EQ(::symlink("inner", (tree / "top/same").c_str()), 0);
    const auto listing = listTree(tree / "top");
    EXPECT_EQ(relative(tree / "top", listing.files), (Names{"inner/f.c"}));
    ASSERT_EQ(listing.notes.size(), 2u);
    EXPECT_EQ(listing.notes[0].path, tree / "top/inner/up");
    EXPECT_NE(listing.notes[0].text.find("link back to a folder above it"), std::string::npos);
    EXPECT_NE(listing.notes[1].text.find("already printed"), std::string::npos);
    // A loop is reported, not treated as a fault.
    EXPECT_FALSE(listing.notes[0].fault);
}

// A link to nothing is a fault; a FIFO is noted but is no fault.
TEST(TreeWalkTest, notes_broken_links_and_skips_what_is_no_file) {
    TempDir tree;
    tree.write("ok.c", "x\n");
    ASSERT_EQ(::symlink("nowhere", (tree / "broken.c").c_str()), 0);
    ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);
    const auto listing = listTree(tree.path());
    EXPECT_EQ(relative(tree.path(), listing.files), (Names{"ok.c"}));
    ASSERT_EQ(listing.notes.size(), 2u);
    EXPECT_EQ(listing.notes[0].path, tree / "broken.c");
    EXPECT_TRUE(listing.notes[0].fault);
    EXPECT_EQ(listing.notes[1].path, tree / "pipe");
    EXPECT_FALSE(listing.notes[1].fault);
}

TEST(TreeWalkTest, a_file_named_as_the_root_is_listed_itself) {
    TempDir tree;
    // A hidden name is listed when it is the root itself.
    const std::string file = tree.write(".hidden.c", "x\n");
    const auto listing = listTree(file);
    ASSERT_EQ(listing.files.size(), 1u);
    EXPECT_EQ(listing.files[0].path, file);
    EXPECT_EQ(listing.files[0].identity, platform::fileIdentity(file));
}

}  // namespace
