#pragma once

// The qpdf API without its deprecated pointer holder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>
#include <utility>
#include <vector>

/// What makes a PDF navigable, read back with libqpdf: its pages, bookmarks, page labels and
/// links, and the forms each page draws.
struct PdfNavigation {
    int pages = 0;
    std::vector<std::pair<std::string, int>> bookmarks;  ///< title and 0-based page opened
    std::vector<std::string> labels;                     ///< each page's label ("" for none)
    std::vector<std::vector<int>> links;                 ///< by page: the pages linked to
    std::vector<int> forms;                              ///< by page: the forms it draws
    std::string title;
    std::string creator;
};

/// The 0-based index of `page` among `pages`, or -1.
inline int pageIndexOf(const std::vector<QPDFPageObjectHelper>& pages, QPDFObjectHandle page) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].getObjectHandle().getObjGen() == page.getObjGen()) return int(i);
    return -1;
}

/// Reads the navigation of the PDF at `path`; throws (a qpdf exception) when it cannot.
inline PdfNavigation readPdfNavigation(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    PdfNavigation facts;
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    facts.pages = int(pages.size());
    QPDFOutlineDocumentHelper outlines(pdf);
    for (QPDFOutlineObjectHelper& item : outlines.getTopLevelOutlines())
        facts.bookmarks.emplace_back(item.getTitle(), pageIndexOf(pages, item.getDestPage()));
    QPDFPageLabelDocumentHelper labels(pdf);
    for (int i = 0; i < facts.pages; ++i) {
        std::string label;
        if (labels.hasPageLabels()) {
            QPDFObjectHandle entry = labels.getLabelForPage(i);
            if (entry.isDictionary()) {
                if (entry.hasKey("/P")) label = entry.getKey("/P").getUTF8Value();
                const long long start = entry.hasKey("/St") ? entry.getKey("/St").getIntValue() : 1;
                if (entry.hasKey("/S")) label += std::to_string(start);
            }
        }
        facts.labels.push_back(label);
        std::vector<int> targets;
        for (QPDFAnnotationObjectHelper& link :
             const_cast<QPDFPageObjectHelper&>(pages[size_t(i)]).getAnnotations("/Link")) {
            QPDFObjectHandle dest = link.getObjectHandle().getKey("/Dest");
            targets.push_back(dest.isArray() ? pageIndexOf(pages, dest.getArrayItem(0)) : -1);
        }
        facts.links.push_back(targets);
        facts.forms.push_back(
            int(const_cast<QPDFPageObjectHelper&>(pages[size_t(i)]).getFormXObjects().size()));
    }
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        if (info.hasKey("/Title")) facts.title = info.getKey("/Title").getUTF8Value();
        if (info.hasKey("/Creator")) facts.creator = info.getKey("/Creator").getUTF8Value();
    }
    return facts;
}
