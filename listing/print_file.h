#pragma once

#include <string>

#include "listing/listing_context.h"
#include "listing/page_layout.h"
#include "platform/printing/device_context.h"
#include "platform/system/file_error.h"

/// A file not printed for what it holds (it looks binary) or for the encoding it is to be
/// read in (one iconv does not know): nothing of it was printed.
class RefusedFile : public platform::FileError {
  public:
    RefusedFile(const std::string& path, const std::string& reason) : FileError(path, 0, reason) {}
};

/// The cancel check between two printed lines: runs the program's message pump and returns
/// true (stop printing) when the pump reports a cancel or a message handler throws; false
/// (go on) when it reports Continue or Quit.
bool cancelRequested(ListingContext& context);

/// Prints the file at `path` as one document titled with the file's name, in the selected
/// `font`, showing `shownPath` (the path as queued) in the headings. True when the whole
/// file was printed and its document ended; false when the document could not start, a page
/// or the document could not end, or the user cancelled. Throws platform::FileError when the file
/// cannot be opened or read, RefusedFile (before the document starts) when it is not printed.
bool printFile(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
               const std::string& path, const std::string& shownPath, ListingContext& context);
