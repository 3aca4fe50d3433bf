/*
 * Records each call as an entry in `calls` (its name, text, position, rectangle and one number)
 * and answers from simple state; callsOf() and count() then pick entries out by name.
 */
#include "platform/recording_device_context.h"

namespace platform {

RecordingDeviceContext::RecordingDeviceContext() = default;

DeviceContext::FontId RecordingDeviceContext::createFont(const LogFont& font) {
    fonts.push_back(font);
    calls.push_back({"createFont", font.faceName, 0, 0, {}, font.height});
    // A font's id is its 1-based place in `fonts`: the first font made is 1, the third 3.
    return FontId(fonts.size());
}

DeviceContext::FontId RecordingDeviceContext::selectFont(FontId font) {
    FontId previous = m_selected;
    m_selected = font;
    calls.push_back({"selectFont", {}, 0, 0, {}, font});
    // Returns the font selected before, which is empty until the first selectFont.
    return previous;
}

int RecordingDeviceContext::startDoc(std::string_view title) {
    calls.push_back({"startDoc", std::string(title), 0, 0, {}, startDocResult});
    // Pages count from zero again for each document, so startPage numbers them 1, 2, and so on.
    m_pages = 0;
    return startDocResult;
}

int RecordingDeviceContext::startPage() {
    ++m_pages;
    calls.push_back({"startPage", {}, 0, 0, {}, m_pages});
    return 1;
}

int RecordingDeviceContext::endPage() {
    // Only the page whose number equals failEndPageNumber fails: with it at 2, the endPage after
    // the second startPage gives -1 and every other gives 1.
    int result = m_pages == failEndPageNumber ? -1 : 1;
    calls.push_back({"endPage", {}, 0, 0, {}, result});
    return result;
}

int RecordingDeviceContext::endDoc() {
    calls.push_back({"endDoc", {}, 0, 0, {}, 1});
    return 1;
}

void RecordingDeviceContext::drawTextAt(int x, int y, std::string_view text) {
    calls.push_back({"drawTextAt", std::string(text), x, y, {}, 0});
}

void RecordingDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    // The recorded position is the rectangle's top-left corner.
    calls.push_back({"drawTextRight", std::string(text), rect.left, rect.top, rect, 0});
}

void RecordingDeviceContext::drawTextClipped(int x, int y, const Rect& clip,
                                             std::string_view text) {
    calls.push_back({"drawTextClipped", std::string(text), x, y, clip, 0});
}

std::vector<RecordingDeviceContext::Call> RecordingDeviceContext::callsOf(
    const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

int RecordingDeviceContext::count(const std::string& op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op;
    return n;
}

}  // namespace platform
