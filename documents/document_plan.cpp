/*
 * Maps the reader's page numbers of a joined document onto the pages actually written under the
 * page ranges. The constructor merges the ranges into the sorted, non-overlapping m_merged.
 * addPart gives each file consecutive reader pages after the front pages. keptBefore counts
 * written pages over m_merged, and writtenIndex, firstWritten and the labels all build on it.
 */
#include "documents/document_plan.h"

#include <algorithm>
#include <climits>

#include "platform/system/paths.h"

namespace documents {

DocumentPlan::DocumentPlan(PageRanges ranges, int frontPages)
    : m_ranges(std::move(ranges)), m_frontPages(frontPages), m_nextPage(frontPages + 1) {
    m_merged = m_ranges.ranges();
    std::sort(m_merged.begin(), m_merged.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PageRanges::Range> merged;
    for (const PageRanges::Range& range : m_merged) {
        // Adjacent or overlapping ranges join, so 1-3 and 4-6 become 1-6; the INT_MAX test comes
        // first so an open range never evaluates last + 1.
        if (!merged.empty() &&
            (merged.back().last == INT_MAX || range.first <= merged.back().last + 1))
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    m_merged = std::move(merged);
}

void DocumentPlan::addPart(std::string heading, int pages, std::string note) {
    m_parts.push_back({std::move(heading), m_nextPage, pages, std::move(note)});
    m_nextPage += pages;
}

int DocumentPlan::keptBefore(int page) const {
    // With no ranges every page is written, so page - 1 pages come before `page`.
    if (m_ranges.all()) return page - 1;
    int kept = 0;
    for (const PageRanges::Range& range : m_merged) {
        if (range.first >= page) break;
        // Counts the part of each range below `page`: with ranges 2-4 and 8-, keptBefore(9) is 3 +
        // 1 = 4.
        kept += std::min(range.last, page - 1) - range.first + 1;
    }
    return kept;
}

int DocumentPlan::writtenIndex(int page) const {
    return keeps(page) ? keptBefore(page) : -1;
}

int DocumentPlan::firstWritten(const DocumentPart& part) const {
    const int end = part.firstPage + part.pages;  // the page after the part's last
    const int before = keptBefore(part.firstPage);
    // A part has a written page when the count rises between its first page and the page after its
    // end; that page's index is the count before the part.
    return keptBefore(end) > before ? before : -1;
}

void DocumentPlan::addLabels(std::vector<LabelRange>& labels, const std::string& prefix, int first,
                             int count) const {
    // Each stretch of written pages in the part starts a range; within one the count goes on.
    int page = first;
    const int end = first + count;
    while (page < end) {
        while (page < end && !keeps(page)) ++page;
        if (page == end) break;
        // start is the page's position within the part, so a part cut by the ranges keeps its own
        // numbering.
        labels.push_back({keptBefore(page), prefix, page - first + 1});
        while (page < end && keeps(page)) ++page;
    }
}

std::vector<LabelRange> DocumentPlan::labels() const {
    std::vector<LabelRange> labels;
    // One range a file, unless the page ranges cut its pages.
    labels.reserve(m_parts.size() + 1);
    addLabels(labels, "Contents ", 1, m_frontPages);
    for (const DocumentPart& part : m_parts)
        addLabels(labels, std::string(platform::fileTitle(part.heading)) + " ", part.firstPage,
                  part.pages);
    return labels;
}

}  // namespace documents
