/*
 * Parses page range text such as "1-3,7,10-" into ranges, answers whether a page is chosen,
 * reports a range past a document's end, and writes the ranges back as text. An open range is kept
 * with INT_MAX as its last page, and an empty range list means every page.
 */
#include "documents/page_ranges.h"

#include <charconv>

namespace documents {

namespace {

// A page number: decimal digits only, from 1 up.
std::optional<int> pageNumber(std::string_view text) {
    int value = 0;
    // Trailing characters fail the end check, overflow sets fault, and zero or negatives fail
    // value < 1, so "3a" and "0" are refused.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<PageRanges> PageRanges::parse(std::string_view text, std::string& error) {
    PageRanges result;
    if (text.empty()) {
        error = "no pages given (for example 1-3,7,10-)";
        return std::nullopt;
    }
    // The loop runs while start <= size, so a trailing comma yields an empty last item, which is
    // refused; "1,,2" fails the same way.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        start = comma + 1;
        const size_t dash = item.find('-');
        Range range;
        const auto first = pageNumber(item.substr(0, dash));
        std::optional<int> last = first;
        if (dash != std::string_view::npos)
            last = dash + 1 == item.size() ? std::optional<int>(INT_MAX)
                                           : pageNumber(item.substr(dash + 1));
        if (!first || !last) {
            error = "'" + std::string(item) +
                    "' is no page range: pages are numbered from 1, as N, N-M or N-";
            return std::nullopt;
        }
        if (*last < *first) {
            // For "5-2" the message suggests writing 2-5.
            error = "'" + std::string(item) + "' runs backwards: write " + std::to_string(*last) +
                    "-" + std::to_string(*first);
            return std::nullopt;
        }
        range.first = *first;
        range.last = *last;
        result.m_ranges.push_back(range);
    }
    return result;
}

bool PageRanges::contains(int page) const {
    // An empty list chooses every page.
    if (m_ranges.empty()) return true;
    for (const Range& range : m_ranges)
        if (page >= range.first && page <= range.last) return true;
    return false;
}

std::string PageRanges::problemWith(int pages) const {
    for (const Range& range : m_ranges) {
        // Only the first range that starts past the end is reported; a range that starts within
        // the document but runs past it passes, so "10-" passes for 12 pages.
        if (range.first <= pages) continue;
        const std::string shown = range.first == range.last ? std::to_string(range.first)
                                  : range.last == INT_MAX   ? std::to_string(range.first) + "-"
                                                            : std::to_string(range.first) + "-" +
                                                                std::to_string(range.last);
        return "page " + shown + " is past the end: the document has " + std::to_string(pages) +
               (pages == 1 ? " page" : " pages");
    }
    return {};
}

std::string PageRanges::jobValue() const {
    std::string value;
    for (const Range& range : m_ranges) {
        if (!value.empty()) value += ',';
        value += std::to_string(range.first);
        // An open range writes INT_MAX as its last number.
        if (range.last != range.first) value += "-" + std::to_string(range.last);
    }
    return value;
}

}  // namespace documents
