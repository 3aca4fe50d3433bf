/*
 * Test double for DeviceContext: each call appends a Call to `calls` with its text, position,
 * rectangle and value, and the query helpers filter that log. It keeps a selected font and a page
 * count of its own. startDoc resets the count, startPage raises it, and endPage checks it against
 * failEndPageNumber, so a test can fail one page of a document.
 */
#include "doubles/recording_device_context.h"

#include <ostream>

namespace platform {

std::string_view deviceOpName(DeviceOp op) {
    switch (op) {
        case DeviceOp::CreateFont:
            return "createFont";
        case DeviceOp::SelectFont:
            return "selectFont";
        case DeviceOp::StartDoc:
            return "startDoc";
        case DeviceOp::StartPage:
            return "startPage";
        case DeviceOp::EndPage:
            return "endPage";
        case DeviceOp::EndDoc:
            return "endDoc";
        case DeviceOp::DrawTextAt:
            return "drawTextAt";
        case DeviceOp::DrawTextRight:
            return "drawTextRight";
        case DeviceOp::DrawTextClipped:
            return "drawTextClipped";
        case DeviceOp::LinkTo:
            return "linkTo";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown call";
}

std::ostream& operator<<(std::ostream& out, DeviceOp op) {
    return out << deviceOpName(op);
}

RecordingDeviceContext::RecordingDeviceContext() = default;

DeviceContext::FontId RecordingDeviceContext::createFont(const FontRequest& font) {
    fonts.push_back(font);
    calls.push_back({DeviceOp::CreateFont, font.faceName, 0, 0, {}, font.height});
    // Ids are the count of fonts made, so the first is 1 and none equals the 0 held before any
    // selectFont.
    return FontId(fonts.size());
}

DeviceContext::FontId RecordingDeviceContext::selectFont(FontId font) {
    FontId previous = m_selected;
    m_selected = font;
    calls.push_back({DeviceOp::SelectFont, {}, 0, 0, {}, font});
    // Returns the font selected before, so a caller can restore it.
    return previous;
}

void RecordingDeviceContext::linkTo(const Rect& area, int page) {
    calls.push_back({DeviceOp::LinkTo, {}, 0, 0, area, page});
}

int RecordingDeviceContext::startDoc(std::string_view title) {
    calls.push_back({DeviceOp::StartDoc, std::string(title), 0, 0, {}, startDocResult});
    // Resetting here makes page numbers, failEndPageNumber and lastDocumentPages count from the
    // start of each document.
    m_pages = 0;
    return startDocResult;
}

int RecordingDeviceContext::startPage() {
    ++m_pages;
    // The count is raised before recording, so the StartPage value is the 1-based page number.
    calls.push_back({DeviceOp::StartPage, {}, 0, 0, {}, m_pages});
    return 1;
}

int RecordingDeviceContext::endPage() {
    // With failEndPageNumber 2, the second page's endPage sees m_pages == 2 and returns -1.
    int result = m_pages == failEndPageNumber ? -1 : 1;
    calls.push_back({DeviceOp::EndPage, {}, 0, 0, {}, result});
    return result;
}

int RecordingDeviceContext::endDoc() {
    calls.push_back({DeviceOp::EndDoc, {}, 0, 0, {}, 1});
    return 1;
}

void RecordingDeviceContext::drawTextAt(int x, int y, std::string_view text) {
    calls.push_back({DeviceOp::DrawTextAt, std::string(text), x, y, {}, 0});
}

void RecordingDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    // The rectangle's left and top are also stored as x and y, so position checks treat every draw
    // call alike.
    calls.push_back({DeviceOp::DrawTextRight, std::string(text), rect.left, rect.top, rect, 0});
}

void RecordingDeviceContext::drawTextClipped(int x, int y, const Rect& clip,
                                             std::string_view text) {
    calls.push_back({DeviceOp::DrawTextClipped, std::string(text), x, y, clip, 0});
}

std::vector<RecordingDeviceContext::Call> RecordingDeviceContext::callsOf(DeviceOp op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

int RecordingDeviceContext::count(DeviceOp op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op;
    return n;
}

std::vector<std::string> RecordingDeviceContext::lineTexts() const {
    std::vector<std::string> out;
    for (const Call& c : callsOf(DeviceOp::DrawTextClipped)) out.push_back(c.text);
    return out;
}

std::vector<int> RecordingDeviceContext::pageOfEachLine() const {
    std::vector<int> out;
    // Pages are counted from the StartPage calls in the log; a line drawn before any startPage
    // gets 0.
    int page = 0;
    for (const Call& c : calls) {
        if (c.op == DeviceOp::StartPage) ++page;
        if (c.op == DeviceOp::DrawTextClipped) out.push_back(page);
    }
    return out;
}

}  // namespace platform
