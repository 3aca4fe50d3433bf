/*
 * Checks FileWatch, which remembers a file's modification time and size from its last look.
 * check() reports Changed if either differs, Same if neither does, and Gone if the file is
 * missing. Each check updates what is remembered.
 */
#include "preview/file_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

// Sets the modification time of `path` to `seconds` and `nanoseconds` past the epoch.
void touch(const std::string& path, long seconds, long nanoseconds) {
    // utimensat takes the access time, then the modification time. Both are set alike, to the
    // nanosecond, so changes within one second can be made.
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileWatch, tells_a_changed_file_from_a_gone_one_and_remembers_each_look) {
    TempDir dir;
    const std::string path = dir.write("a.c", "one\n");
    touch(path, 1000000000, 0);
    FileWatch watch;
    watch.watch(path);
    EXPECT_EQ(watch.path(), path);
    EXPECT_EQ(watch.check(), FileChange::Same);

    // Only the nanoseconds differ, and that still counts as a change.
    touch(path, 1000000000, 500);  // the same second, the same size
    EXPECT_EQ(watch.check(), FileChange::Changed);
    EXPECT_EQ(watch.check(), FileChange::Same);

    dir.write("a.c", "one\ntwo\n");
    touch(path, 1000000000, 500);  // the same time, another size
    EXPECT_EQ(watch.check(), FileChange::Changed);

    std::filesystem::remove(path);
    EXPECT_EQ(watch.check(), FileChange::Gone);
    EXPECT_EQ(watch.check(), FileChange::Gone);
    dir.write("a.c", "back\n");
    // A file that returns after Gone is Changed, not Same.
    EXPECT_EQ(watch.check(), FileChange::Changed);
}

TEST(FileWatch, a_file_missing_from_the_start_is_gone) {
    TempDir dir;
    FileWatch watch;
    watch.watch(dir / "never.c");
    EXPECT_EQ(watch.check(), FileChange::Gone);
}

}  // namespace
