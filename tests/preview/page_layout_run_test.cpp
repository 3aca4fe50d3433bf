/*
 * Tests layOutListing, the preview's layout pass, against printFile as a print run uses it. The
 * fixture's printed() writes nothing itself; it prints a file already written to the temp folder
 * on a recording printer with the listing font at the measured height, then splits the recorded
 * calls into pages of text runs (operation, text, position and clip rectangle). Each test lays out
 * the same file for one wanted page on a second recording context and compares that page run for
 * run with the printer's. Other tests check that the pass only counts pages when none or a page
 * past the end is wanted, that an empty file has no pages, that unreadable paths give the system's
 * reason, and that a set stop flag ends the pass early.
 */
#include "preview/page_layout_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <tuple>
#include <vector>

#include "listing/print_file.h"
#include "listing_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::RecordingDeviceContext;

// A print run's listing context with nothing to show and no reason to stop.
class QuietContext : public ListingContext {
  public:
    // Only a reference to the settings is kept, so they must outlive this context.
    explicit QuietContext(const ListingSettings& settings) : m_settings(settings) {}
    const ListingSettings& settings() const override { return m_settings; }
    void setStatusText(std::string_view) override {}
    void setProgress(std::uint64_t, std::uint64_t) override {}
    // Always answering Continue means printFile never stops partway through a run.
    PumpResult pumpMessages() override { return PumpResult::Continue; }

  private:
    const ListingSettings& m_settings;
};

// A text drawn: what, where and within what.
using TextRun = std::tuple<platform::DeviceOp, std::string, int, int, int, int, int, int>;

// Turning each call into a tuple lets whole pages be compared with == and printed when they
// differ.
TextRun runOf(const RecordingDeviceContext::Call& c) {
    return {c.op, c.text, c.x, c.y, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
}

bool isText(const RecordingDeviceContext::Call& c) {
    return c.op == platform::DeviceOp::DrawTextAt || c.op == platform::DeviceOp::DrawTextRight ||
           c.op == platform::DeviceOp::DrawTextClipped;
}

// The texts of each page of a recorded document, in order.
std::vector<std::vector<TextRun>> pagesOf(const std::vector<RecordingDeviceContext::Call>& calls) {
    std::vector<std::vector<TextRun>> pages;
    for (const auto& c : calls) {
        // Each StartPage opens a new page, and every text drawn after it is filed under that page.
        if (c.op == platform::DeviceOp::StartPage) pages.emplace_back();
        if (isText(c)) pages.back().push_back(runOf(c));
    }
    return pages;
}

class LayoutRun : public ::testing::Test {
  protected:
    TempDir dir;
    ListingSettings settings = fixedSettings();
    PageGeometry page = recordingPage(settings);

    // The listing of `path` as a print run prints it on the recording printer.
    std::vector<std::vector<TextRun>> printed(const std::string& path) {
        RecordingDeviceContext printer;
        // The printer gets the font at the measured page's height, so it draws in the same
        // device-sized font as the layout pass.
        platform::FontRequest font = settings.font;
        font.height = page.font.height;
        const auto id = printer.createFont(font);
        QuietContext context(settings);
        // The shown path differs from the path read; both sides get the same shown path so any
        // header text matches.
        EXPECT_TRUE(printFile(printer, id, path, "/shown/a.c", context));
        return pagesOf(printer.calls);
    }
};

TEST_F(LayoutRun, each_wanted_page_gets_exactly_the_texts_the_printer_gets_on_that_page) {
    // 116 lines a page: three full pages and 52 lines on the fourth.
    const std::string path = dir.write("a.c", numberedLines(400));
    const auto expected = printed(path);
    // 400 lines at 116 lines a page gives 348 lines on three pages and 52 on a fourth.
    ASSERT_EQ(expected.size(), 4u);

    for (int wanted = 1; wanted <= 4; ++wanted) {
        SCOPED_TRACE(wanted);
        RecordingDeviceContext target;
        const LayoutOutcome outcome =
            layOutListing(page, settings, path, "/shown/a.c", wanted, &target);
        const auto drawn = pagesOf(target.calls);
        // Whatever page is wanted, the target sees exactly one page.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], expected[size_t(wanted) - 1]);
        EXPECT_FALSE(outcome.error);
        // The pass stops as the next page begins; only the last page reads to the end.
        EXPECT_EQ(outcome.pages, wanted < 4 ? wanted + 1 : 4);
        // Only the last page is complete, because only then does the pass read the file to the
        // end.
        EXPECT_EQ(outcome.complete, wanted == 4);
    }
}

TEST_F(LayoutRun, options_and_font_reach_the_pass_as_they_reach_the_print_run) {
    // Three columns, no header, no line numbers and four-column tabs: the pass must lay out with
    // these just as the print run does.
    settings.columns = 3;
    settings.header = 0;
    settings.lineNumbers = 0;
    settings.tabs = 4;
    // The page is rebuilt because it depends on the settings just changed.
    page = recordingPage(settings);
    // The leading tab line checks that both sides expand tabs to the same width.
    const std::string path = dir.write("t.c", "\tx\n" + numberedLines(300));
    const auto expected = printed(path);
    RecordingDeviceContext target;
    layOutListing(page, settings, path, "/shown/a.c", 2, &target);
    ASSERT_GE(expected.size(), 2u);
    // Page 2 is compared so that any state carried over from page 1 must match as well.
    EXPECT_EQ(pagesOf(target.calls).at(0), expected[1]);
}

TEST_F(LayoutRun, highlighting_reaches_the_preview_in_the_same_stretches_and_faces) {
    settings.highlight = true;
    // The first line holds a type keyword, plain text and a comment, so highlighting splits it
    // into separately drawn stretches.
    const std::string path = dir.write("t.c", "int x; // note\n" + numberedLines(10));
    const auto expected = printed(path);
    RecordingDeviceContext target;
    layOutListing(page, settings, path, "/shown/a.c", 1, &target);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(pagesOf(target.calls).at(0), expected[0]);
    // The keyword's row is drawn in stretches: the type, the plain text, the comment.
    int stretches = 0;
    for (const auto& run : expected[0])
        if (std::get<1>(run) == "int" || std::get<1>(run) == "// note") ++stretches;
    EXPECT_EQ(stretches, 2);
    bool italic = false;
    // At least one font made on the target must be italic.
    for (const platform::FontRequest& f : target.fonts) italic = italic || f.italic;
    EXPECT_TRUE(italic) << "the comment's face is made on the preview's target too";
}

TEST_F(LayoutRun, without_a_wanted_page_or_past_the_end_it_counts_the_pages) {
    const std::string path = dir.write("a.c", numberedLines(400));
    // 0 asks for no page, while 5 and 1000 lie past the 4 pages; in each case the pass reads to
    // the end and draws no listing line.
    for (int wanted : {0, 5, 1000}) {
        SCOPED_TRACE(wanted);
        RecordingDeviceContext target;
        const LayoutOutcome outcome = layOutListing(page, settings, path, "a.c", wanted, &target);
        EXPECT_TRUE(outcome.complete);
        EXPECT_EQ(outcome.pages, 4);
        EXPECT_EQ(target.count(platform::DeviceOp::DrawTextClipped), 0);
    }
    const LayoutOutcome empty =
        layOutListing(page, settings, dir.write("empty.c", ""), "empty.c", 1, nullptr);
    EXPECT_TRUE(empty.complete);
    EXPECT_EQ(empty.pages, 0);
}

TEST_F(LayoutRun, a_file_that_cannot_be_read_is_reported_with_the_reason) {
    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"missing", dir / "missing.c"}, {"a folder", dir.path()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDeviceContext target;
        const LayoutOutcome outcome = layOutListing(page, settings, c.path, "x", 1, &target);
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.error->empty());
        EXPECT_FALSE(outcome.complete);
        EXPECT_EQ(target.count(platform::DeviceOp::DrawTextClipped), 0);
    }
    RecordingDeviceContext target;
    // The error text is the system's reason for the failure, word for word.
    EXPECT_EQ(*layOutListing(page, settings, dir / "missing.c", "x", 1, &target).error,
              "No such file or directory");
}

TEST_F(LayoutRun, a_stop_request_ends_the_pass_at_the_next_line) {
    const std::string path = dir.write("a.c", numberedLines(400));
    // The flag is set before the pass starts, so it stops with only page 1 begun and the outcome
    // marked incomplete.
    std::atomic<bool> stop{true};
    const LayoutOutcome outcome = layOutListing(page, settings, path, "a.c", 0, nullptr, &stop);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.pages, 1);
}

}  // namespace
