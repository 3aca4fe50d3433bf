// The batch mode with highlighting: several files joined into one PDF share the listing
// family's faces, standard input is highlighted in the language named, and the language
// options are checked before anything prints.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

class BatchHighlightTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string out;
    std::string err;

    // The exit status is returned, and stdout and stderr are kept from the latest run.
    int run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        const pid_t pid = startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments,
                                        logs / "out", logs / "err", input);
        const int status = exitStatusWithin(pid, 60);
        out = logs.read("out");
        err = logs.read("err");
        return status;
    }
};

// The search restarts one byte after each match, so overlapping matches count: "aa" in "aaa" is 2.
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The comment and the keywords give the highlighter text to set in other faces.
const char* const kSource = "/* note */\nint main(void) { return 0; }\n";

}  // namespace

TEST_F(BatchHighlightTest, files_joined_into_one_pdf_embed_each_face_once) {
    for (const char* name : {"a.c", "b.c", "c.c"}) work.write(name, kSource);
    ASSERT_EQ(run({"--highlight", "-o", "all.pdf", "a.c", "b.c", "c.c"}), 0) << err;
    const std::string fonts = commandOutput("pdffonts '" + work / "all.pdf" + "'");
    // Three files share one bold face and one italic face instead of embedding a copy for each
    // file.
    EXPECT_EQ(occurrences(fonts, "Bold"), 1u) << fonts;
    EXPECT_EQ(occurrences(fonts, "Italic"), 1u) << fonts;
    EXPECT_EQ(pdfFaults(work / "all.pdf"), "");
}

TEST_F(BatchHighlightTest, standard_input_is_highlighted_in_the_language_named) {
    const std::string input = work.write("input", kSource);
    // A fixed --time-format keeps the two headings identical, so the texts can be compared.
    ASSERT_EQ(
        run({"--highlight=mono", "--language=c", "--time-format=T", "-o", "in.pdf", "-"}, input), 0)
        << err;
    const std::string fonts = commandOutput("pdffonts '" + work / "in.pdf" + "'");
    EXPECT_NE(fonts.find("Italic"), std::string::npos) << "the comment: " << fonts;
    ASSERT_EQ(run({"--time-format=T", "-o", "plain.pdf", "-"}, input), 0) << err;
    // Highlighting changes the faces but not the text that pdftotext extracts.
    EXPECT_EQ(commandOutput("pdftotext '" + work / "in.pdf" + "' -"),
              commandOutput("pdftotext '" + work / "plain.pdf" + "' -"));
}

TEST_F(BatchHighlightTest, languages_are_listed_and_an_unknown_one_is_a_usage_error) {
    ASSERT_EQ(run({"--list-languages"}), 0) << err;
    // A newline is put in front so that a "c" entry on the first line is also found.
    EXPECT_NE(("\n" + out).find("\nc "), std::string::npos) << out;
    EXPECT_NE(out.find("\ndiff "), std::string::npos) << out;
    work.write("a.c", kSource);
    EXPECT_EQ(run({"--highlight", "--language=cobol", "-o", "x.pdf", "a.c"}), 2);
    EXPECT_NE(err.find("--language takes one of"), std::string::npos) << err;
    // An unknown language is refused before any output file is created.
    EXPECT_FALSE(std::ifstream(work / "x.pdf").good());
}
