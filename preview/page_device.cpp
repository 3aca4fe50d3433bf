/*
 * Counts the pages the listing starts and passes text, fonts and colour to the target. Drawing
 * reaches the target only while the wanted page is open.
 */
#include "preview/page_device.h"

PageDevice::PageDevice(const PageGeometry& page, int wantedPage, platform::DeviceContext* target)
    : m_page(page), m_wanted(wantedPage), m_target(target) {}

platform::DeviceContext::FontId PageDevice::createFont(const platform::FontRequest& font) {
    // Each font is also made on the target (0 without one). The id returned is its 1-based
    // position, so the first font is 1 and 0 stays free for none.
    m_targetFonts.push_back(m_target ? m_target->createFont(font) : 0);
    return FontId(m_targetFonts.size());
}

platform::DeviceContext::FontId PageDevice::selectFont(FontId font) {
    const FontId previous = m_selected;
    // Ids outside 0..count are ignored and return the current selection; id 0 selects 0 on the
    // target.
    if (font < 0 || size_t(font) > m_targetFonts.size()) return previous;
    m_selected = font;
    if (m_target) m_target->selectFont(font == 0 ? 0 : m_targetFonts[size_t(font) - 1]);
    return previous;
}

int PageDevice::startDoc(std::string_view /*title*/) {
    m_pages = 0;
    m_drawing = false;
    m_wantedDone = false;
    return 1;
}

int PageDevice::startPage() {
    ++m_pages;
    // Only the wanted page draws, and only with a target; a wanted page of 0 never matches, since
    // pages count from 1.
    m_drawing = m_pages == m_wanted && m_target;
    if (m_drawing) m_target->startPage();
    return 1;
}

int PageDevice::endPage() {
    // The wanted page counts as done even without a target, so the pass can stop there.
    if (m_pages == m_wanted) {
        m_wantedDone = true;
        if (m_drawing) m_target->endPage();
    }
    m_drawing = false;
    return 1;
}

void PageDevice::drawTextAt(int x, int y, std::string_view text) {
    if (auto* target = drawing()) target->drawTextAt(x, y, text);
}

void PageDevice::drawTextRight(std::string_view text, const platform::Rect& rect) {
    if (auto* target = drawing()) target->drawTextRight(text, rect);
}

void PageDevice::drawTextClipped(int x, int y, const platform::Rect& clip, std::string_view text) {
    if (auto* target = drawing()) target->drawTextClipped(x, y, clip, text);
}
