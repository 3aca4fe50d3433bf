// One navigable document of many files, end to end: the outline, the page labels, the contents
// page and its links, page ranges, several pages a sheet, and the files of a tree or a list,
// read back from the PDF with libqpdf.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_navigation.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The constructor stores one column and a %Y stamp, then writes a one-line a.c, a 150-line b.c and
// a one-line c.h, so the page counts of each file are predictable.
class BatchDocumentsTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;

    BatchDocumentsTest() {
        // One column and a fixed stamp: the pages of each file are known.
        config.write("quill.ini", "[Reamwise]\nColumns=1\nTimeFormat=%Y\n");
        work.write("a.c", "int a;\n");
        work.write("b.c", numberedLines(150));
        work.write("c.h", "int c;\n");
    }

    // Only stderr is read back; stdout stays in logs/out for tests that read the PDF from there.
    int run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        const int status =
            exitStatusWithin(startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments,
                                           logs / "out", logs / "err", input),
                             120);
        err = logs.read("err");
        return status;
    }

    // The heading's path of a file in the working folder.
    std::string shown(const std::string& name) const { return work / name; }
};

// Bookmarks pair a heading path with a zero-based page index, while labels restart at 1 for each
// file. With 5 pages, b.c covers indices 1 to 3, so labels[3] is "b.c 3", the index and the number
// matching because b.c starts at index 1.
TEST_F(BatchDocumentsTest, three_files_have_three_bookmarks_that_open_their_first_pages) {
    ASSERT_EQ(run({"-o", "all.pdf", "a.c", "b.c", "c.h"}), 0) << err;
    const PdfNavigation pdf = readPdfNavigation(work / "all.pdf");
    ASSERT_GE(pdf.pages, 4) << "b.c takes more than one page";
    const std::vector<std::pair<std::string, int>> bookmarks = {
        {shown("a.c"), 0}, {shown("b.c"), 1}, {shown("c.h"), pdf.pages - 1}};
    EXPECT_EQ(pdf.bookmarks, bookmarks);
    EXPECT_EQ(pdf.labels.front(), "a.c 1");
    EXPECT_EQ(pdf.labels[1], "b.c 1");
    EXPECT_EQ(pdf.labels[size_t(pdf.pages) - 2], "b.c " + std::to_string(pdf.pages - 2));
    EXPECT_EQ(pdf.labels.back(), "c.h 1");
    // The title names the first file and counts the other two.
    EXPECT_EQ(pdf.title, "a.c and 2 more listings");
    EXPECT_EQ(pdf.creator, "reamwise");
    EXPECT_EQ(pdfFaults(work / "all.pdf"), "");

    // The same document on standard output.
    ASSERT_EQ(run({"-o", "-", "a.c", "b.c", "c.h"}), 0) << err;
    // The same outline results when the PDF is read from logs/out.
    EXPECT_EQ(readPdfNavigation(logs / "out").bookmarks, bookmarks);
}

// The contents page takes index 0, which moves a.c to 1, b.c to 2 and c.h to the last page;
// links.front() holds the targets of the links on that first page.
TEST_F(BatchDocumentsTest, toc_puts_a_contents_page_first_that_links_to_each_file) {
    ASSERT_EQ(run({"-o", "all.pdf", "--toc", "a.c", "b.c", "c.h"}), 0) << err;
    const std::string pdfPath = work / "all.pdf";
    const PdfNavigation pdf = readPdfNavigation(pdfPath);
    EXPECT_EQ(pdf.labels.front(), "Contents 1");
    EXPECT_EQ(pdf.labels[1], "a.c 1");
    const std::vector<int> targets = {1, 2, pdf.pages - 1};
    EXPECT_EQ(pdf.links.front(), targets);
    EXPECT_EQ(pdf.bookmarks[1], std::make_pair(shown("b.c"), 2));
    EXPECT_EQ(pdfFaults(pdfPath), "");
    // The contents and the listings share one embedded font.
    const std::string fonts = commandOutput("pdffonts '" + pdfPath + "'");
    // pdffonts prints two heading lines and then one line per font, so three newlines means a
    // single font.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;

    // The contents say where each file starts and how long it is, in the listing's heading.
    const std::string contents = commandOutput("pdftotext -layout -l 1 '" + pdfPath + "' -");
    EXPECT_NE(contents.find("Contents"), std::string::npos) << contents;
    // The page total includes the contents page itself.
    EXPECT_NE(contents.find("3 files, " + std::to_string(pdf.pages) + " pages"), std::string::npos)
        << contents;
    // Each file's first page and page count, then its path (pdftotext spaces the columns).
    const auto row = [&](int first, int pages, const std::string& name) {
        return std::regex(" +" + std::to_string(first) + " +" + std::to_string(pages) + " +" +
                          shown(name) + "\n");
    };
    EXPECT_TRUE(std::regex_search(contents, row(2, 1, "a.c"))) << contents;
    EXPECT_TRUE(std::regex_search(contents, row(3, pdf.pages - 3, "b.c"))) << contents;
    EXPECT_TRUE(std::regex_search(contents, row(pdf.pages, 1, "c.h"))) << contents;
}

TEST_F(BatchDocumentsTest, pages_writes_only_the_pages_chosen) {
    // Page 1 of the whole document is a.c, so pages 2-3 are b.c's first two pages, and a.c's text
    // is absent.
    ASSERT_EQ(run({"-o", "part.pdf", "--pages=2-3", "a.c", "b.c", "c.h"}), 0) << err;
    const PdfNavigation pdf = readPdfNavigation(work / "part.pdf");
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.labels, (std::vector<std::string>{"b.c 1", "b.c 2"}));
    // The only bookmark left is b.c's, and it now points at index 0.
    EXPECT_EQ(pdf.bookmarks, (std::vector<std::pair<std::string, int>>{{shown("b.c"), 0}}));
    const std::string text = pdfText(work / "part.pdf");
    EXPECT_NE(text.find("line 1\n"), std::string::npos);
    EXPECT_EQ(text.find("int a;"), std::string::npos);
    EXPECT_EQ(pdfFaults(work / "part.pdf"), "");
}

TEST_F(BatchDocumentsTest, pages_that_are_not_there_or_no_range_stop_the_run_with_nothing_written) {
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--pages=99", "a.c", "b.c"}, "page 99 is past the end: the document has"},
        {{"--pages=5-2", "a.c"}, "'5-2' runs backwards"},
        {{"--pages=0", "a.c"}, "'0' is no page range"},
        {{"--nup=3", "a.c"}, "--nup takes 2 or 4"},
        {{"--toc", "--batch", "a.c"}, "--toc makes one document"},
    };
    for (const auto& c : cases) {
        // Each case runs with "-o x.pdf" in front, except the --toc case, which drops it so that
        // --toc meets --batch without a single output.
        std::vector<std::string> arguments = {"-o", "x.pdf"};
        if (c.arguments.front() == "--toc") arguments.clear();
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(run(arguments), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Nothing may be written for any refused case.
        EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "b.c", "c.h"})) << c.says;
    }
}

TEST_F(BatchDocumentsTest, nup_puts_two_pages_on_a_sheet_with_the_text_kept) {
    ASSERT_EQ(run({"-o", "one.pdf", "a.c", "b.c", "c.h"}), 0) << err;
    const int pages = readPdfNavigation(work / "one.pdf").pages;
    ASSERT_EQ(run({"-o", "two.pdf", "--nup=2", "--toc", "a.c", "b.c", "c.h"}), 0) << err;
    const PdfNavigation pdf = readPdfNavigation(work / "two.pdf");
    // The count adds one for the contents page, then divides by two rounding up: 4 listing pages
    // plus the contents make 5 pages, and (4 + 1 + 1) / 2 gives 3 sheets.
    EXPECT_EQ(pdf.pages, (pages + 1 + 1) / 2) << "the contents page and the listings, two a sheet";
    EXPECT_EQ(pdf.forms.front(), 2);
    const std::string text = pdfText(work / "two.pdf");
    EXPECT_NE(text.find("int a;"), std::string::npos) << text;
    EXPECT_NE(text.find("line 150"), std::string::npos);
    // The links and bookmarks go to the sheet each file starts on.
    EXPECT_EQ(pdf.links.front(), (std::vector<int>{0, 1, pdf.pages - 1}));
    EXPECT_EQ(pdf.bookmarks.back().second, pdf.pages - 1);
    EXPECT_EQ(pdfFaults(work / "two.pdf"), "");
}

TEST_F(BatchDocumentsTest, recursive_prints_a_tree_in_order_without_hidden_or_binary_files) {
    work.write("tree/b/z.c", "z\n");
    work.write("tree/a.c", "a\n");
    work.write("tree/.git/config", "hidden\n");
    work.write("tree/.hidden.c", "hidden\n");
    // The literal is split after "\x7f" because a hex escape would otherwise also swallow the hex
    // digit E, and the length 7 keeps the NUL bytes.
    work.write("tree/b/data.bin", std::string("\x7f"
                                              "ELF\0\0\0",
                                              7));
    // This link points from tree/b back to tree, and it must be reported, not followed.
    ASSERT_EQ(::symlink("..", (work / "tree/b/loop").c_str()), 0);
    // The status is 1 because the binary file is skipped, yet the other files still print.
    EXPECT_EQ(run({"-o", "tree.pdf", "-r", "tree"}), 1) << "a binary file was not printed";
    EXPECT_NE(err.find(work / "tree/b/data.bin" + ": binary file, not printed"), std::string::npos)
        << err;
    EXPECT_NE(err.find("a link back to a folder above it"), std::string::npos) << err;
    const PdfNavigation pdf = readPdfNavigation(work / "tree.pdf");
    // Only the two visible text files appear, in path order; the hidden entries under tree are
    // left out without a word.
    EXPECT_EQ(pdf.bookmarks, (std::vector<std::pair<std::string, int>>{{shown("tree/a.c"), 0},
                                                                       {shown("tree/b/z.c"), 1}}));
    // Without --recursive a folder is no file to print.
    EXPECT_EQ(run({"-o", "flat.pdf", "tree", "a.c"}), 1);
}

TEST_F(BatchDocumentsTest, files_from_reads_a_list_with_empty_lines_crlf_and_nul_separators) {
    // Blank lines and CRLF endings are ignored, and the listed order, c.h before a.c, is kept.
    work.write("list", "c.h\r\n\r\n\na.c\n");
    ASSERT_EQ(run({"-o", "listed.pdf", "--files-from=list"}), 0) << err;
    EXPECT_EQ(readPdfNavigation(work / "listed.pdf").bookmarks,
              (std::vector<std::pair<std::string, int>>{{shown("c.h"), 0}, {shown("a.c"), 1}}));

    // A newline in this name can only be given in a list separated by NUL bytes.
    work.write("odd\nname.c", "int odd;\n");
    // "odd\nname.c" has 10 bytes, plus a NUL, "a.c" and a NUL, which makes 15; the explicit length
    // keeps the NUL bytes.
    work.write("nul-list", std::string("odd\nname.c\0a.c\0", 15));
    // The list comes from standard input, and the PDF goes to stdout.
    ASSERT_EQ(run({"-o", "-", "--files-from=-", "-0"}, work / "nul-list"), 0) << err;
    const PdfNavigation pdf = readPdfNavigation(logs / "out");
    ASSERT_EQ(pdf.bookmarks.size(), 2u);
    EXPECT_EQ(pdf.bookmarks[0].first, shown("odd\nname.c"));

    // A name in the list that is not there is said, and the rest prints.
    work.write("list2", "a.c\nmissing.c\n");
    // The option also takes its value as a separate argument.
    EXPECT_EQ(run({"-o", "some.pdf", "--files-from", "list2"}), 1);
    EXPECT_NE(err.find("missing.c: No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(readPdfNavigation(work / "some.pdf").bookmarks.size(), 1u);
}

TEST_F(BatchDocumentsTest, git_ls_files_piped_to_files_from_prints_the_repository) {
    work.write("repo/src/main.c", "int main() { return 0; }\n");
    work.write("repo/README", "read me\n");
    // The list is written to work/files.txt by git ls-files run from inside repo.
    const std::string git = "cd '" + work / "repo" + "' && git init -q && git add . && ";
    ASSERT_EQ(std::system((git + "git ls-files > ../files.txt").c_str()), 0);
    const std::string list = work.read("files.txt");
    // git ls-files lists paths in byte order, so README comes before src/main.c.
    ASSERT_EQ(list, "README\nsrc/main.c\n");
    // The program runs inside repo so that the relative names in the list resolve, with the list
    // as standard input.
    const int status =
        exitStatusWithin(startReamwise(REAMWISE_BINARY, work / "repo", config.path(),
                                       {"--files-from=-", "--toc", "-o", "x.pdf"}, logs / "out",
                                       logs / "err", work / "files.txt"),
                         120);
    ASSERT_EQ(status, 0) << logs.read("err");
    const PdfNavigation pdf = readPdfNavigation(work / "repo/x.pdf");
    EXPECT_EQ(pdf.bookmarks.size(), 2u);
    // With the contents page at 0 and each file one page long, the links go to pages 1 and 2.
    EXPECT_EQ(pdf.links.front(), (std::vector<int>{1, 2}));
}

}  // namespace
