// The batch mode with the Encoding, Wrap and FormFeed settings: the listing reads back with
// every character, and the report says once per file what did not print as it stands.
#include <gtest/gtest.h>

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

class BatchTextModesTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;

    int run(const std::vector<std::string>& arguments) {
        const pid_t pid = startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments,
                                        logs / "out", logs / "err");
        const int status = exitStatusWithin(pid, 60);
        err = logs.read("err");
        return status;
    }
};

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
        occurrences(err, work / "intl.txt" + ": 1 byte sequence that is not UTF-8 was printed as "
                                             "U+FFFD\n"),
        1u)
        << err;
    EXPECT_EQ(
        occurrences(err, work / "intl.txt" + ": 1 character had no glyph in any installed font"),
        1u)
        << err;
    EXPECT_EQ(err.find("outside ASCII"), std::string::npos) << err;
}

TEST_F(BatchTextModesTest, the_default_leaves_the_characters_out_and_says_once_how_to_keep_them) {
    work.write("intl.txt", kInternational);
    work.write("plain.txt", "ascii only\n");
    ASSERT_EQ(run({"--batch", "intl.txt", "plain.txt"}), 0) << err;

    const std::string text = pdfText(work / "intl.txt.pdf");
    EXPECT_NE(text.find("1: nave caf"), std::string::npos) << text;
    EXPECT_EQ(occurrences(err, work / "intl.txt" + ": 21 characters outside ASCII were left out; "
                                                   "--encoding=utf-8 prints them\n"),
              1u)
        << err;
    EXPECT_EQ(err.find("plain.txt: 0"), std::string::npos) << err;
    EXPECT_EQ(occurrences(err, "outside ASCII"), 1u) << err;
}

TEST_F(BatchTextModesTest, wrap_and_form_feed_keep_every_character_and_the_line_numbers) {
    config.write("quill.ini", "[Reamwise]\nWrap=1\nFormFeed=1\n");
    std::string line;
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

}  // namespace
