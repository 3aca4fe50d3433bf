/*
 * Test double that wraps another DeviceContext: each overridden call is passed to it and appended
 * to `calls` in the same Call form RecordingDeviceContext uses. Calls that return a result reach
 * the inner device first, so the logged value is its answer; draw calls are logged first and then
 * passed on.
 */
#include "doubles/recording_layer.h"

namespace platform {

DeviceContext::FontId RecordingLayer::createFont(const FontRequest& font) {
    const FontId id = m_inner.createFont(font);
    // The requested height is logged, not the id the inner device returned.
    calls.push_back({DeviceOp::CreateFont, font.faceName, 0, 0, {}, font.height});
    return id;
}

DeviceContext::FontId RecordingLayer::selectFont(FontId font) {
    // Logs the font asked for and returns the inner device's previous font.
    calls.push_back({DeviceOp::SelectFont, {}, 0, 0, {}, font});
    return m_inner.selectFont(font);
}

int RecordingLayer::startDoc(std::string_view title) {
    const int result = m_inner.startDoc(title);
    calls.push_back({DeviceOp::StartDoc, std::string(title), 0, 0, {}, result});
    return result;
}

int RecordingLayer::startPage() {
    const int result = m_inner.startPage();
    // The value is the inner device's result, not the page number RecordingDeviceContext logs, so
    // StartPage entries of the two logs can differ.
    calls.push_back({DeviceOp::StartPage, {}, 0, 0, {}, result});
    return result;
}

int RecordingLayer::endPage() {
    const int result = m_inner.endPage();
    calls.push_back({DeviceOp::EndPage, {}, 0, 0, {}, result});
    return result;
}

int RecordingLayer::endDoc() {
    const int result = m_inner.endDoc();
    calls.push_back({DeviceOp::EndDoc, {}, 0, 0, {}, result});
    return result;
}

void RecordingLayer::drawTextAt(int x, int y, std::string_view text) {
    calls.push_back({DeviceOp::DrawTextAt, std::string(text), x, y, {}, 0});
    m_inner.drawTextAt(x, y, text);
}

void RecordingLayer::drawTextRight(std::string_view text, const Rect& rect) {
    calls.push_back({DeviceOp::DrawTextRight, std::string(text), rect.left, rect.top, rect, 0});
    m_inner.drawTextRight(text, rect);
}

void RecordingLayer::drawTextClipped(int x, int y, const Rect& clip, std::string_view text) {
    calls.push_back({DeviceOp::DrawTextClipped, std::string(text), x, y, clip, 0});
    m_inner.drawTextClipped(x, y, clip, text);
}

}  // namespace platform
