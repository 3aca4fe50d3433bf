#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

/// Pages of a document as the reader counts them (the first is 1), chosen by a list of ranges
/// such as "1-3,7,10-".
class PageRanges {
  public:
    /// One range, `first` to `last` inclusive; `last` is INT_MAX for "N-" (to the end).
    struct Range {
        int first = 1;
        int last = INT_MAX;
        bool operator==(const Range&) const = default;
    };

    /// Every page.
    PageRanges() = default;

    /// Reads `text`: ranges "N", "N-M" or "N-" separated by commas, N ≥ 1 and M ≥ N. Nothing,
    /// with the reason in `error`, when it is not such a list.
    static std::optional<PageRanges> parse(std::string_view text, std::string& error);

    /// True when page `page` (1-based) is chosen.
    bool contains(int page) const;
    /// True when every page is chosen (no ranges were given).
    bool all() const { return m_ranges.empty(); }
    /// Why the ranges do not fit a document of `pages` pages (a range that starts past its
    /// end), or empty when they fit.
    std::string problemWith(int pages) const;
    /// The ranges as the job attribute page-ranges takes them ("1-3,7,10-2147483647").
    std::string jobValue() const;
    const std::vector<Range>& ranges() const { return m_ranges; }

  private:
    std::vector<Range> m_ranges;
};

}  // namespace documents
