#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "highlight/style.h"
#include "listing/row_builder.h"

/// A stretch of a row's text (bytes from `start`, `length` long) in one style.
struct StyleRun {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    highlight::Style style = highlight::Style::Plain;
    bool operator==(const StyleRun&) const = default;
};

/// A row sink that can also take rows with style runs.
class StyledRowSink : public RowSink {
  public:
    /// One row of text with the styles of its stretches; bytes no run covers print plain.
    virtual void styledRow(std::string_view text, bool firstOfLine,
                           std::span<const StyleRun> runs) = 0;
};
