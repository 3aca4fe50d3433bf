/*
 * Lays out and draws the contents pages at the front of a multi-file document. contentsLayout
 * reuses the listing layout with one column and a heading. contentsPageCount and drawContents both
 * give the first line of each page to the column titles, so they must agree on lines per page.
 * drawContents walks the plan's parts in order across its front pages, drawing the heading, the
 * title line and one line per part, each linked to that part's first written page.
 */
#include "documents/contents_pages.h"

#include <algorithm>
#include <cstdio>

#include "listing/heading_path.h"

namespace documents {

namespace {

// The width of the page fields of a contents line, in characters.
constexpr int kPageField = 7;

// counted(1, "file", "files") gives "1 file"; any other n, 0 included, takes the plural.
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "Contents" at the top left and the document's size and the page number at the top right, in
// the listing heading's places.
void drawHeading(platform::DeviceContext& dc, const ListingLayout& layout, const DocumentPlan& plan,
                 int page) {
    char number[24];
    // The page number is padded to two characters, so page 3 shows as " 3".
    std::snprintf(number, sizeof number, "%2d", page);
    const std::string right = counted(int(plan.parts().size()), "file", "files") + ", " +
                              counted(plan.totalPages(), "page", "pages") + "     Page " + number;
    // fitHeadingPath gets the right-hand text and the average character width so that "Contents"
    // is fitted beside it.
    dc.drawTextAt(0, 0,
                  fitHeadingPath("Contents", right, layout.width, dc.textMetrics().aveCharWidth));
    dc.drawTextRight(right, platform::Rect{0, 0, layout.width, layout.height});
}

}  // namespace

ListingLayout contentsLayout(int width, int height, const platform::TextMetrics& metrics) {
    ListingSettings settings;
    settings.columns = 1;
    settings.header = true;
    return computeListingLayout(width, height, metrics, settings);
}

int contentsPageCount(int parts, const ListingLayout& layout) {
    // One line per page goes to the titles, and at least one part line is kept even when the
    // layout has one line or none; for example, 25 parts with 11 lines a column give 10 per page
    // and (25+9)/10 = 3 pages.
    const int perPage = std::max(1, layout.linesPerColumn - 1);
    return std::max(1, (parts + perPage - 1) / perPage);
}

std::string contentsTitleLine() {
    char line[64];
    std::snprintf(line, sizeof line, "%*s %*s  %s", kPageField, "Page", kPageField, "Pages",
                  "File");
    return line;
}

std::string contentsLine(const DocumentPart& part) {
    char fields[64];
    // A part with a note or with no pages shows dashes in both fields, followed by ": note" after
    // the heading when there is a note.
    if (!part.note.empty() || part.pages == 0) {
        std::snprintf(fields, sizeof fields, "%*s %*s  ", kPageField, "-", kPageField, "-");
        return fields + part.heading + (part.note.empty() ? "" : ": " + part.note);
    }
    std::snprintf(fields, sizeof fields, "%*d %*d  ", kPageField, part.firstPage, kPageField,
                  part.pages);
    return fields + part.heading;
}

bool drawContents(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
                  const DocumentPlan& plan) {
    dc.selectFont(font);
    const ListingLayout layout =
        contentsLayout(dc.printableWidth(), dc.printableHeight(), dc.textMetrics());
    // This has to match contentsPageCount's lines per page, or the parts would overflow the front
    // pages or leave some unused.
    const int perPage = std::max(1, layout.linesPerColumn - 1);
    const std::vector<DocumentPart>& parts = plan.parts();
    size_t next = 0;
    for (int page = 1; page <= plan.frontPages(); ++page) {
        dc.startPage();
        dc.selectFont(font);
        drawHeading(dc, layout, plan, page);
        const platform::Rect titles = layout.lineRect(1, 0);
        dc.drawTextClipped(titles.left, titles.top, titles, contentsTitleLine());
        // next carries across pages, so each part appears once; pages after the last part get only
        // the heading and the titles.
        for (int row = 1; row <= perPage && next < parts.size(); ++row, ++next) {
            const platform::Rect line = layout.lineRect(1, row);
            dc.drawTextClipped(line.left, line.top, line, contentsLine(parts[next]));
            // Parts with no written page get no link.
            if (const int target = plan.firstWritten(parts[next]); target >= 0)
                dc.linkTo(line, target);
        }
        // A negative endPage result stops drawing at once.
        if (dc.endPage() < 0) return false;
    }
    return true;
}

}  // namespace documents
