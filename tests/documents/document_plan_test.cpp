#include "documents/document_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace documents;

namespace {

// A bookmark: the heading it shows and the index of the written page it opens.
using Bookmark = std::pair<std::string, int>;

// The plan's bookmarks, taken out of it as the document takes them (after its labels, which
// read the headings too).
std::vector<Bookmark> takeOutline(DocumentPlan& plan) {
    std::vector<Bookmark> items;
    plan.takeOutline([&items](std::string heading, int page) {
        items.push_back({std::move(heading), page});
    });
    return items;
}

PageRanges rangesOf(const char* text) {
    std::string error;
    return *PageRanges::parse(text, error);
}

TEST(DocumentPlanTest, numbers_the_files_pages_after_the_front_pages) {
    DocumentPlan plan({}, 1);
    plan.addPart("/src/a.c", 2);
    plan.addPart("/src/gone.c", 0, "No such file or directory");
    plan.addPart("/src/b.c", 3);
    EXPECT_EQ(plan.parts()[0].firstPage, 2);
    EXPECT_EQ(plan.parts()[2].firstPage, 4);
    EXPECT_EQ(plan.totalPages(), 6);
    EXPECT_EQ(plan.writtenPages(), 6);

    const std::vector<LabelRange> labels = {{0, "Contents ", 1}, {1, "a.c ", 1}, {3, "b.c ", 1}};
    EXPECT_EQ(plan.labels(), labels);
    const std::vector<Bookmark> outline = {{"/src/a.c", 1}, {"/src/b.c", 3}};
    EXPECT_EQ(takeOutline(plan), outline) << "a file that did not print has no bookmark";
}

TEST(DocumentPlanTest, with_page_ranges_maps_the_pages_kept_to_their_place_in_the_file) {
    // Pages: 1 contents, 2-5 a.c, 6-7 b.c, 8-10 c.c; kept: 1, 3-4, 7-8 and 10.
    DocumentPlan plan(rangesOf("10,7-8,1,3-4"), 1);
    plan.addPart("a.c", 4);
    plan.addPart("b.c", 2);
    plan.addPart("c.c", 3);
    EXPECT_EQ(plan.writtenPages(), 6);
    EXPECT_EQ(plan.writtenIndex(1), 0);
    EXPECT_EQ(plan.writtenIndex(2), -1);
    EXPECT_EQ(plan.writtenIndex(3), 1);
    EXPECT_EQ(plan.writtenIndex(8), 4);
    EXPECT_EQ(plan.writtenIndex(10), 5);

    // Labels keep each page's own number in its file; a gap starts a new range.
    const std::vector<LabelRange> labels = {
        {0, "Contents ", 1}, {1, "a.c ", 2}, {3, "b.c ", 2}, {4, "c.c ", 1}, {5, "c.c ", 3}};
    EXPECT_EQ(plan.labels(), labels);
    // Each bookmark opens the first page of its file that is written.
    const std::vector<Bookmark> outline = {{"a.c", 1}, {"b.c", 3}, {"c.c", 4}};
    EXPECT_EQ(takeOutline(plan), outline);
}

TEST(DocumentPlanTest, a_file_with_no_page_kept_has_no_bookmark) {
    DocumentPlan plan(rangesOf("3-"), 0);
    plan.addPart("a.c", 2);
    plan.addPart("b.c", 2);
    const std::vector<Bookmark> outline = {{"b.c", 0}};
    EXPECT_EQ(takeOutline(plan), outline);
    EXPECT_EQ(plan.firstWritten(plan.parts()[0]), -1);
}

}  // namespace
