/*
 * Gives each highlight style a face and colour, and draws a row as a sequence of stretches.
 * drawRow walks the style runs in order, drawing any gap between them plain. It places each
 * stretch at the cells already drawn times the character width. Bold and italic faces are made
 * once on demand and reused; after each row the regular font and black text are selected again.
 */
#include "listing/style_painter.h"

#include "platform/text/display_width.h"

namespace {

using highlight::Style;

// Cells the UTF-8 `text` takes on a row.
int cellsOf(std::string_view text) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++cells;
            ++i;
            continue;
        }
        // The length is taken from the lead byte; a stray continuation byte counts as a one-byte
        // character. For example, C3 A9 gives length 2 and c = 0x03 << 6 | 0x29 = 0xE9.
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
        // A sequence cut short by the end of `text` is decoded from the bytes present, and `i`
        // then moves past the end, ending the loop.
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        cells += displayWidth(c);
        i += std::size_t(length);
    }
    return cells;
}

}  // namespace

StyleLook styleLook(Style style, bool mono) {
    constexpr std::uint32_t grey = 0x555555;
    // On a monochrome device the styles not listed here, such as Type, Function, Number and
    // Constant, print plain.
    if (mono) {
        switch (style) {
            case Style::Keyword:
            case Style::Added:
                return {true, false, 0};
            case Style::Comment:
            case Style::Removed:
                return {false, true, grey};
            case Style::String:
                return {false, false, grey};
            case Style::Preprocessor:
                return {false, true, 0};
            case Style::Hunk:
                return {true, true, 0};
            default:
                return {};
        }
    }
    switch (style) {
        case Style::Keyword:
            return {true, false, 0x1F3A93};
        case Style::Type:
            return {false, false, 0x005F5F};
        case Style::Function:
            return {false, false, 0x5C4300};
        case Style::String:
            return {false, false, 0x1B6E20};
        case Style::Number:
        case Style::Constant:
            return {false, false, 0x9C2A00};
        case Style::Comment:
            return {false, true, 0x5F5F5F};
        case Style::Preprocessor:
            return {false, false, 0x7A1F7A};
        case Style::Added:
            return {false, false, 0x1B6E20};
        case Style::Removed:
            return {false, false, 0xB00020};
        case Style::Hunk:
            return {true, false, 0x1F3A93};
        default:
            return {};
    }
}

StylePainter::StylePainter(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
                           const platform::FontRequest& listingFont, int charWidth, bool mono)
    : m_dc(dc), m_faces{font, 0, 0, 0}, m_font(listingFont), m_charWidth(charWidth), m_mono(mono) {}

platform::DeviceContext::FontId StylePainter::face(bool bold, bool italic) {
    // Bold adds 1 and italic adds 2, so bold italic is slot 3; slot 0 holds the font given to the
    // constructor.
    platform::DeviceContext::FontId& id = m_faces[(bold ? 1 : 0) + (italic ? 2 : 0)];
    // An id of 0 marks a face not yet made; it is created from the listing font on first request
    // and cached in its slot.
    if (id == 0) {
        platform::FontRequest f = m_font;
        if (bold) f.weight = platform::kWeightBold;
        if (italic) f.italic = 1;
        id = m_dc.createFont(f);
    }
    return id;
}

void StylePainter::drawStretch(int x, int y, const platform::Rect& clip, std::string_view text,
                               StyleLook look) {
    // The device is left untouched for these, but the caller still advances its cell count past
    // the stretch.
    if (text.empty() || x >= clip.right) return;
    m_dc.selectFont(face(look.bold, look.italic));
    m_dc.setTextColor(look.color);
    m_dc.drawTextClipped(x, y, clip, text);
}

void StylePainter::drawRow(int x, int y, const platform::Rect& clip, std::string_view text,
                           std::size_t prefix, std::span<const StyleRun> runs) {
    std::size_t at = 0;  // bytes of `text` drawn
    int cells = 0;       // and their cells
    // Draws bytes [at, end) at the cell reached so far, then counts their cells so the next
    // stretch starts after them.
    auto draw = [&](std::size_t end, StyleLook look) {
        const std::string_view stretch = text.substr(at, end - at);
        drawStretch(x + cells * m_charWidth, y, clip, stretch, look);
        cells += cellsOf(stretch);
        at = end;
    };
    for (const StyleRun& r : runs) {
        // Run offsets count from after the prefix and are clamped to the text. For example, with a
        // prefix of 6, start 4 and length 3 cover bytes 10 to 13.
        const std::size_t start = std::min(text.size(), prefix + r.start);
        const std::size_t end = std::min(text.size(), start + r.length);
        if (start > at) draw(start, {});
        // When a run starts before `at`, only its part past `at` is drawn; a run lying wholly
        // behind `at` draws nothing.
        if (end > at) draw(end, styleLook(r.style, m_mono));
    }
    if (at < text.size()) draw(text.size(), {});
    // Restoring the regular face and black keeps the row's text drawn as an unstyled listing draws
    // it.
    m_dc.selectFont(m_faces[0]);
    m_dc.setTextColor(0);
}
