// The batch mode's command line end to end: standard input, one PDF of several files, the
// run's own options, and what each refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

// Four lines of C with a tab before return; later checks rely on "1: int main()" being the first
// listed line and on that tab becoming two spaces under --tabs=2.
const std::string kSource = "int main()\n{\n\treturn 0;\n}\n";

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The fonts a PDF embeds, as pdffonts lists them.
std::string pdfFonts(const std::string& pdf) {
    // The 2>&1 sends any pdffonts error into the returned text, so a failing font check shows the
    // reason instead of an empty string.
    return commandOutput("pdffonts '" + pdf + "' 2>&1");
}

// The text of each page of a PDF, as pdftotext lays it out.
std::vector<std::string> pageTexts(const std::string& pdf) {
    // Splits pdftotext's output at the form feed that ends each page, so "A\fB\f" gives {"A",
    // "B"}; text after the last form feed is dropped, and output with no form feed gives no pages.
    std::vector<std::string> pages;
    const std::string text = pdfText(pdf);
    size_t start = 0;
    for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// Each test gets a fresh fixture: work is the current folder of the program, config becomes its
// XDG_CONFIG_HOME, and logs holds the files its standard output and error go to.
class BatchCommandLineTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    // Both strings hold what the most recent run wrote, replaced on every call.
    std::string err;
    std::string out;

    // Runs reamwise with `arguments` in the working folder, standard input read from
    // `input` (/dev/null unless given); no CUPS server answers.
    int run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        // startReamwise gets the log file paths and the input path, and exitStatusWithin waits for
        // the child with a limit of 60.
        const int status =
            exitStatusWithin(startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments,
                                           logs / "out", logs / "err", input),
                             60);
        out = logs.read("out");
        err = logs.read("err");
        return status;
    }

    // Runs reamwise with its standard output closed, or a pipe whose reader has gone.
    int runWithStdout(const std::vector<std::string>& arguments, bool closed) {
        int pipeEnds[2];
        // If the pipe cannot be made, -1 is returned, which matches none of the statuses the tests
        // expect.
        if (!closed && ::pipe(pipeEnds) != 0) return -1;
        // With the read end closed before the fork, no process holds a reader, so the program's
        // first write to the pipe fails.
        if (!closed) ::close(pipeEnds[0]);  // the reader goes away before anything is written
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child leaves with _exit so it does not run the test process's exit handlers or
            // flush its copied stdio buffers; 127 marks a failed setup or exec.
            if (::chdir(work.path().c_str()) != 0) ::_exit(127);
            ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            ::setenv("CUPS_SERVER", (config / "no-cups-here").c_str(), 1);
            // Standard input comes from /dev/null and standard error goes to logs/err, the same as
            // in run().
            if (!std::freopen("/dev/null", "r", stdin) ||
                !std::freopen((logs / "err").c_str(), "w", stderr))
                ::_exit(127);
            // Closing descriptor 1 leaves the program with no standard output at all, whereas dup2
            // gives it a pipe that nobody reads.
            if (closed)
                ::close(STDOUT_FILENO);
            else
                ::dup2(pipeEnds[1], STDOUT_FILENO);
            // execv takes non-const char pointers; the strings stay alive because `arguments`
            // outlives the call.
            std::vector<char*> argv{const_cast<char*>(REAMWISE_BINARY)};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            // execv needs a null pointer to end the argument list.
            argv.push_back(nullptr);
            ::execv(REAMWISE_BINARY, argv.data());
            ::_exit(127);
        }
        // The parent drops its copy of the write end, so it keeps no descriptor of the pipe.
        if (!closed) ::close(pipeEnds[1]);
        // Standard output was never a file here, so only stderr is read back.
        const int status = exitStatusWithin(pid, 60);
        err = logs.read("err");
        return status;
    }
};

TEST_F(BatchCommandLineTest, standard_input_prints_as_stdin_and_dash_o_dash_writes_the_pdf_out) {
    const std::string input = logs.write("input", "piped line\n\tindented\n");
    // No file named and a file for standard input: it is read; the PDF goes to stdout.
    ASSERT_EQ(run({"--batch", "-o", "-"}, input), 0) << err;
    // rfind at position 0 returning 0 means the output begins with the PDF signature.
    ASSERT_EQ(out.rfind("%PDF-", 0), 0u) << "the PDF on stdout";
    // The bytes from stdout are saved to a file so that the PDF tools can open them.
    const std::string pdf = logs.write("stdout.pdf", out);
    const std::string text = pdfText(pdf);
    EXPECT_TRUE(std::regex_search(text, std::regex("stdin +Version dated .* Page +1"))) << text;
    EXPECT_NE(text.find("1: piped line"), std::string::npos) << text;
    // The second input line is numbered 2, and its tab is expanded to spaces before "indented".
    EXPECT_TRUE(std::regex_search(text, std::regex("\n +2: +indented"))) << text;
    EXPECT_EQ(pdfFaults(pdf), "");
    EXPECT_NE(err.find("reamwise: stdin: 1 page printed to standard output"), std::string::npos)
        << err;
    // Writing the PDF to stdout leaves the working folder empty.
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{});

    // "-" among files, in order, on the printer: stdin.pdf beside a.c.pdf.
    work.write("a.c", kSource);
    // Without -o, each named file gets its own PDF called after it, and "-" becomes stdin.pdf.
    ASSERT_EQ(run({"--batch", "a.c", "-"}, input), 0) << err;
    EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "a.c.pdf", "stdin.pdf"}));
    EXPECT_NE(pdfText(work / "stdin.pdf").find("1: piped line"), std::string::npos);

    // A terminal or a device is no input: with no file there is nothing to print.
    EXPECT_EQ(run({"--batch"}), 2);
    EXPECT_NE(err.find("no files to print"), std::string::npos) << err;
}

TEST_F(BatchCommandLineTest, dash_o_joins_the_files_in_order_each_from_a_new_page_numbered_anew) {
    work.write("a.c", kSource);
    work.write("b.txt", numberedLines(150));  // two pages in two columns
    // The status is 1 because one named file is missing, yet a.c and b.txt still go into all.pdf.
    ASSERT_EQ(run({"--batch", "-o", "all.pdf", "a.c", "missing.c", "b.txt"}), 1) << err;
    EXPECT_NE(err.find("missing.c: No such file or directory"), std::string::npos) << err;

    // There are three pages: one for a.c and two for b.txt.
    const std::vector<std::string> pages = pageTexts(work / "all.pdf");
    ASSERT_EQ(pages.size(), 3u) << pdfText(work / "all.pdf");
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("a\\.c +Version dated .* Page +1")));
    EXPECT_NE(pages[0].find("1: int main()"), std::string::npos) << pages[0];
    EXPECT_TRUE(std::regex_search(pages[1], std::regex("b\\.txt +Version dated .* Page +1")))
        << "the second file starts on a page of its own, numbered 1: " << pages[1];
    EXPECT_NE(pages[1].find("1: line 1"), std::string::npos) << pages[1];
    EXPECT_TRUE(std::regex_search(pages[2], std::regex("b\\.txt +Version dated .* Page +2")));
    EXPECT_EQ(pdfFaults(work / "all.pdf"), "");
    // The title counts only the files that were printed: a.c plus b.txt makes "1 more", and
    // missing.c is not counted.
    EXPECT_EQ(pdfInfo(work / "all.pdf", "Title"), "a.c and 1 more listing");
    EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "all.pdf", "b.txt"}))
        << "one PDF and nothing else";
}

TEST_F(BatchCommandLineTest, dash_o_writes_the_file_whole_or_not_at_all) {
    work.write("a.c", kSource);
    work.write("old.pdf", "the old file");
    // Each case gives arguments, the expected exit status, and text that must appear on stderr.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* said;
    } cases[] = {
        {{"-o", "no/such/folder/x.pdf", "a.c"}, 2, "no/such/folder: No such file or directory"},
        {{"-o", ".", "a.c"}, 2, ".: Is a directory"},
        {{"-o", "old.pdf", "missing.c"}, 1, "missing.c: No such file or directory"},
    };
    // After every refused run, the folder must hold only the two starting files, and old.pdf must
    // keep its contents, so no partial or temporary file is left.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "old.pdf"}));
        EXPECT_EQ(work.read("old.pdf"), "the old file");
    }
    // A run that prints replaces the old file.
    ASSERT_EQ(run({"-o", "old.pdf", "a.c"}), 0) << err;
    EXPECT_NE(pdfText(work / "old.pdf").find("1: int main()"), std::string::npos);
    EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "old.pdf"}));
}

// A closed stdout is refused with status 2; a pipe without a reader fails the write and gives
// status 1.
TEST_F(BatchCommandLineTest, dash_o_dash_says_when_stdout_is_closed_or_its_reader_went_away) {
    work.write("a.c", kSource);
    EXPECT_EQ(runWithStdout({"--batch", "-o", "-", "a.c"}, true), 2);
    EXPECT_NE(err.find("the standard output is closed"), std::string::npos) << err;
    // Status 1 rather than death by signal means the broken pipe was reported as an error.
    EXPECT_EQ(runWithStdout({"--batch", "-o", "-", "a.c"}, false), 1) << "not killed by SIGPIPE";
    EXPECT_NE(err.find("standard output: Broken pipe"), std::string::npos) << err;
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"a.c"});
}

TEST_F(BatchCommandLineTest, the_runs_own_options_change_the_listing_and_never_the_settings) {
    // These stored settings ask for three columns, line numbers and a %Y stamp; the options below
    // override them for this run only.
    const std::string stored = "[Reamwise]\nColumns=3\nLineNumbers=1\nTimeFormat=%Y\n";
    config.write("quill.ini", stored);
    config.write("win.ini", "[windows]\nDevice=Print to PDF,PDF,\n");
    work.write("a.c", kSource);
    // Without -o, the listing is written beside the source as a.c.pdf.
    ASSERT_EQ(
        run({"a.c", "--columns", "1", "--no-line-numbers", "--no-header", "--tabs=2", "--landscape",
             "--paper=letter", "--font=Liberation Mono 12 bold", "--time-format=%Y"}),
        0)
        << err;
    const std::string text = pdfText(work / "a.c.pdf");
    EXPECT_EQ(text.find("Version dated"), std::string::npos) << text;
    EXPECT_EQ(text.find("1:"), std::string::npos) << text;
    // The tab in kSource comes out as two spaces under --tabs=2.
    EXPECT_NE(text.find("\n  return 0;"), std::string::npos) << "two-space tabs: " << text;
    // Letter is 612 x 792 points, so landscape gives 792 x 612; only the first 14 characters are
    // compared because pdfinfo follows the size with more text.
    EXPECT_EQ(pdfInfo(work / "a.c.pdf", "Page size").substr(0, 14), "792 x 612 pts ")
        << "landscape letter";
    // The bold face named by --font is the one embedded.
    EXPECT_NE(pdfFonts(work / "a.c.pdf").find("LiberationMonoBold"), std::string::npos);
    // Both setting files are byte for byte unchanged after the run.
    EXPECT_EQ(config.read("quill.ini"), stored);
    EXPECT_EQ(config.read("win.ini"), "[windows]\nDevice=Print to PDF,PDF,\n");

    // --settings reads another file in place of quill.ini and writes neither.
    const std::string other = "[Reamwise]\nLineNumbers=0\nHeader=0\n";
    const std::string otherPath = config.write("other.ini", other);
    // other.ini turns off line numbers and the heading, and the next checks find neither in the
    // PDF.
    ASSERT_EQ(run({"--settings=" + otherPath, "-o", "other.pdf", "a.c"}), 0) << err;
    const std::string plain = pdfText(work / "other.pdf");
    EXPECT_EQ(plain.find("1:"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Version dated"), std::string::npos) << plain;
    EXPECT_EQ(config.read("other.ini"), other);
    EXPECT_EQ(config.read("quill.ini"), stored);
}

TEST_F(BatchCommandLineTest, the_text_options_turn_on_utf8_wrapping_and_form_feeds_for_one_run) {
    work.write("u.txt", "naïve café\n" + std::string(200, 'x') + "\nnext\n\fpage two\n");
    ASSERT_EQ(run({"-o", "u.pdf", "--encoding=utf-8", "--wrap", "--form-feed", "u.txt"}), 0) << err;
    const std::vector<std::string> pages = pageTexts(work / "u.pdf");
    ASSERT_EQ(pages.size(), 2u) << "the form feed starts a page";
    EXPECT_NE(pages[0].find("1: naïve café"), std::string::npos) << pages[0];
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("\n +\\+ +x+\n")))
        << "a continuation row: " << pages[0];
    EXPECT_NE(pages[0].find("3: next"), std::string::npos) << pages[0];
    // The line after the form feed keeps its number, 4.
    EXPECT_NE(pages[1].find("4: page two"), std::string::npos) << pages[1];
    // The config folder stays empty, so these options are not stored anywhere.
    EXPECT_EQ(filesIn(config.path()), std::vector<std::string>{}) << "nothing stored";

    // Without them the stored defaults hold: the accents are left out, and that is said.
    ASSERT_EQ(run({"-o", "u.pdf", "u.txt"}), 0) << err;
    // Without --encoding, the non-ASCII letters are dropped: "naïve café" becomes "nave caf".
    EXPECT_NE(pdfText(work / "u.pdf").find("1: nave caf"), std::string::npos);
    EXPECT_NE(err.find("characters outside ASCII were left out; --encoding=auto prints them"),
              std::string::npos)
        << err;
}

TEST_F(BatchCommandLineTest, bad_values_stop_the_run_with_status_2_before_anything_prints) {
    work.write("a.c", kSource);
    // Each case gives arguments that must be refused, and text that must appear on stderr.
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"--columns=0", "a.c"}, "--columns takes a whole number from 1 to 32767, not '0'"},
        {{"--frobnicate", "a.c"}, "unknown or ambiguous option --frobnicate"},
        {{"a.c", "--tabs"}, "option --tabs needs a value"},
        {{"--font=No Such Face 10", "a.c"}, "no font called \"No Such Face\" is installed"},
        {{"-P", "nope", "a.c"}, "there is no printer called \"nope\"; the printers are"},
        {{"--copies=2", "a.c"}, "--copies is for CUPS printers"},
        {{"--option=sides=two-sided-long-edge", "a.c"}, "--option is for CUPS printers"},
        {{"--settings=missing.ini", "a.c"}, "--settings: missing.ini: No such file"},
        {{"--paper=b5", "a.c"}, "--paper takes a4, letter, legal, a3 or a5, not 'b5'"},
    };
    // For every case: exit status 2, the message with the "reamwise: " prefix, and no file created
    // in either the working folder or the config folder.
    for (const Case& c : cases) {
        // PrintToString shows the argument vector when the status differs.
        EXPECT_EQ(run(c.arguments), 2) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("reamwise: "), std::string::npos) << err;
        EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"a.c"});
        EXPECT_EQ(filesIn(config.path()), std::vector<std::string>{});
    }
    // The printer that is not there: the printers that are, by name.
    run({"-P", "nope", "a.c"});
    EXPECT_NE(err.find("the printers are \"Print to PDF\" (reamwise --list-printers)"),
              std::string::npos)
        << err;
}

// PAPERSIZE is tried first; when it is unset, the file named by $PAPERCONF is read, skipping its
// comment line.
TEST_F(BatchCommandLineTest, the_paper_follows_the_system_the_way_libpaper_reads_it) {
    work.write("a.c", kSource);
    const std::string paperconf = config.write("papersize", "# a comment\nlegal\n");
    struct Case {
        const char* papersize;  // null: unset
        const char* expected;
    } cases[] = {
        {"letter", "612 x 792 pts"},
        {"A5", "419.528 x 595.276 pts"},
        {nullptr, "612 x 1008 pts"},  // $PAPERCONF's file names legal
    };
    ::setenv("PAPERCONF", paperconf.c_str(), 1);
    for (const Case& c : cases) {
        if (c.papersize)
            ::setenv("PAPERSIZE", c.papersize, 1);
        else
            ::unsetenv("PAPERSIZE");
        ASSERT_EQ(run({"-o", "out.pdf", "a.c"}), 0) << err;
        // Only a prefix as long as the expected size is compared. For example, A5 is 148 x 210 mm,
        // which is 419.528 x 595.276 points, and legal is 612 x 1008.
        EXPECT_EQ(pdfInfo(work / "out.pdf", "Page size").substr(0, std::string(c.expected).size()),
                  c.expected)
            << (c.papersize ? c.papersize : "PAPERCONF");
    }
    ::unsetenv("PAPERSIZE");
    ::unsetenv("PAPERCONF");
}

TEST_F(BatchCommandLineTest, list_printers_shows_each_printer_and_the_default) {
    EXPECT_EQ(run({"--list-printers"}), 0) << err;
    // There is one line per printer, with fields separated by tabs, and the default printer is
    // marked with "default".
    EXPECT_EQ(out, "Print to PDF\tPDF\tdefault\n");
}

}  // namespace
