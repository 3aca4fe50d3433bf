/*
 * Checks the contents pages of a printed document. Each file gets one line with its first page,
 * page count and path, or dashes and a reason when it is not printed. The lines sit under a column
 * title on as many pages as they need, and each line links to its file's first page when that page
 * is written.
 */
#include "documents/contents_pages.h"

#include <gtest/gtest.h>

#include "doubles/recording_device_context.h"

using namespace documents;
using platform::DeviceOp;
using platform::RecordingDeviceContext;

namespace {

TEST(ContentsPagesTest, a_line_gives_the_first_page_the_page_count_and_the_path) {
    EXPECT_EQ(contentsTitleLine(), "   Page   Pages  File");
    // The first page is right-aligned in 7 characters and the page count in 8, followed by two
    // spaces and the path.
    EXPECT_EQ(contentsLine({"/src/a.c", 12, 3, ""}), "     12       3  /src/a.c");
    EXPECT_EQ(contentsLine({"/src/x.o", 4, 0, "a binary file"}),
              "      -       -  /src/x.o: a binary file");
}

TEST(ContentsPagesTest, the_files_take_as_many_pages_as_their_lines_need) {
    // Lines of 14 units: 8 rows below the heading, one of them the column titles.
    const ListingLayout layout = contentsLayout(800, 140, {14, 0, 0, 8});
    ASSERT_EQ(layout.linesPerColumn, 8);
    // One of the 8 rows is the column title, so 7 files fit on a page and an 8th starts a second
    // page.
    EXPECT_EQ(contentsPageCount(0, layout), 1);
    EXPECT_EQ(contentsPageCount(7, layout), 1);
    EXPECT_EQ(contentsPageCount(8, layout), 2);
}

TEST(ContentsPagesTest, draws_each_file_on_its_line_with_a_link_to_its_first_page_written) {
    RecordingDeviceContext dc;
    dc.height = 60;  // 6 lines: the heading's two, the titles and three files
    std::string error;
    // Pages 1 to 3 and from 5 on are written. Files a to d land on pages 3 to 6, and e has no
    // pages.
    DocumentPlan plan(*PageRanges::parse("1-3,5-", error), 2);
    for (const char* name : {"a", "b", "c", "d"}) plan.addPart(name, 1);
    plan.addPart("e", 0, "not printed");
    ASSERT_TRUE(drawContents(dc, 1, plan));

    EXPECT_EQ(dc.count(DeviceOp::StartPage), 2);
    EXPECT_EQ(dc.lineTexts(), (std::vector<std::string>{contentsTitleLine(), "      3       1  a",
                                                        "      4       1  b", "      5       1  c",
                                                        contentsTitleLine(), "      6       1  d",
                                                        "      -       -  e: not printed"}));
    // Page 4 (b) is not written: no link; the others go to their place among those written.
    const auto links = dc.callsOf(DeviceOp::LinkTo);
    ASSERT_EQ(links.size(), 3u);
    // Counting from zero among the written pages 1, 2, 3, 5 and 6, page 3 is 2, page 5 is 3 and
    // page 6 is 4.
    EXPECT_EQ(links[0].value, 2);
    EXPECT_EQ(links[1].value, 3);
    EXPECT_EQ(links[2].value, 4);
    // The link covers a's line: the first clipped text drawn is the column title, and the second
    // is a's line.
    EXPECT_EQ(links[0].rect, dc.callsOf(DeviceOp::DrawTextClipped)[1].rect);
    const auto right = dc.callsOf(DeviceOp::DrawTextRight);
    // The second page's right-hand footer counts 5 files and 6 pages.
    EXPECT_EQ(right[1].text, "5 files, 6 pages     Page  2");
}

}  // namespace
