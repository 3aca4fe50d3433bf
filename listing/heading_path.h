#pragma once

#include <string>
#include <string_view>

/// The path shown at the top left of a heading so that it ends at least one character before
/// `rightText`, which ends at the right edge of a line `width` device units wide, in a
/// fixed-pitch font whose characters are `charWidth` wide. Both texts are UTF-8 and measured in
/// characters. A path that fits is returned as it is; a longer one loses its start to "..." and
/// keeps as much of its end as fits; with no room even for "..." it is cut to what fits, down
/// to nothing. Without a character width the path is returned as it is.
std::string fitHeadingPath(std::string_view path, std::string_view rightText, int width,
                           int charWidth);
