/*
 * Tests two print-sink helpers. safeFileName turns a document title into a file name: '/' and
 * control bytes become '_', and the result is cut to at most 200 bytes without splitting a UTF-8
 * character. removeStalePartFiles deletes hidden part files named '.NAME.PID.N.part' whose process
 * has ended. The second test surrounds the files that must go with near-misses and checks that
 * only the stale ones disappear.
 */
#include "platform/printing/print_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using platform::safeFileName;

// With a 200-byte limit, 199 'a' plus the two-byte é would end at byte 201, so é is dropped whole.
// 198 'a' plus é ends at exactly 200 and stays. Likewise 196 'a' plus a four-byte character fills
// 200, so the 'x' after it is cut.
TEST(SafeFileName, a_long_title_is_cut_between_two_characters) {
    const std::string e = "\xC3\xA9";             // two bytes
    const std::string face = "\xF0\x9F\x98\x80";  // four bytes
    struct Case {
        std::string title;
        std::string name;
    } cases[] = {
        {std::string(199, 'a') + e + "bbb", std::string(199, 'a')},
        {std::string(198, 'a') + e + "bbb", std::string(198, 'a') + e},
        {std::string(197, 'a') + face, std::string(197, 'a')},
        {std::string(196, 'a') + face + "x", std::string(196, 'a') + face},
        {std::string(300, 'a'), std::string(200, 'a')},
        {"a/b\x01" + e, "a_b_" + e},
    };
    for (const Case& c : cases) EXPECT_EQ(safeFileName(c.title), c.name) << c.title.size();
}

// The number of a process that has ended.
pid_t endedProcess() {
    // The child exits at once and waitpid reaps it, so its number names no running process when
    // the test builds the 'gone' names from it.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(StalePartFiles, only_the_part_files_of_processes_that_are_gone_are_removed) {
    TempDir dir;
    const std::string gone = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        ".notes.txt." + gone + ".0.part",
        ".a.b.c." + gone + ".12.part",
    };
    const std::vector<std::string> kept = {
        ".notes.txt." + alive + ".0.part",     // its process still writes it
        "notes.txt." + gone + ".0.part",       // not hidden: not one of ours
        ".notes.txt." + gone + ".part",        // no number
        ".notes.txt.x.0.part",                 // no process
        ".notes.txt." + gone + ".0.part.pdf",  // another kind of file
        ".held." + gone + ".0.part",           // still locked by a writer
        "notes.txt",
    };
    for (const std::string& name : removed) dir.write(name, "%PDF-1.4\n");
    for (const std::string& name : kept) dir.write(name, "%PDF-1.4\n");
    const std::string notPdf = ".download." + gone + ".0.part";  // someone else's part file
    dir.write(notPdf, "<html>\n");
    const std::string empty = ".empty." + gone + ".0.part";  // killed before the first byte
    dir.write(empty, "");
    std::filesystem::create_directory(dir / (".folder." + gone + ".0.part"));
    dir.write("target", "keep\n");
    std::filesystem::create_symlink(dir / "target", dir / (".link." + gone + ".0.part"));
    // An exclusive flock on this file marks a writer still at work. The file must be kept even
    // though its name carries the number of an ended process.
    const int held = ::open((dir / (".held." + gone + ".0.part")).c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Three files go: the two in removed plus the empty one. The non-PDF file, the folder, the
    // symbolic link and the locked file all stay.
    EXPECT_EQ(platform::removeStalePartFiles(dir.path()), int(removed.size()) + 1);
    ::close(held);

    std::vector<std::string> left = kept;
    left.push_back(".folder." + gone + ".0.part");
    left.push_back(".link." + gone + ".0.part");
    left.push_back("target");
    left.push_back(notPdf);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(filesIn(dir.path()), left);
    // The link is left in place, and the file it points to keeps its contents.
    EXPECT_EQ(dir.read("target"), "keep\n");
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(platform::removeStalePartFiles(dir / "missing"), 0);
}

}  // namespace
