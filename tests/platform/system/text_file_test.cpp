/*
 * Checks TextFile, a reader that opens one regular file at construction, refuses anything else
 * with a FileError carrying the path and the system's reason, and reads the file as it was when
 * opened. readLine hands out lines with CRLF turned into LF, in pieces no longer than the buffer
 * allows. readText gives the same converted text in chunks of any size, firstBlock gives the first
 * 64 KiB exactly as on disk, and position counts the file bytes consumed. The helpers readAll and
 * readChanging drive readLine with a 260-byte buffer and a limit of 259.
 */
#include "platform/system/text_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/file_error.h"
#include "support/deadline.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

// Every line the reader delivers with the listing's 259-character limit.
std::vector<std::string> readAll(const std::string& contents) {
    TempDir dir;
    platform::TextFile file(dir.write("f.txt", contents));
    std::vector<std::string> lines;
    // Each piece comes back NUL-terminated in buf, so emplace_back copies up to the first NUL, and
    // a piece holds at most 258 characters.
    char buf[260];
    while (file.readLine(buf, 259)) lines.emplace_back(buf);
    return lines;
}

using Lines = std::vector<std::string>;

// Only a CR directly followed by LF is converted. A lone CR, 0x1A and a last line without LF are
// delivered as they are, and an empty file gives no lines.
TEST(TextFile, text_mode_rules) {
    struct Case {
        const char* name;
        std::string contents;
        Lines lines;
    } cases[] = {
        {"crlf becomes lf", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        {"lone cr is kept", "a\rb\n", {"a\rb\n"}},
        {"ctrl+z is a byte like others",
         "one\ntw\x1Ao\nthree\n",
         {"one\n", "tw\x1Ao\n", "three\n"}},
        {"last line without lf", "x\ny", {"x\n", "y"}},
        {"empty file", "", {}},
        {"cr at the very end", "a\r", {"a\r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.contents), c.lines) << c.name;
}

TEST(TextFile, long_lines_arrive_in_258_character_pieces) {
    // 600 characters and an LF: pieces of 258 and 258 leave 600 - 516 = 84, which arrive with the
    // LF.
    Lines lines = readAll(std::string(600, 'x') + "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 258u);
    EXPECT_EQ(lines[1].size(), 258u);
    EXPECT_EQ(lines[2], std::string(84, 'x') + "\n");

    // Exactly 258 characters: a full piece, then the line feed alone.
    lines = readAll(std::string(258, 'y') + "\nz\n");
    // A full piece leaves the LF to arrive alone as the next piece.
    EXPECT_EQ(lines, (Lines{std::string(258, 'y'), "\n", "z\n"}));
}

TEST(TextFile, a_cr_lf_split_across_the_read_buffer_is_still_one_line_feed) {
    // With 65535 'a's, the CR is the last byte of the first 64 KiB and its LF the first byte after
    // it.
    std::string contents = std::string(64 * 1024 - 1, 'a');
    contents += "\r\nb\n";
    Lines lines = readAll(contents);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[lines.size() - 2].back(), '\n');
    EXPECT_EQ(lines.back(), "b\n");
    size_t total = 0;
    for (const auto& l : lines) total += l.size();
    // 65535 'a's, plus one LF for the CRLF, plus "b\n": the pair counts once.
    EXPECT_EQ(total, 64 * 1024 - 1 + 1 + 2u);
}

TEST(TextFile, text_read_in_parts_of_any_size_is_what_the_lines_give) {
    std::string bigCrLf = std::string(64 * 1024 - 1, 'a') + "\r\nb\r\n";
    const std::string contents[] = {
        "ab\r\ncd\r\n", "a\rb\n",   "one\ntw\x1Ao\nthree\n",   "x\ny",  "",
        "a\r",          "\r\r\n\r", std::string("n\0ul\n", 5), bigCrLf, std::string(600, 'x'),
    };
    for (const std::string& text : contents) {
        std::string lines;
        // The expected text is every readLine piece joined.
        for (const std::string& line : readAll(text)) lines += line;
        if (text.find('\0') != std::string::npos)
            lines = std::string("n\0ul\n", 5);  // readAll stops at a NUL
        for (size_t part : {size_t(1), size_t(2), size_t(7), size_t(64 * 1024)}) {
            TempDir dir;
            platform::TextFile file(dir.write("f.txt", text));
            std::string read;
            std::vector<char> buffer(part);
            // readText returns 0 only at the end, and every chunk fits the size asked for.
            while (size_t n = file.readText(buffer.data(), part)) {
                ASSERT_LE(n, part);
                read.append(buffer.data(), n);
            }
            EXPECT_EQ(read, std::string(lines)) << "parts of " << part;
            // position ends at the on-disk size, counting the CRs the conversion dropped.
            EXPECT_EQ(file.position(), text.size());
        }
    }
}

TEST(TextFile, the_first_block_is_the_file_as_it_is_on_disk) {
    TempDir dir;
    // A CRLF, a NUL and 0x1A are followed by 70 KiB, so the file is larger than the first block.
    const std::string text = std::string("a\r\n\0\x1A", 5) + std::string(70 * 1024, 'x');
    platform::TextFile file(dir.write("f.txt", text));
    EXPECT_EQ(file.firstBlock(), text.substr(0, 64 * 1024));
    EXPECT_FALSE(file.firstBlockIsWhole());
    char buffer[8];
    // firstBlock does not move the reading: readText still starts at the beginning and turns
    // "a\r\n" into "a\n", keeping the NUL and 0x1A.
    ASSERT_EQ(file.readText(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), std::string("a\n\0\x1A", 4));

    platform::TextFile small(dir.write("small.txt", "ab\n"));
    EXPECT_EQ(small.firstBlock(), "ab\n");
    EXPECT_TRUE(small.firstBlockIsWhole());
}

// Reads every line of `path`, calling `afterFirst` once the first line has been read.
Lines readChanging(const std::string& path, const std::function<void()>& afterFirst) {
    platform::TextFile file(path);
    Lines lines;
    char buf[260];
    while (file.readLine(buf, 259)) {
        lines.emplace_back(buf);
        // afterFirst runs once, right after the first line is delivered.
        if (lines.size() == 1) afterFirst();
    }
    return lines;
}

TEST(TextFile, reads_the_file_as_it_was_when_opened_and_raises_the_file_error_when_that_cannot_be) {
    TempDir dir;
    // Read whole at the first read: what is added later is not part of it.
    std::string path = dir.write("small.c", "one\ntwo\n");
    // Eight bytes are read whole at the first read, so the line appended after it is never seen.
    EXPECT_EQ(readChanging(path, [&] { std::ofstream(path, std::ios::app) << "three\n"; }),
              (Lines{"one\n", "two\n"}));

    // Larger than one read: cut short before the rest was read, it cannot be read as it was.
    path = dir.write("large.c", std::string(200 * 1024, 'x') + "\n");
    try {
        // Once the file is cut to 1000 bytes after the first piece, the rest of the 200 KiB can no
        // longer be read as it was.
        readChanging(path, [&] { std::filesystem::resize_file(path, 1000); });
        FAIL() << "read a file that was cut short";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(e.reason(), "the file changed while it was being read");
        // Code 0 shows the failure comes from that change, not from a system call.
        EXPECT_EQ(e.code(), 0);
    }

    // Files of the kernel's own show no size and are read to their end.
    EXPECT_GT(readChanging("/proc/self/status", [] {}).size(), 5u);
}

TEST(TextFile, opening_a_missing_file_or_a_folder_raises_the_file_error) {
    TempDir dir;
    try {
        platform::TextFile file(dir / "missing.c");
        FAIL() << "opened a missing file";
    } catch (const platform::FileError& e) {
        // The path is the one given, and the reason is the system's text for the failed open.
        EXPECT_EQ(e.path(), dir / "missing.c");
        EXPECT_EQ(e.reason(), "No such file or directory");
    }
    // A folder also throws.
    EXPECT_THROW(platform::TextFile{dir.path()}, platform::FileError);
}

TEST(TextFile, a_read_that_fails_raises_the_file_error) {
    // Reading a folder's descriptor fails with EISDIR; /proc/self/mem fails on its first read.
    platform::TextFile file("/proc/self/mem");
    char buf[260];
    // The constructor opens it without throwing; only the first read fails.
    EXPECT_THROW(file.readLine(buf, 259), platform::FileError);
}

TEST(TextFile, a_file_that_was_empty_when_opened_is_read_as_empty_whatever_is_added_later) {
    TempDir dir;
    const std::string path = dir.write("growing.log", "");
    platform::TextFile file(path);
    std::ofstream(path, std::ios::app) << "added after the opening\n";
    char buf[260];
    // Its size was fixed at zero when it was opened, so the appended line is never read and
    // position stays 0.
    EXPECT_FALSE(file.readLine(buf, 259));
    EXPECT_EQ(file.position(), 0u);
}

// The reason TextFile gives for `path`, or "opened" when it opens.
std::string whyNotOpened(const std::string& path) {
    try {
        platform::TextFile file(path);
        return "opened";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(e.path(), path);
        return e.reason();
    }
}

TEST(TextFile, what_is_not_a_regular_file_is_refused_at_once_with_its_reason) {
    if (rerunAsNobody()) return;  // root enters a closed folder
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    // address was zeroed by its initializer, so the copied path stays NUL-terminated.
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A link to its own name, which the open cannot resolve.
    std::filesystem::create_symlink("loop", dir / "loop");
    dir.write("closed/inside.c", "text\n");
    ::chmod((dir / "closed").c_str(), 0);

    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir / "fifo", "is a FIFO, not a regular file"},
        {dir / "socket", "is a socket, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {dir / "loop", "Too many levels of symbolic links"},
        {dir / std::string(5000, 'x'), "File name too long"},
        {dir / "closed/inside.c", "Permission denied"},
        {dir.path(), "Is a directory"},
        {"", "No such file or directory"},
    };
    Deadline deadline(20);
    for (const Case& c : cases) {
        // The 5000-character name is shortened to 80 characters in failure output.
        EXPECT_EQ(whyNotOpened(c.path), c.reason) << c.path.substr(0, 80);
    }
    ::close(sock);
    ::chmod((dir / "closed").c_str(), 0700);  // so that the folder can be removed
}

}  // namespace
