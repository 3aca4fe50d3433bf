// The batch mode with the Encoding, Wrap and FormFeed settings: the listing reads back with
// every character, and the report says once per file what did not print as it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

// "naïve café — ü", a Greek and a Cyrillic line, a tab after a wide character, an invalid byte.
const std::string kInternational =
    "na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC\n"
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\n"
    "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\n"
    "\xE4\xB8\xAD\tx\n"
    "bad \xFF byte\n";

// Each test gets its own working, settings and log folders. run starts the program in work with
// config as its settings folder, and sends its output and errors to files in logs.
class BatchTextModesTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;

    // Returns the exit status that the tests compare: 0 when every file printed, 1 when a file was
    // refused but the rest printed, and 2 for a usage error that stops the run before any file.
    int run(const std::vector<std::string>& arguments) {
        const pid_t pid = startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments,
                                        logs / "out", logs / "err");
        const int status = exitStatusWithin(pid, 60);
        err = logs.read("err");
        return status;
    }
};

// Counts matches that may overlap, because each search restarts one past the last hit: "aa" is
// found twice in "aaa". The tests use it to require that a report line appears exactly once.
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(BatchTextModesTest, utf8_prints_every_character_and_reports_what_it_replaced) {
    config.write("quill.ini", "[Reamwise]\nEncoding=UTF-8\n");
    work.write("intl.txt", kInternational);
    ASSERT_EQ(run({"--batch", "intl.txt"}), 0) << err;

    const std::string text = pdfText(work / "intl.txt.pdf");
    for (const char* line :
         {"1: naïve café — ü", "2: Ελληνικά", "3: Русский", "5: bad \uFFFD byte"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // (Where the tab stops is checked on the glyph positions with the listing's PDF tests.)
    EXPECT_TRUE(std::regex_search(text, std::regex("4: 中 +x\n"))) << text;
    EXPECT_EQ(
        occurrences(err, work / "intl.txt" + ": 1 byte sequence that is not valid in the encoding "
                                             "was printed as U+FFFD\n"),
        1u)
        << err;
    EXPECT_EQ(
        occurrences(err, work / "intl.txt" + ": 1 character had no glyph in any installed font"),
        1u)
        << err;
    // This message belongs to the default mode, which drops characters, so it must not appear once
    // an encoding is set.
    EXPECT_EQ(err.find("outside ASCII"), std::string::npos) << err;
}

// With no encoding set, characters outside ASCII are dropped, as "1: nave caf" shows. Only the
// file that had such characters gets the one report line, and plain.txt gets none, not even a
// count of zero.
TEST_F(BatchTextModesTest, the_default_leaves_the_characters_out_and_says_once_how_to_keep_them) {
    work.write("intl.txt", kInternational);
    work.write("plain.txt", "ascii only\n");
    ASSERT_EQ(run({"--batch", "intl.txt", "plain.txt"}), 0) << err;

    const std::string text = pdfText(work / "intl.txt.pdf");
    EXPECT_NE(text.find("1: nave caf"), std::string::npos) << text;
    EXPECT_EQ(occurrences(err, work / "intl.txt" + ": 21 characters outside ASCII were left out; "
                                                   "--encoding=auto prints them\n"),
              1u)
        << err;
    EXPECT_EQ(err.find("plain.txt: 0"), std::string::npos) << err;
    EXPECT_EQ(occurrences(err, "outside ASCII"), 1u) << err;
}

TEST_F(BatchTextModesTest, wrap_and_form_feed_keep_every_character_and_the_line_numbers) {
    config.write("quill.ini", "[Reamwise]\nWrap=1\nFormFeed=1\n");
    std::string line;
    // Letters cycle through the alphabet: i = 0 gives 'a', 25 gives 'z' and 26 gives 'a' again. A
    // character lost or repeated at a break therefore changes the joined text.
    for (int i = 0; i < 600; ++i) line += char('a' + i % 26);
    work.write("long.txt", "first\n" + line + "\n\fthird\n");
    ASSERT_EQ(run({"--batch", "long.txt"}), 0) << err;

    const std::string pdf = work / "long.txt.pdf";
    EXPECT_EQ(pdfPages(pdf), 2);
    const std::string text = commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("3: third"), std::string::npos) << text;
    std::string joined;
    size_t at = text.find("2: ");
    ASSERT_NE(at, std::string::npos) << text;
    for (at += 3;;) {
        const size_t end = text.find('\n', at);
        joined += text.substr(at, end - at);
        if (text.compare(end + 1, 2, "+ ") != 0) break;
        at = text.find_first_not_of(' ', end + 2);
    }
    EXPECT_EQ(joined, line) << text;
}

// With --encoding=auto, a file without a byte-order mark is guessed and the guess is reported. A
// file with a mark is read by that mark and draws no report.
TEST_F(BatchTextModesTest, auto_reads_a_latin1_file_and_says_what_it_guessed) {
    // The wide.txt literal below is split after \xFE so that the d is not read as one more hex
    // digit of that escape. Its length of 12 keeps the zero bytes of the UTF-16 text, which would
    // otherwise end the string.
    work.write("latin.txt", "Caf\xE9 na\xEFve, \xE0 la cr\xE8me br\xFBl\xE9\x65, gar\xE7on.\n");
    // A UTF-16 file with its mark is text, and its mark says how it is encoded.
    work.write("wide.txt", std::string("\xFF\xFE"
                                       "d\0\xE9\0j\0\xE0\0\n\0",
                                       12));
    ASSERT_EQ(run({"--batch", "--encoding=auto", "--columns=1", "latin.txt", "wide.txt"}), 0)
        << err;
    EXPECT_NE(pdfText(work / "latin.txt.pdf").find("1: Café naïve, à la crème brûlée, garçon."),
              std::string::npos)
        << pdfText(work / "latin.txt.pdf");
    // The report may name either single-byte encoding, and the pattern accepts both.
    EXPECT_TRUE(
        std::regex_search(err, std::regex("latin.txt: read as (ISO-8859-1|WINDOWS-1252), a guess; "
                                          "--encoding=NAME reads it in another encoding\n")))
        << err;
    EXPECT_NE(pdfText(work / "wide.txt.pdf").find("1: déjà"), std::string::npos);
    EXPECT_EQ(err.find("wide.txt: read as"), std::string::npos) << "a mark is no guess: " << err;
}

TEST_F(BatchTextModesTest, no_byte_ends_the_file_or_a_line) {
    // The length 15 keeps the zero byte in the string. By default the zero byte and 0x1A are left
    // out, and neither one ends the line or the file, so all three lines print.
    work.write("bytes.txt", std::string("ab\0cd\nx\x1Ay\nlast\n", 15));
    ASSERT_EQ(run({"--batch", "bytes.txt"}), 0) << err;
    std::string text = pdfText(work / "bytes.txt.pdf");
    EXPECT_TRUE(std::regex_search(text, std::regex("1: abcd\n +2: xy\n +3: last\n"))) << text;

    // Removed so that the PDF read next can only come from the second run.
    std::filesystem::remove(work / "bytes.txt.pdf");
    ASSERT_EQ(run({"--batch", "--encoding=utf-8", "bytes.txt"}), 0) << err;
    text = pdfText(work / "bytes.txt.pdf");
    // With UTF-8, each control byte prints as its control picture, which is U+2400 plus the byte:
    // 0x00 gives U+2400 and 0x1A gives U+241A.
    EXPECT_TRUE(std::regex_search(text, std::regex("1: ab\u2400cd\n +2: x\u241Ay\n +3: last\n")))
        << text;
    EXPECT_EQ(occurrences(err, "bytes.txt: 2 control characters were printed as a control picture"),
              1u)
        << err;
}

// A copy of /usr/bin/true is binary. It is refused with one report line while a.c still prints, so
// the status is 1. With --force it prints and the status is 0.
TEST_F(BatchTextModesTest, a_binary_file_is_refused_and_the_rest_of_the_queue_prints) {
    std::filesystem::copy_file("/usr/bin/true", work / "prog");
    work.write("a.c", "int a;\n");
    ASSERT_EQ(run({"--batch", "prog", "a.c"}), 1) << err;
    EXPECT_EQ(occurrences(err, work / "prog" + ": binary file, not printed; --force prints it\n"),
              1u)
        << err;
    EXPECT_FALSE(std::filesystem::exists(work / "prog.pdf"));
    EXPECT_TRUE(std::filesystem::exists(work / "a.c.pdf")) << err;

    ASSERT_EQ(run({"--batch", "--force", "prog"}), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(work / "prog.pdf")) << err;
}

// An unknown encoding on the command line stops the run with status 2 before any file prints. The
// same name stored in the settings only draws a warning, and the run falls back to ascii.
TEST_F(BatchTextModesTest, an_encoding_iconv_does_not_know_is_a_usage_error_before_anything) {
    work.write("a.c", "int a;\n");
    ASSERT_EQ(run({"--batch", "--encoding=latin-2000", "a.c"}), 2) << err;
    EXPECT_NE(err.find("--encoding: iconv knows no encoding called 'latin-2000'"),
              std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(work / "a.c.pdf"));

    // Stored, it is said, and the default listing prints.
    config.write("quill.ini", "[Reamwise]\nEncoding=latin-2000\n");
    ASSERT_EQ(run({"--batch", "a.c"}), 0) << err;
    EXPECT_NE(err.find("Encoding=\"latin-2000\" in the settings: iconv knows no such encoding; "
                       "ascii is used instead"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::exists(work / "a.c.pdf"));
}

}  // namespace
