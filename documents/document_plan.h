#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "documents/page_ranges.h"

namespace documents {

/// One file of a document that joins several: where its pages are as the reader counts the
/// document's pages.
struct DocumentPart {
    /// The path as the listing's heading shows it; its file name labels the part's pages.
    std::string heading;
    int firstPage = 0;  ///< its first page, 1-based, counted from the document's first
    int pages = 0;      ///< the pages laid out for it; 0 when it was not printed
    std::string note;   ///< why it was not printed; empty when it was
};

/// The label of pages `page` (an index among the pages written) and after, up to the next
/// range: `prefix` followed by a decimal number that counts up from `start`.
struct LabelRange {
    int page = 0;
    std::string prefix;
    int start = 1;
    bool operator==(const LabelRange&) const = default;
};

/// The pages of a document made of several files, as the reader counts them: first
/// `frontPages` pages of contents (drawn last, when the files' pages are known), then each
/// file's pages in order. Only the pages the ranges choose are written; the plan says which,
/// and where each written page stands, for the outline, the page labels and the links.
class DocumentPlan {
  public:
    explicit DocumentPlan(PageRanges ranges = {}, int frontPages = 0);

    /// The reader's number of the next file's first page.
    int nextPage() const { return m_nextPage; }
    /// Makes room for `files` files.
    void reserve(int files) { m_parts.reserve(std::size_t(std::max(0, files))); }
    /// Adds the next file: `pages` laid out for it (0 and a `note` when it was not printed).
    void addPart(std::string heading, int pages, std::string note = {});

    /// True when page `page` (1-based) is written.
    bool keeps(int page) const { return m_ranges.contains(page); }
    /// Every page the reader counts: the front pages and the files'.
    int totalPages() const { return m_nextPage - 1; }
    /// Pages written.
    int writtenPages() const { return keptBefore(m_nextPage); }
    /// The index among the pages written of page `page`, or -1 when it is not written.
    int writtenIndex(int page) const;
    /// The index among the pages written of the first written page of `part`, or -1 when
    /// none of its pages is written.
    int firstWritten(const DocumentPart& part) const;

    /// Calls `add(heading, page)` for the document's bookmarks in order, one per file with a
    /// page written, opening its first written page; the headings are taken out of the plan
    /// rather than copied, so the labels are read before.
    template <typename Add>
    void takeOutline(Add add) {
        for (DocumentPart& part : m_parts)
            if (const int page = firstWritten(part); page >= 0) add(std::move(part.heading), page);
    }
    /// The labels of the written pages: "Contents N" on the front pages, the file's name and
    /// its own page number on a file's; a range only where the count does not go on.
    std::vector<LabelRange> labels() const;

    int frontPages() const { return m_frontPages; }
    const std::vector<DocumentPart>& parts() const { return m_parts; }
    const PageRanges& ranges() const { return m_ranges; }

  private:
    /// Pages written before page `page`.
    int keptBefore(int page) const;
    /// Adds the labels of pages `first` to `first` + `count` − 1, numbered from 1.
    void addLabels(std::vector<LabelRange>& labels, const std::string& prefix, int first,
                   int count) const;

    PageRanges m_ranges;
    std::vector<PageRanges::Range> m_merged;  // sorted, apart from one another
    int m_frontPages;
    int m_nextPage;
    std::vector<DocumentPart> m_parts;
};

}  // namespace documents
