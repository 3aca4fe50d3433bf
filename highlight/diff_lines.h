#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "highlight/style.h"

namespace highlight {

/// Styles a unified diff line by line: file and hunk lines ("diff ", "--- ", "+++ ", "@@")
/// as Hunk, the lines a hunk adds as Added and those it removes as Removed; context and
/// everything else plain. The hunk headers' line counts say where a hunk ends, so a removed
/// line that itself starts with "-- " is not taken for a file line. The state carries over
/// from one piece of text to the next.
class DiffLines {
  public:
    /// Styles each byte of `text` (whole lines, the last one maybe unended) in `styles`,
    /// which is as long as `text`.
    void style(std::string_view text, std::span<Style> styles);

  private:
    Style lineStyle(std::string_view line);

    std::int64_t m_oldLeft = 0;  // lines of the open hunk still to come
    std::int64_t m_newLeft = 0;
};

}  // namespace highlight
