/*
 * Tests RunReport, which gathers what happened to each file of a run (printed, failed, cancelled)
 * and its text notes into report lines and a one-line summary. Each test makes its calls in a set
 * order, then checks lines() for the wording per file and summary() for how files are counted, how
 * their destinations fold into a shared folder and how notes are summed across files. The
 * NoteWording given at construction picks the wording of a note: Window points at the Encoding
 * setting in Options.
 */
#include "listing/run_report.h"

#include <gtest/gtest.h>

namespace {

// Sets only the three counts these tests use; every other field keeps what a default-constructed
// TextNotes gives it.
TextNotes notes(std::uint64_t leftOut, std::uint64_t replaced, std::uint64_t noGlyph) {
    TextNotes n;
    n.leftOut = leftOut;
    n.replaced = replaced;
    n.noGlyph = noGlyph;
    return n;
}

TEST(RunReport, one_file_is_named_with_where_it_went_and_every_note_of_the_run) {
    RunReport report(NoteWording::Window);
    report.columnsReduced(60, 5);
    report.noted("/w/Makefile", notes(3, 0, 0));
    report.printed("/w/Makefile", 2, "/out/Makefile.pdf");
    report.columnsReduced(60, 5);  // said once a run

    EXPECT_EQ(report.lines(),
              (std::vector<std::string>{
                  "the Columns setting 60 leaves too little room for text; 5 columns are "
                  "printed a page instead",
                  "/w/Makefile: 3 characters outside ASCII were left out; Encoding in Options "
                  "prints them",
                  "/w/Makefile: 2 pages printed to /out/Makefile.pdf"}));
    // The summary reorders what lines() keeps in call order: the printed line first, then the
    // file's notes, then the run-wide column note, joined with "; ".
    EXPECT_EQ(report.summary(),
              "/w/Makefile: 2 pages printed to /out/Makefile.pdf; /w/Makefile: 3 characters "
              "outside ASCII were left out; Encoding in Options prints them; the Columns setting "
              "60 leaves too little room for text; 5 columns are printed a page instead");
}

TEST(RunReport, several_files_are_counted_with_their_folder_failures_and_notes_summed) {
    RunReport report(NoteWording::CommandLine);
    report.printed("a.c", 1, "/out/a.c.pdf");
    report.noted("a.c", notes(0, 2, 1));
    report.printed("b.c", 3, "/out/b.c.pdf");
    report.noted("b.c", notes(0, 1, 0));
    report.failed("c.c", "Permission denied");
    EXPECT_EQ(report.lines().size(), 6u);
    // Index 3 holds b.c's printed line because each of a.c's two nonzero counts took a line of its
    // own after a.c's printed line.
    EXPECT_EQ(report.lines()[3], "b.c: 3 pages printed to /out/b.c.pdf");
    // Both printed files went to /out, so the summary names that folder once, and the replacement
    // counts of the two files, 2 and 1, are summed to 3.
    EXPECT_EQ(report.summary(),
              "2 files printed to /out; c.c: Permission denied; in 2 files, 3 byte sequences "
              "that are not valid in the encoding were printed as U+FFFD; in 2 files, 1 character "
              "had no glyph in any installed font and printed as a box");
}

TEST(RunReport, destinations_in_no_one_folder_name_the_last_and_cancels_count_as_not_printed) {
    struct Case {
        std::vector<std::string> destinations;
        std::string printed;
    };
    // Printer names and paths with no folder in common make the summary name the last destination,
    // while /a.pdf and /b.pdf still share the root folder /.
    const Case cases[] = {
        {{"Laser (job 4)", "Laser (job 5)"}, "2 files printed, the last to Laser (job 5)"},
        {{"/out/a.pdf", "/elsewhere/b.pdf"}, "2 files printed, the last to /elsewhere/b.pdf"},
        {{"/a.pdf", "/b.pdf"}, "2 files printed to /"},
        {{"/out/a.pdf", ""}, "2 files printed"},  // the last was empty: it went nowhere
    };
    for (const Case& c : cases) {
        RunReport report(NoteWording::CommandLine);
        for (const std::string& where : c.destinations) report.printed("f", 1, where);
        EXPECT_EQ(report.summary(), c.printed);
    }

    RunReport report(NoteWording::CommandLine);
    report.failed("a.c", "the disk is full");
    report.cancelled("b.c");
    EXPECT_EQ(report.lines().back(), "b.c: cancelled, not printed");
    // A failure and a cancel are both counted as not printed, and the summary gives the first
    // failure with its reason.
    EXPECT_EQ(report.summary(), "2 files not printed, the first a.c: the disk is full");
    EXPECT_TRUE(RunReport(NoteWording::CommandLine).summary().empty());
    // Zero pages give the empty wording whatever the destination is.
    EXPECT_EQ(printedLine("e.txt", 0, ""), "e.txt: empty, nothing printed");
}

}  // namespace
