#pragma once

#include <memory>
#include <string>

#include "documents/document_plan.h"
#include "documents/page_ranges.h"
#include "platform/devices/pdf_device_context.h"
#include "platform/printing/font_request.h"

/// The one PDF that --output writes of every file: a bookmark for each file with its path as
/// the heading shows it, page labels that name the file and its page, only the pages that
/// --pages chooses (as the reader counts the document's pages), and with --toc contents pages
/// first that link to each file.
class JoinedDocument {
  public:
    struct Options {
        documents::PageRanges pages;
        bool contents = false;
    };

    /// How finish() went.
    enum class Result {
        Written,    ///< the document was written and handed on
        Empty,      ///< no file had a page: nothing was written
        Failed,     ///< it could not be written (see the error)
        PastTheEnd  ///< --pages names a page the document does not have: nothing was written
    };

    JoinedDocument(std::unique_ptr<platform::PdfDeviceContext> dc, Options options);

    /// The context every file is drawn on.
    platform::PdfDeviceContext& context() { return *m_dc; }

    /// Readies the page numbering for `files` files in the listing font `font` (its height in
    /// points): with contents, their pages come first.
    void begin(int files, const platform::FontRequest& font);
    /// Records the next file: printed on `pages` pages, or not printed and why.
    void filePrinted(const std::string& heading, int pages);
    void fileNotPrinted(const std::string& heading, const std::string& why);

    /// Draws the contents, then writes the document with its outline and page labels; the
    /// reason in `error` when it is not Written or Empty. Once written, the document takes no
    /// more files.
    Result finish(std::string& error);

  private:
    /// The bookmarks and page labels of the document, once every file is in the plan; the
    /// plan's headings go into the bookmarks.
    platform::PdfDeviceContext::Navigation navigation();

    std::unique_ptr<platform::PdfDeviceContext> m_dc;
    Options m_options;
    documents::DocumentPlan m_plan;
    platform::DeviceContext::FontId m_font = 0;
};
