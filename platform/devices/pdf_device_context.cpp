/*
 * Lays text out on PDF pages through a PdfWriter and hands each finished file to the PrintSink:
 * one file per document or, joined, one file for all. The constructor sizes the page and makes the
 * device font, then moves that font to slot 0 of m_fonts, the slot m_selected starts on. startDoc
 * must come before startPage, and drawing takes effect only between startPage and endPage. endDoc
 * finishes the file or, when joined, leaves the document in it until endJoined. Fonts live as long
 * as the context, but their document and character numbers belong to one file: openWriter resets
 * them and the lookups fill them again on first use.
 */
#include "platform/devices/pdf_device_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/devices/device_font.h"
#include "platform/devices/font_program.h"
#include "platform/text/cluster_cells.h"
#include "platform/text/display_width.h"

namespace platform {

namespace {

// Points per millimetre, 72 / 25.4, about 2.835: a 210 mm wide sheet is 595.3 points.
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerMm = 72.0 / kMmPerInch;

// The characters of UTF-8 `text`; each byte that starts no valid sequence (a stray
// continuation byte, an overlong or cut-short sequence, a surrogate) reads as U+FFFD, and
// reading goes on with the byte after it.
std::u32string charactersOf(std::string_view text) {
    std::u32string out;
    // Each byte gives at most one character, so the byte count bounds the output.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) {
            out += char32_t(b);
            continue;
        }
        int needed;
        char32_t least, c;
        // Bytes 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start an
        // overlong two-byte form, so each becomes one U+FFFD.
        if (b <= 0xC1) {
            out += U'\uFFFD';
            continue;
        } else if (b < 0xE0) {
            // Example: C3 A9 gives c = 0x03, then (0x03 << 6) | 0x29 = 0xE9. `least` is the
            // smallest code point the length may encode, so overlong forms are rejected.
            needed = 2, least = 0x80, c = b & 0x1F;
        } else if (b < 0xF0) {
            needed = 3, least = 0x800, c = b & 0x0F;
        } else if (b < 0xF5) {
            needed = 4, least = 0x10000, c = b & 0x07;
        } else {
            // Lead bytes 0xF5 to 0xFF would encode values above U+10FFFF.
            out += U'\uFFFD';
            continue;
        }
        // When too few bytes are left for the sequence, only the lead byte is replaced, and
        // reading goes on from the next byte.
        if (end - p < needed - 1) {
            out += U'\uFFFD';
            continue;
        }
        bool valid = true;
        for (int i = 0; i < needed - 1 && valid; ++i) {
            valid = continuation(p[i]);
            c = (c << 6) | (p[i] & 0x3F);
        }
        // On any failure p has not moved past the lead byte, so each following byte is read again
        // as a lead of its own: E0 80 80 gives c = 0 < 0x800 and then two more U+FFFD, three in
        // all.
        if (!valid || c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out += U'\uFFFD';
            continue;
        }
        out += c;
        p += needed - 1;
    }
    return out;
}

// True for empty text and for text made only of 0x20 to 0x7E; controls such as tab or DEL send the
// text down the slower per-character paths.
bool isPlainAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

}  // namespace

PdfDeviceContext::PdfDeviceContext(std::unique_ptr<PrintSink> sink, const DeviceMode& mode,
                                   Documents documents)
    : m_sink(std::move(sink)),
      m_mode(mode),
      m_joined(documents == Documents::Joined),
      m_pagesPerSheet(mode.pagesPerSheet) {
    double w, h;
    // A mode without a paper size gets kPaperA4; the conversions below treat w and h as
    // millimetres.
    paperDimensions((mode.fields & kHasPaperSize) ? mode.paperSize : kPaperA4, w, h);
    if ((mode.fields & kHasOrientation) && mode.orientation == kOrientLandscape) std::swap(w, h);
    m_pageWidthPt = w * kPointsPerMm;
    m_pageHeightPt = h * kPointsPerMm;
    // Printable width in device units: with w = 210, (210 - 25.4) / 25.4 * 600 = 4360.6, floored
    // to 4360.
    m_width = int(std::floor((w - 2 * kMarginMm) / kMmPerInch * kResolution));
    m_height = int(std::floor((h - 2 * kMarginMm) / kMmPerInch * kResolution));
    FontRequest system;
    // Ten points at 600 dots per inch: -6000 / 72 truncates to -83 in integer arithmetic.
    system.height = -10 * kResolution / 72;
    system.setFaceName("Liberation Mono");
    createFont(system);
    // m_fonts is empty before this, so createFont appended the device font; it ends at index 0,
    // where m_selected points from the start.
    m_fonts.insert(m_fonts.begin(), std::move(m_fonts.back()));
    m_fonts.pop_back();
    // Holds the character numbers of the run being drawn; drawLine and drawCells double it when it
    // is full.
    m_characters.resize(512);
}

PdfDeviceContext::~PdfDeviceContext() {
    abandon();
}

DeviceContext::FontId PdfDeviceContext::createFont(const FontRequest& lf) {
    // A font asked for again is the same font, embedded once.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].request == lf) return FontId(i);
    // A request equal to an earlier one has already returned that font's index, so each distinct
    // request reaches this lookup once.
    EmbeddableFace face = deviceFace(lf, kResolution);
    Font f;
    f.request = lf;
    f.program = std::move(face.font);
    f.problem = std::move(face.problem);
    f.face = face.face;
    f.syntheticBold = face.syntheticBold;
    f.syntheticSlant = face.syntheticSlant;
    f.size = f.face.pixelSize();
    // With no valid face the tables stay zero, so every advance is 0 and monoAdvance below ends as
    // 0.
    if (f.face.isValid()) {
        for (int c = 0x20; c < 0x7F; ++c) {
            f.glyph[c] = std::uint16_t(f.face.glyphIndex(char32_t(c)));
            f.advance[c] = f.face.advance(f.glyph[c]);
            // Example: an advance of 50 device units at size 83 gives 50 * 1000 / 83 = 602.4,
            // rounded to 602 thousandths.
            f.width[c] = f.size > 0 ? int(std::lround(f.advance[c] * 1000 / f.size)) : 0;
        }
    }
    // The space's advance stands for the whole font unless any printable character differs; a
    // nonzero monoAdvance is what sends clipped non-ASCII lines to drawCells.
    f.monoAdvance = f.advance[0x20];
    for (int c = 0x21; c < 0x7F; ++c)
        if (f.advance[c] != f.monoAdvance) f.monoAdvance = 0;
    f.ascent = f.face.ascent();
    f.metrics = deviceFontMetrics(f.face);
    m_fonts.push_back(std::move(f));
    return FontId(m_fonts.size() - 1);
}

DeviceContext::FontId PdfDeviceContext::selectFont(FontId font) {
    FontId previous = m_selected;
    // An id out of range leaves the selection unchanged; the previous id is returned either way.
    if (font >= 0 && size_t(font) < m_fonts.size()) m_selected = font;
    return previous;
}

PdfDeviceContext::Font& PdfDeviceContext::current() {
    return m_fonts[size_t(m_selected)];
}

TextMetrics PdfDeviceContext::textMetrics() const {
    return m_fonts[size_t(m_selected)].metrics;
}

int PdfDeviceContext::startDoc(std::string_view title) {
    // When joined with a file open, only a document left unended is dropped and the file goes on;
    // otherwise an unfinished file is discarded.
    if (m_joined && m_writer)
        abandonPart();
    else
        abandon();
    m_error.clear();
    m_destination.clear();
    m_title = std::string(title);
    m_pages = 0;
    m_fontFailed = false;
    m_missing = 0;
    // The writer opens once per file: for every document when separate, and only for the first one
    // when joined.
    if (!m_writer && !openWriter()) return -1;
    m_partOpen = m_joined;
    // Records where this document starts, in file pages and in reader numbers, so abandonPart can
    // drop it and give its numbers back.
    m_partFirstPage = m_writer->pages();
    m_partFirstNumber = m_nextNumber;
    return 1;
}

bool PdfDeviceContext::openWriter() {
    if (!m_sink->open(m_title, m_tempPath, m_error)) return false;
    m_shownName = m_sink->shownName(m_title, m_tempPath);
    m_writer = std::make_unique<PdfWriter>(m_tempPath, m_shownName);
    m_writer->setPagesPerSheet(m_pagesPerSheet);
    // A writer that fails to begin has its temporary file discarded, with m_error as begin left
    // it.
    if (!m_writer->begin(m_error)) {
        m_writer.reset();
        m_sink->discard(m_tempPath);
        return false;
    }
    // Document numbers belong to one file, so every font and fallback face is added again on its
    // first use in the new file.
    for (Font& f : m_fonts) f.documentFont = -1;
    m_fallbackDocs.clear();
    m_firstJoinedTitle.clear();
    m_joinedDocuments = 0;
    return true;
}

int PdfDeviceContext::startPage() {
    if (!m_writer || m_pageOpen) return -1;
    m_pageOpen = true;
    // m_keep is asked with the reader's number. A skipped page still takes its number but opens no
    // page in the writer, and drawing calls draw nothing while it is open.
    m_pageSkipped = m_joined && m_keep && !m_keep(m_nextNumber);
    ++m_nextNumber;
    if (m_pageSkipped) return 1;
    const double margin = kMarginMm * kPointsPerMm;
    m_writer->beginPage(m_pageWidthPt, m_pageHeightPt, kResolution, margin, margin);
    return 1;
}

int PdfDeviceContext::endPage() {
    if (!m_writer || !m_pageOpen) return -1;
    m_pageOpen = false;
    // Once text has been drawn in a face with no program, every page end of the document fails
    // until the next startDoc. Skipped pages still count in m_pages.
    if (m_fontFailed || (!m_pageSkipped && !m_writer->endPage(m_error))) return -1;
    ++m_pages;
    return 1;
}

void PdfDeviceContext::numberPages(int next, std::function<bool(int)> keep) {
    m_nextNumber = next;
    m_keep = std::move(keep);
}

void PdfDeviceContext::beginFrontPages() {
    if (!m_writer) return;
    // Front pages are those from the file's current page count onward; endJoined moves them ahead
    // of the rest.
    m_frontFrom = m_writer->pages();
    m_nextNumber = 1;
}

void PdfDeviceContext::linkTo(const Rect& area, int page) {
    if (!m_pageOpen || m_pageSkipped) return;
    m_writer->addLink(
        {double(area.left), double(area.top), double(area.right), double(area.bottom)}, page);
}

int PdfDeviceContext::endDoc() {
    // When joined, a document must have been started and not yet ended.
    if (!m_writer || (m_joined && !m_partOpen)) return -1;
    // An open page is ended first; if that fails, the whole document is dropped, only from the
    // file when joined.
    if (m_pageOpen && endPage() < 0) {
        if (m_joined)
            abandonPart();
        else
            abandon();
        return -1;
    }
    if (m_joined) {
        // The document stays in the file, which endJoined() hands on.
        m_partOpen = false;
        // A document with no pages counted neither names the file nor sets the destination.
        if (m_pages > 0) {
            if (m_joinedDocuments++ == 0) m_firstJoinedTitle = m_title;
            m_destination = m_shownName;
        }
        return 1;
    }
    // The page count is taken before finish. An empty document is still finished; its file is then
    // discarded and the call still succeeds.
    const bool empty = m_writer->pages() == 0;
    const bool written = m_writer->finish(m_title, m_error);
    m_writer.reset();
    if (!written || empty) {  // an empty document prints nothing
        m_sink->discard(m_tempPath);
        return written ? 1 : -1;
    }
    return m_sink->deliver(m_tempPath, m_title, m_pages, m_destination, m_error) ? 1 : -1;
}

int PdfDeviceContext::endJoined(Navigation navigation) {
    if (!m_writer) return 0;
    // A document still open is left out before the pages are counted.
    abandonPart();
    const int pages = m_writer->pages();
    if (pages == 0) {
        abandon();
        return 0;
    }
    // Pages drawn since beginFrontPages, which came last, are moved ahead of the rest.
    if (m_frontFrom >= 0) m_writer->movePagesToFront(m_frontFrom);
    m_writer->addOutlineItems(std::move(navigation.outline));
    m_writer->addLabelRanges(std::move(navigation.labels));
    const std::string title = joinedTitle();
    const bool written = m_writer->finish(title, m_error);
    m_writer.reset();
    if (!written) {
        m_sink->discard(m_tempPath);
        return -1;
    }
    // Success returns the file's page count, not 1.
    return m_sink->deliver(m_tempPath, title, pages, m_destination, m_error) ? pages : -1;
}

std::string PdfDeviceContext::joinedTitle() const {
    // Three documents, the first titled "a", give "a and 2 more listings"; with none counted, the
    // title last given to startDoc is used.
    if (m_joinedDocuments == 0) return m_title;
    if (m_joinedDocuments == 1) return m_firstJoinedTitle;
    const int more = m_joinedDocuments - 1;
    return m_firstJoinedTitle + " and " + std::to_string(more) +
           (more == 1 ? " more listing" : " more listings");
}

void PdfDeviceContext::abandon() {
    // The temporary file is discarded; m_pages and m_error are left for the caller to read.
    if (!m_writer) return;
    m_writer.reset();
    m_pageOpen = false;
    m_partOpen = false;
    m_sink->discard(m_tempPath);
}

void PdfDeviceContext::abandonPart() {
    if (!m_writer || !m_partOpen) return;
    // The writer's open page is ended so that it falls among the pages dropped next; a skipped
    // page was never begun in the writer.
    if (m_pageOpen) {
        std::string ignored;  // the page is left out whether or not it could be written
        if (!m_pageSkipped) m_writer->endPage(ignored);
        m_pageOpen = false;
    }
    m_writer->dropPagesFrom(m_partFirstPage);
    // The page numbers this document took are handed back to the next one.
    m_nextNumber = m_partFirstNumber;
    m_partOpen = false;
    m_pages = 0;
}

int PdfDeviceContext::documentFont(Font& f) {
    // Only drawLine calls this, and only after checking that f.program is not null.
    if (f.documentFont >= 0) return f.documentFont;
    // Character numbers from an earlier file are dropped along with its font number.
    f.otherNumbers.clear();
    f.cellNumbers.clear();
    // A synthetic bold or slant is drawn from the face it is made from: the face goes in once.
    for (const Font& g : m_fonts)
        if (g.documentFont >= 0 &&
            (f.syntheticBold || f.syntheticSlant || g.syntheticBold || g.syntheticSlant) &&
            g.size == f.size && g.program && g.program->program == f.program->program) {
            // A match shares its document font: stroke and slant are applied through setSynthesis
            // when drawing, so both print from one embedded program.
            f.documentFont = g.documentFont;
            return f.documentFont;
        }
    f.documentFont = m_writer->addFont(f.program);
    // Printable ASCII glyphs and widths are declared once here, so asciiCharacter needs no
    // declaration per character.
    m_writer->setAsciiGlyphs(f.documentFont, f.glyph, f.width);
    return f.documentFont;
}

int PdfDeviceContext::characterNumber(Font& f, int font, char32_t c, bool cells, double advance) {
    // Printable ASCII uses the numbers fixed by setAsciiGlyphs, whatever `cells` says.
    if (c >= 0x20 && c < 0x7F) return m_writer->asciiCharacter(font, c);
    if (cells) {
        const std::uint16_t glyph = otherGlyph(f, c, true).glyph;
        const int width = f.size > 0 ? int(std::lround(advance * 1000 / f.size)) : 0;
        // In a listing line one character may stand on different widths, so it is declared once
        // per width: U+4E2D at width 1205 keys as 0x4E2D << 32 | 1205.
        const std::uint64_t key = std::uint64_t(c) << 32 | std::uint32_t(width);
        auto found = f.cellNumbers.find(key);
        if (found != f.cellNumbers.end()) return found->second;
        const int number = m_writer->addCharacter(font, c, glyph, width);
        f.cellNumbers.emplace(key, number);
        return number;
    }
    // Outside listing lines a character has one number, whose width is its own glyph's advance.
    auto found = f.otherNumbers.find(c);
    if (found != f.otherNumbers.end()) return found->second;
    const Placement& place = otherGlyph(f, c, false);
    const int width = f.size > 0 ? int(std::lround(place.advance * 1000 / f.size)) : 0;
    const int number = m_writer->addCharacter(font, c, place.glyph, width);
    f.otherNumbers.emplace(c, number);
    return number;
}

std::pair<int, int> PdfDeviceContext::placeCharacter(Font& f, int font, char32_t c,
                                                     const Placement& place, double advance) {
    // A negative fallback means the selected face has the glyph, which is then declared in that
    // face at the cell width.
    if (place.fallback < 0) return {font, characterNumber(f, font, c, true, advance)};
    if (m_fallbackDocs.size() <= size_t(place.fallback)) m_fallbackDocs.resize(place.fallback + 1);
    FallbackInDocument& b = m_fallbackDocs[size_t(place.fallback)];
    // Each fallback face is added to the file on its first use and kept in m_fallbackDocs by its
    // index; openWriter clears this list for each new file.
    if (b.documentFont < 0)
        b.documentFont = m_writer->addFont(m_faces.face(place.fallback).program);
    // The width is in thousandths of the selected font's em, the size the fallback text is drawn
    // at.
    const int width = f.size > 0 ? int(std::lround(advance * 1000 / f.size)) : 0;
    const std::uint64_t key = std::uint64_t(c) << 32 | std::uint32_t(width);
    auto found = b.numbers.find(key);
    if (found != b.numbers.end()) return {b.documentFont, found->second};
    const int number = m_writer->addCharacter(b.documentFont, c, place.glyph, width);
    b.numbers.emplace(key, number);
    return {b.documentFont, number};
}

const PdfDeviceContext::Placement& PdfDeviceContext::otherGlyph(Font& f, char32_t c, bool cells) {
    // Placements are cached per font and per mode because m_faces.place takes `cells`. References
    // to unordered_map elements stay valid as the map grows, so the returned reference survives
    // later insertions.
    auto& known = cells ? f.cellOthers : f.others;
    auto found = known.find(c);
    if (found != known.end()) return found->second;
    return known.emplace(c, m_faces.place(f.face, f.size, f.monoAdvance, c, cells)).first->second;
}

double PdfDeviceContext::textWidth(std::string_view text) {
    Font& f = current();
    double width = 0;
    if (isPlainAscii(text)) {
        // This path needs no decoding, since each byte is one printable character.
        for (char c : text) width += f.advance[static_cast<unsigned char>(c)];
        return width;
    }
    for (char32_t c : charactersOf(text))
        width += c >= 0x20 && c < 0x7F ? f.advance[c] : otherGlyph(f, c, false).advance;
    return width;
}

void PdfDeviceContext::drawLine(double x, double y, std::string_view text, const Rect* clip) {
    // Nothing is drawn on a page that will not be written.
    if (!m_pageOpen || m_pageSkipped || text.empty()) return;
    Font& f = current();
    if (!f.program) {
        // Nothing is drawn; the message names the document and the face, and m_fontFailed makes
        // endPage fail.
        m_error = m_shownName + ": " + f.problem;
        m_fontFailed = true;
        return;
    }
    const int font = documentFont(f);
    m_writer->setTextColor(m_textColor);
    // The bold stroke scales with the em size; a zero turns stroke or slant off for this text.
    m_writer->setSynthesis(f.syntheticBold ? f.size * kSyntheticBoldStroke : 0,
                           f.syntheticSlant ? kSyntheticSlant : 0);
    // Without a clip the right edge is effectively unreachable.
    const double right = clip ? clip->right : 1e12;
    // y is the top of the line; the writer takes the baseline, one ascent below it.
    const double baseline = y + f.ascent;
    PdfWriter::Box box;
    if (clip)
        box = {double(clip->left), double(clip->top), double(clip->right), double(clip->bottom)};
    if (isPlainAscii(text)) {
        size_t n = text.size();
        if (f.monoAdvance > 0) {
            // Characters that start left of the clip edge are kept: right - x = 260 with cells of
            // 50 keeps ceil(5.2) = 6, and the box cuts the sixth at the edge.
            if (clip)
                n = right <= x ? 0 : std::min(n, size_t(std::ceil((right - x) / f.monoAdvance)));
        } else {
            // Proportional text keeps each character whose pen position is still left of the edge.
            double pen = x;
            for (n = 0; n < text.size() && pen < right; ++n)
                pen += f.advance[static_cast<unsigned char>(text[n])];
        }
        if (n > 0)
            m_writer->text(font, f.size, x, baseline, text.substr(0, n), clip ? &box : nullptr);
        // Recorded offsets are measured from x, with -1 for the selected face, plus the glyph
        // index drawn.
        if (m_recordLines && clip) {
            m_lastLine.clear();
            double pen = 0;
            for (size_t i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                m_lastLine.push_back({pen, -1, f.glyph[c]});
                pen += f.advance[c];
            }
        }
        return;
    }
    // A listing line in a fixed-pitch font is laid out on cells; other text is drawn in runs
    // below.
    if (clip && f.monoAdvance > 0) {
        drawCells(f, font, x, baseline, text, box);
        return;
    }
    // Runs of characters drawn from one face, each starting where the last one ended.
    const bool cells = clip != nullptr;
    size_t n = 0;
    double pen = x;
    double runX = x;
    // A run ends where a character comes from another document font, a fallback face, and the next
    // run starts at the pen.
    int runFont = font;
    auto drawRun = [&] {
        if (n > 0)
            m_writer->text(runFont, f.size, runX, baseline, m_characters.data(), n,
                           clip ? &box : nullptr);
        n = 0;
    };
    for (char32_t c : charactersOf(text)) {
        // The first character that starts at or past the right edge ends the line.
        if (pen >= right) break;
        std::pair<int, int> placed;
        double advance;
        if (c >= 0x20 && c < 0x7F) {
            placed = {font, characterNumber(f, font, c, cells)};
            advance = f.advance[c];
        } else {
            const Placement& place = otherGlyph(f, c, cells);
            advance = place.advance;
            placed = cells ? placeCharacter(f, font, c, place, advance)
                           : std::pair<int, int>{font, characterNumber(f, font, c, false)};
            // A character that no face has is counted whether or not the line is drawn on cells.
            if (place.missing) ++m_missing;
        }
        if (placed.first != runFont) {
            drawRun();
            runFont = placed.first;
            runX = pen;
        }
        // Doubling keeps the buffer as large as the longest run: 512 slots become 1024 at the
        // 513th character.
        if (n == m_characters.size()) m_characters.resize(n * 2);
        m_characters[n++] = placed.second;
        pen += advance;
    }
    drawRun();
}

void PdfDeviceContext::drawCells(Font& f, int font, double x, double baseline,
                                 std::string_view text, const PdfWriter::Box& clip) {
    // This is only reached with monoAdvance > 0, so every cell has width.
    const double cell = f.monoAdvance;
    // Runs of characters of one face, painted or not, each string starting where the text
    // drawn before it ends; a new run starts wherever that is not the cell the next
    // character stands on.
    size_t n = 0;
    double cellPen = x;  // where the next character goes on the grid
    double textPen = x;  // where the text drawn so far ends
    double runX = x;
    int runFont = font;
    bool runInvisible = false;
    auto drawRun = [&] {
        if (n > 0)
            m_writer->text(runFont, f.size, runX, baseline, m_characters.data(), n, &clip,
                           runInvisible);
        n = 0;
    };
    m_boxes.clear();
    if (m_recordLines) m_lastLine.clear();
    ClusterCells clusters;
    bool clusterMissing = false;  // no face has the first character of the cluster
    for (char32_t c : charactersOf(text)) {
        const ClusterCells::Step step = clusters.next(c);
        // Only a cluster's first character can end the line, so a cluster is never split at the
        // clip edge.
        if (step.startsCluster && cellPen >= clip.right) break;
        // The cells this character stands on times the cell width; zero for a character that takes
        // no cell of its own.
        const double advance = step.cells * cell;
        std::pair<int, int> placed;
        bool invisible = false;
        if (c >= 0x20 && c < 0x7F) {
            placed = {font, characterNumber(f, font, c, true)};
            // A cluster that starts with printable ASCII has a face.
            if (step.startsCluster) clusterMissing = false;
            if (m_recordLines) m_lastLine.push_back({cellPen - x, -1, f.glyph[c]});
        } else {
            const Placement& place = otherGlyph(f, c, true);
            placed = placeCharacter(f, font, c, place, advance);
            if (m_recordLines)
                m_lastLine.push_back(
                    {cellPen - x, place.fallback, std::uint16_t(place.missing ? 0 : place.glyph)});
            if (step.startsCluster) clusterMissing = place.missing;
            if (place.missing) {
                ++m_missing;
                // The box is inset an eighth of a cell on each side and rises three quarters of
                // the ascent from the baseline; characters with no cells leave no box.
                if (step.cells > 0)
                    m_boxes.push_back({cellPen + cell / 8, baseline - f.ascent * 3 / 4,
                                       cellPen + advance - cell / 8, baseline});
            }
            // What no face has is outlined, not drawn; nor is what joins a cluster without
            // a cell of its own though its glyph has width (the second emoji of a sequence
            // joined by ZWJ), or what never shows.
            invisible = place.glyph == 0 || place.missing || clusterMissing ||
                        (!step.startsCluster && step.cells == 0 && displayWidth(c) > 0);
        }
        // The width the PDF will advance, back in device units: 602 thousandths at size 83 is
        // 49.97.
        const double drawn = m_writer->characterWidth(placed.first, placed.second) * f.size / 1000;
        // A cluster starts on its cell; the advances the text is drawn with are rounded to
        // thousandths of an em, so a run goes on while that leaves it within an eighth of a
        // cell of the grid. What joins a cluster follows the text before it, as the face
        // places it.
        const bool offGrid = step.startsCluster && std::abs(textPen - cellPen) > cell / 8;
        // With cells of 50, a textPen of 1010 against a cellPen of 1000 is off by 10, more than
        // 6.25, so a new run starts at 1000.
        if (placed.first != runFont || invisible != runInvisible || offGrid) {
            drawRun();
            runFont = placed.first;
            runInvisible = invisible;
            // A cluster start snaps to its cell; a character joining a cluster goes on from where
            // the drawn text ends.
            runX = step.startsCluster ? cellPen : textPen;
            textPen = runX;
        }
        if (n == m_characters.size()) m_characters.resize(n * 2);
        m_characters[n++] = placed.second;
        textPen += drawn;
        cellPen += advance;
    }
    drawRun();
    // Boxes are drawn after all the text, with a line a twentieth of the em wide.
    for (const PdfWriter::Box& b : m_boxes) m_writer->box(b, f.size / 20);
}

void PdfDeviceContext::drawTextAt(int x, int y, std::string_view text) {
    drawLine(x, y, text, nullptr);
}

void PdfDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    // The text ends at rect.right and its top sits at rect.top, drawn without a clip.
    drawLine(rect.right - textWidth(text), rect.top, text, nullptr);
}

void PdfDeviceContext::drawTextClipped(int x, int y, const Rect& clip, std::string_view text) {
    // An empty or inverted clip draws nothing.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    drawLine(x, y, text, &clip);
}

}  // namespace platform
