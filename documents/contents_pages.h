#pragma once

#include <string>

#include "documents/document_plan.h"
#include "listing/page_layout.h"
#include "platform/printing/device_context.h"

namespace documents {

/// The layout of a contents page: one column of the listing's font under the listing's
/// heading, on a printable area `width` × `height` device units.
ListingLayout contentsLayout(int width, int height, const platform::TextMetrics& metrics);

/// Pages the contents of `parts` files take in `layout`: a line for each file below a line of
/// column titles on each page; at least 1.
int contentsPageCount(int parts, const ListingLayout& layout);

/// The column titles of a contents page.
std::string contentsTitleLine();
/// The contents line of `part`: its first page and its page count as the reader counts the
/// document's pages, then its path; a file that did not print shows dashes and why.
std::string contentsLine(const DocumentPart& part);

/// Draws the contents pages of `plan` (its frontPages()) on `dc` in `font`: each page under
/// the heading "Contents" with the number of files, of pages and the page number, a line per
/// file, each a link to the file's first written page. False when a page could not be ended.
bool drawContents(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
                  const DocumentPlan& plan);

}  // namespace documents
