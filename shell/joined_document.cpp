/*
 * Collects the files of one joined PDF into a DocumentPlan and writes the PDF at the end. begin
 * must come first: it counts the contents pages in the listing font, rebuilds the plan with those
 * pages in front, and tells the context which page numbers to keep. filePrinted and fileNotPrinted
 * then add one part per file, in print order. finish checks the total against --pages, draws the
 * contents, and hands the outline and page labels to the context.
 */
#include "shell/joined_document.h"

#include "documents/contents_pages.h"
#include "listing/print_run.h"

JoinedDocument::JoinedDocument(std::unique_ptr<platform::PdfDeviceContext> dc, Options options)
    : m_dc(std::move(dc)), m_options(std::move(options)), m_plan(m_options.pages) {}

void JoinedDocument::begin(int files, const platform::FontRequest& font) {
    int front = 0;
    if (m_options.contents) {
        platform::FontRequest scaled = font;
        // The requested height is in points; it is scaled to the context's vertical resolution
        // before the font is made.
        scaled.height = scaleFontHeight(font.height, m_dc->dotsPerInchY());
        m_font = m_dc->createFont(scaled);
        // The font is selected only for the measurement, and the previous one is put back, so the
        // files' drawing starts from the same selection.
        const auto previous = m_dc->selectFont(m_font);
        front = documents::contentsPageCount(
            files, documents::contentsLayout(m_dc->printableWidth(), m_dc->printableHeight(),
                                             m_dc->textMetrics()));
        m_dc->selectFont(previous);
    }
    m_plan = documents::DocumentPlan(m_options.pages, front);
    m_plan.reserve(files);
    const documents::PageRanges& ranges = m_plan.ranges();
    // The lambda captures a copy of the ranges, so the page filter does not depend on m_plan,
    // which finish replaces.
    m_dc->numberPages(m_plan.nextPage(), [ranges](int page) { return ranges.contains(page); });
}

void JoinedDocument::filePrinted(const std::string& heading, int pages) {
    m_plan.addPart(heading, pages);
}

void JoinedDocument::fileNotPrinted(const std::string& heading, const std::string& why) {
    m_plan.addPart(heading, 0, why);
}

platform::PdfDeviceContext::Navigation JoinedDocument::navigation() {
    // A document of many files has long lists here: their texts are handed on, not copied,
    // and each list is let go of once it is.
    platform::PdfDeviceContext::Navigation navigation;
    {
        std::vector<documents::LabelRange> labels = m_plan.labels();
        navigation.labels.reserve(labels.size());
        for (documents::LabelRange& label : labels)
            navigation.labels.push_back({label.page, std::move(label.prefix), label.start});
    }
    navigation.outline.reserve(m_plan.parts().size());
    m_plan.takeOutline([&navigation](std::string heading, int page) {
        navigation.outline.push_back({std::move(heading), page});
    });
    return navigation;
}

JoinedDocument::Result JoinedDocument::finish(std::string& error) {
    bool anyPage = false;
    // Files that were not printed are recorded with 0 pages, so a run in which every file failed
    // ends here as Empty.
    for (const documents::DocumentPart& part : m_plan.parts()) anyPage = anyPage || part.pages > 0;
    if (!anyPage) {
        m_dc->endJoined({});
        return Result::Empty;
    }
    if (error = m_options.pages.problemWith(m_plan.totalPages()); !error.empty())
        return Result::PastTheEnd;  // the context throws the document away
    if (m_plan.frontPages() > 0) {
        m_dc->beginFrontPages();
        // Front pages exist only when begin counted contents, so m_font was created and is valid
        // here.
        if (!documents::drawContents(*m_dc, m_font, m_plan)) {
            error = m_dc->lastError();
            return Result::Failed;
        }
    }
    platform::PdfDeviceContext::Navigation outlineAndLabels = navigation();
    m_plan = documents::DocumentPlan();  // all it says is in the navigation now
    // A negative result from endJoined means the document was not written; its reason comes from
    // the context.
    if (m_dc->endJoined(std::move(outlineAndLabels)) < 0) {
        error = m_dc->lastError();
        return Result::Failed;
    }
    return Result::Written;
}
