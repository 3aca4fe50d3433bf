/*
 * Tests PageRanges::parse, which reads a comma list of pages and ranges into ordered ranges or
 * fails with a reason in `error`. It also tests contains, jobValue, which writes the list back,
 * and problemWith, which checks the ranges against a page count.
 */
#include "documents/page_ranges.h"

#include <gtest/gtest.h>

using documents::PageRanges;

namespace {

TEST(PageRangesTest, reads_single_pages_closed_and_open_ranges) {
    std::string error;
    const auto ranges = PageRanges::parse("1-3,7,10-", error);
    ASSERT_TRUE(ranges) << error;
    // An open range such as "10-" is stored with INT_MAX as its end, so contains needs no special
    // case for it.
    const std::vector<PageRanges::Range> expected = {{1, 3}, {7, 7}, {10, INT_MAX}};
    EXPECT_EQ(ranges->ranges(), expected);
    for (int page : {1, 2, 3, 7, 10, 11, 100000}) EXPECT_TRUE(ranges->contains(page)) << page;
    for (int page : {4, 5, 6, 8, 9}) EXPECT_FALSE(ranges->contains(page)) << page;
    // jobValue writes the open end as that number instead of leaving it open.
    EXPECT_EQ(ranges->jobValue(), "1-3,7,10-2147483647");
}

TEST(PageRangesTest, refuses_what_is_no_list_of_page_ranges) {
    const struct {
        const char* text;
        const char* words;  // what the reason says
    } cases[] = {
        {"0", "numbered from 1"},
        {"5-2", "runs backwards: write 2-5"},
        {"", "no pages given"},
        {"1,,3", "'' is no page range"},
        {"-3", "'-3' is no page"},
        {"a-b", "'a-b' is no page"},
        {"2-3-4", "'2-3-4'"},
        {"1 ", "'1 '"},
        {"99999999999", "'99999999999'"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each case must fail, and the reason must contain the expected words; "1 " shows a
        // trailing blank is refused, and "99999999999" shows a page that overflows int is refused.
        EXPECT_FALSE(PageRanges::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.text << ": " << error;
    }
}

TEST(PageRangesTest, a_range_that_starts_past_the_end_is_named) {
    std::string error;
    const auto ranges = PageRanges::parse("2-3,9-", error);
    ASSERT_TRUE(ranges);
    // Only the start of a range is checked against the count: with 8 pages, "9-" starts at 9 and
    // is named; with 1 page, "2-3" is named first.
    EXPECT_EQ(ranges->problemWith(9), "");
    EXPECT_EQ(ranges->problemWith(8), "page 9- is past the end: the document has 8 pages");
    EXPECT_EQ(ranges->problemWith(1), "page 2-3 is past the end: the document has 1 page");
    // A range that only ends past the end prints what there is.
    EXPECT_EQ(PageRanges::parse("1-50", error)->problemWith(3), "");
    // A default PageRanges keeps every page and finds no problem even with a count of 0.
    EXPECT_TRUE(PageRanges().all());
    EXPECT_EQ(PageRanges().problemWith(0), "");
}

}  // namespace
