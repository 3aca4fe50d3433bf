#include "platform/pdf/pdf_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/pdf/sheet_layout.h"
#include "platform/system/files.h"

namespace platform {

namespace {

// Compression levels of libdeflate: page contents, the bulk of a long document, are packed
// fast; the fonts and maps, written once at the end, at the usual level (higher levels take
// longer than the few bytes they save are worth on a short listing).
constexpr int kPageLevel = 1;
// Pages compressed ahead of their writing: the compressing thread goes from one to the next
// without being woken for each, which costs as much as compressing a short page, and a run of
// pages that take longer to draw than to compress, or the other way round, is taken up
// without either thread waiting. Which of the two is quicker changes from file to file (the
// pages of a short file carry the cost of opening it): pages enough for several files let the
// threads even that out, for a little memory, the text of a page being a few KiB.
constexpr std::size_t kPagesInHand = 64;
constexpr int kFontLevel = 6;

// The order in which codes are handed to characters outside printable ASCII: the upper half
// first, then the control range, printable ASCII's own codes last, so that ASCII characters
// find their own code free.
constexpr std::array<std::uint8_t, 256> kCodeOrder = [] {
    std::array<std::uint8_t, 256> order{};
    int n = 0;
    for (int c = 0x80; c < 0x100; ++c) order[size_t(n++)] = std::uint8_t(c);
    for (int c = 0; c < 0x20; ++c) order[size_t(n++)] = std::uint8_t(c);
    for (int c = 0x7F; c >= 0x20; --c) order[size_t(n++)] = std::uint8_t(c);
    return order;
}();

// A code in a PDF string: itself, or a backslash and a letter or itself for the delimiters
// and the line ends, which a string may not hold bare.
struct Escaped {
    char bytes[2];
    std::size_t length;
};

constexpr std::array<Escaped, 256> kEscaped = [] {
    std::array<Escaped, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const char c = char(code);
        if (c == '(' || c == ')' || c == '\\')
            table[size_t(code)] = {{'\\', c}, 2};
        else if (c == '\r')
            table[size_t(code)] = {{'\\', 'r'}, 2};
        else if (c == '\n')
            table[size_t(code)] = {{'\\', 'n'}, 2};
        else
            table[size_t(code)] = {{c, 0}, 1};
    }
    return table;
}();

// How much of a long list (the page tree's kids, the page labels, the cross-reference table) is
// gathered before it is written.
constexpr std::size_t kWritePiece = 64 * 1024;
// The file's buffer: a long document leaves in few large writes.
constexpr std::size_t kFileBuffer = 256 * 1024;
// How much of a long document is written before the kernel is asked to write it to disk.
constexpr std::uint64_t kWriteBackStep = 8 * 1024 * 1024;

void appendInteger(std::string& out, long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

// A number given in thousandths as PDF wants it: no exponent, no trailing zeros.
void appendThousandths(std::string& out, long long value) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    appendInteger(out, value / 1000);
    int fraction = int(value % 1000);
    if (fraction == 0) return;
    char digits[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                      char('0' + fraction % 10)};
    int n = 4;
    while (digits[n - 1] == '0') --n;
    out.append(digits, size_t(n));
}

long long thousandths(double value) {
    return (long long)(value * 1000 + (value < 0 ? -0.5 : 0.5));
}

void appendNumber(std::string& out, double value) {
    appendThousandths(out, thousandths(value));
}

// Colour `rgb` (0xRRGGBB) as the three numbers of a colour operator, each followed by a blank.
void appendColor(std::string& out, std::uint32_t rgb) {
    for (int shift = 16; shift >= 0; shift -= 8) {
        appendNumber(out, double((rgb >> shift) & 0xFF) / 255.0);
        out += ' ';
    }
}

void appendHex(std::string& out, unsigned value, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    const size_t at = out.size();
    out.resize(at + size_t(digits));
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[at + size_t(i)] = hex[value & 15];
}

// A character in UTF-16BE hex.
void appendUtf16(std::string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        appendHex(out, 0xD800 + (c >> 10), 4);
        appendHex(out, 0xDC00 + (c & 0x3FF), 4);
    } else {
        appendHex(out, unsigned(c), 4);
    }
}

// The characters of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = std::uint8_t(text[i]);
        const int length = b < 0x80         ? 1
                           : (b >> 5) == 6  ? 2
                           : (b >> 4) == 14 ? 3
                           : (b >> 3) == 30 ? 4
                                            : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = std::uint8_t(text[i + size_t(k)]);
            valid = (next >> 6) == 2;
            c = (c << 6) | (next & 0x3F);
        }
        valid = valid && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) &&
                !(length == 2 && c < 0x80) && !(length == 3 && c < 0x800) &&
                !(length == 4 && c < 0x10000);
        out += valid ? c : char32_t(0xFFFD);
        i += valid ? size_t(length) : 1;
    }
    return out;
}

// Appends a PDF text string: UTF-16BE with its byte-order mark, in hex.
void appendTextString(std::string& out, std::string_view utf8) {
    out += "<FEFF";
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        for (char c : utf8) appendHex(out, unsigned(c), 4);  // titles are mostly plain paths
    } else {
        for (char32_t c : decodeUtf8(utf8)) appendUtf16(out, c);
    }
    out += '>';
}

std::string textString(std::string_view utf8) {
    std::string out;
    appendTextString(out, utf8);
    return out;
}

// A PDF date: D:YYYYMMDDHHmmSS+HH'mm' in local time.
std::string pdfDate(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return "(D:19700101000000Z)";
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    std::string out = std::string("(D:") + stamp;
    const long offset = local.tm_gmtoff / 60;
    if (offset == 0) return out + "Z)";
    const long magnitude = offset < 0 ? -offset : offset;
    char zone[40];
    std::snprintf(zone, sizeof zone, "%c%02ld'%02ld'", offset < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return out + zone + ")";
}

// Six capital letters that tell one subset of a font from another, as a subset's name needs.
std::string subsetTag(int resource, const std::vector<std::uint16_t>& glyphs) {
    std::uint64_t hash = 1469598103934665603ull ^ std::uint64_t(resource);
    for (std::uint16_t g : glyphs) hash = (hash ^ g) * 1099511628211ull;
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26) tag += char('A' + hash % 26);
    return tag + "+";
}

const char* const kIdentitySystem =
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";

// A CMap program over one-byte codes: `body` holds its mappings.
std::string cmapProgram(std::string_view name, std::string_view systemInfo, int type,
                        std::string_view body) {
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n";
    out += systemInfo;
    out += " def\n/CMapName /";
    out += name;
    out += " def\n/CMapType ";
    appendInteger(out, type);
    out += " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    out += body;
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// Mappings of a CMap, at most 100 in a block: "<code> value" lines under `keyword`.
std::string cmapBlocks(const std::vector<std::string>& lines, std::string_view keyword) {
    std::string out;
    for (size_t start = 0; start < lines.size(); start += 100) {
        const size_t n = std::min<size_t>(100, lines.size() - start);
        appendInteger(out, (long long)n);
        out += " begin";
        out += keyword;
        out += '\n';
        for (size_t i = start; i < start + n; ++i) out += lines[i];
        out += "end";
        out += keyword;
        out += '\n';
    }
    return out;
}

}  // namespace

PdfWriter::PdfWriter(std::string path, std::string shownName)
    : m_path(std::move(path)),
      m_shownName(shownName.empty() ? m_path : std::move(shownName)),
      m_deflater(kFontLevel),
      m_pendingPages(kPagesInHand),
      m_pageDeflater(kPageLevel, kPagesInHand,
                     [this](std::string_view packed) { writePage(packed); }) {}

PdfWriter::~PdfWriter() {
    // The thread writes what it has before the file is closed under it.
    while (m_pageDeflater.busy()) m_pageDeflater.collect();
    if (m_file) std::fclose(m_file);
}

bool PdfWriter::failed(std::string& error, const std::string& what) {
    error = m_shownName + ": " + what;
    return false;
}

bool PdfWriter::begin(std::string& error) {
    m_file = std::fopen(m_path.c_str(), "wbe");
    if (!m_file) return failed(error, errorText(errno));
    // The C library sizes a buffer it makes itself by the file system's block, whatever size
    // is asked for: only a buffer of our own gives the writes this size.
    m_fileBuffer = std::make_unique_for_overwrite<char[]>(kFileBuffer);
    std::setvbuf(m_file, m_fileBuffer.get(), _IOFBF, kFileBuffer);
    struct stat status;
    m_writesBack = ::fstat(fileno(m_file), &status) == 0 && S_ISREG(status.st_mode);
    // 1.6 for the OpenType font programs.
    write("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
    m_pagesObject = newObject();
    m_resourcesObject = newObject();
    m_content.reserve(1 << 16);
    return std::ferror(m_file) == 0 || failed(error, errorText(errno));
}

int PdfWriter::newObject() {
    m_objectOffsets.push_back(0);
    return int(m_objectOffsets.size());
}

void PdfWriter::startObject(int object) {
    m_objectOffsets[size_t(object - 1)] = m_offset;
    writeObjectLine(object);
}

void PdfWriter::writeObjectLine(int object) {
    std::string line;
    appendInteger(line, object);
    line += " 0 obj\n";
    write(line);
}

void PdfWriter::startGatheredObject(std::string& gathered, int object) {
    m_objectOffsets[size_t(object - 1)] = m_offset + gathered.size();
    appendInteger(gathered, object);
    gathered += " 0 obj\n";
}

void PdfWriter::write(std::string_view text) {
    if (!m_file) return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) noteWriteError();
    m_offset += text.size();
}

void PdfWriter::noteWriteError() {
    int none = 0;  // the first error is the one to tell
    m_writeError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

void PdfWriter::writeWhenLong(std::string& gathered) {
    if (gathered.size() < kWritePiece) return;
    write(gathered);
    gathered.clear();
}

void PdfWriter::writeStream(int object, std::string_view data, std::string_view extraKeys) {
    const std::string_view packed = m_deflater.compress(data);
    startObject(object);
    std::string dict = "<< /Length ";
    appendInteger(dict, (long long)packed.size());
    dict += " /Filter /FlateDecode";
    dict += extraKeys;
    dict += " >>\nstream\n";
    write(dict);
    write(packed);
    write("\nendstream\nendobj\n");
}

int PdfWriter::addFont(std::shared_ptr<const Font> font) {
    FontState state;
    state.font = std::move(font);
    state.asciiNumber.fill(-1);
    state.asciiCode.fill(0);
    m_fonts.push_back(std::move(state));
    return int(m_fonts.size()) - 1;
}

PdfWriter::Subset& PdfWriter::newSubset(FontState& state) {
    Subset subset;
    subset.object = newObject();
    subset.resource = ++m_resources;
    subset.characterOf.fill(-1);
    state.subsets.push_back(subset);
    return state.subsets.back();
}

int PdfWriter::addCharacter(int font, char32_t character, std::uint16_t glyph, int width) {
    FontState& state = m_fonts[size_t(font)];
    if (state.subsets.empty() || state.subsets.back().used == 256) newSubset(state);
    Subset& subset = state.subsets.back();
    int code = -1;
    if (character < 0x80 && subset.characterOf[character] < 0) {
        code = int(character);
    } else {
        while (subset.characterOf[kCodeOrder[size_t(subset.nextCode)]] >= 0) ++subset.nextCode;
        code = kCodeOrder[size_t(subset.nextCode)];
    }
    const int number = int(state.characters.size());
    subset.characterOf[size_t(code)] = number;
    ++subset.used;
    // A TrueType subset gives each character its own advance, by code (see writeSubset); in
    // a CFF one a glyph has one advance, that of the first character drawn with it.
    const int drawnWidth =
        state.font->facts.cff ? subset.widthOf.emplace(glyph, width).first->second : width;
    state.characters.push_back(
        {glyph, drawnWidth, character, int(state.subsets.size()) - 1, std::uint8_t(code)});
    return number;
}

void PdfWriter::beginPage(double width, double height, double unitsPerInch, double originX,
                          double originY) {
    m_pageWidth = width;
    m_pageHeight = height;
    m_content.clear();
    m_inText = false;
    m_haveLine = false;
    m_textResource = -1;
    m_textSize = 0;
    m_leading = -1;
    m_clipOpen = false;
    m_renderMode = 0;
    m_color = 0;
    m_strokeColor = 0;
    m_lineWidth = 1;
    m_lineSlant = 0;
    const double scale = 72.0 / unitsPerInch;
    m_scale = scale;
    m_originX = originX;
    m_originY = originY;
    m_links.clear();
    m_pageDepth = (height - originY) / scale;
    appendNumber(m_content, scale);
    m_content += " 0 0 ";
    appendNumber(m_content, -scale);
    m_content += ' ';
    appendNumber(m_content, originX);
    m_content += ' ';
    appendNumber(m_content, height - originY);
    m_content += " cm\n";
}

void PdfWriter::endText() {
    if (!m_inText) return;
    m_content += "ET\n";
    m_inText = false;
    m_haveLine = false;
}

void PdfWriter::moveTo(long long x, long long baseline) {
    // A line below the last one at the same left edge moves down with T*, through the
    // operator ' that shows it; the page's y axis points down, so the text matrix turns the
    // glyphs upright again. A slanted line is set with its own matrix, whose shear leans the
    // glyphs about the baseline; moving down along a sheared line would move it sideways too.
    if (m_haveLine && x == m_lineX && baseline > m_lineY && m_lineSlant == 0 &&
        m_wantedSlant == 0) {
        if (baseline - m_lineY != m_leading) {
            m_leading = baseline - m_lineY;
            appendThousandths(m_content, m_leading);
            m_content += " TL\n";
        }
    } else {
        if (m_wantedSlant == 0) {
            m_content += "1 0 0 -1 ";
        } else {
            m_content += "1 0 ";
            appendNumber(m_content, m_wantedSlant);
            m_content += " -1 ";
        }
        m_lineSlant = m_wantedSlant;
        appendThousandths(m_content, x);
        m_content += ' ';
        appendThousandths(m_content, baseline);
        m_content += " Tm\n";
        m_haveLine = false;
    }
}

void PdfWriter::selectSubset(const Subset& subset, double size) {
    m_content += "/F";
    appendInteger(m_content, subset.resource);
    m_content += ' ';
    appendNumber(m_content, size);
    m_content += " Tf\n";
    m_textResource = subset.resource;
    m_textSize = size;
}

bool PdfWriter::startLine(double x, double baseline, const Box* clip) {
    if (!clip) {
        closeClip();
    } else if (!m_clipOpen || clip->left != m_clip.left || clip->right != m_clip.right ||
               clip->top < m_clip.top) {
        // A clip path is set outside text objects; the state q saves comes back with Q.
        closeClip();
        endText();
        m_clip = *clip;
        m_clipOpen = true;
        m_beforeClip = {m_textResource, m_textSize,    m_leading,  m_renderMode,
                        m_color,        m_strokeColor, m_lineWidth};
        m_content += "q ";
        appendNumber(m_content, clip->left);
        m_content += ' ';
        appendNumber(m_content, clip->top);
        m_content += ' ';
        appendNumber(m_content, clip->right - clip->left);
        m_content += ' ';
        appendNumber(m_content, m_pageDepth - clip->top);
        m_content += " re W n\n";
    }
    if (!m_inText) {
        m_content += "BT\n";
        m_inText = true;
        m_haveLine = false;
    }
    if (m_wantedColor != m_color) {
        appendColor(m_content, m_wantedColor);
        m_content += "rg\n";
        m_color = m_wantedColor;
    }
    const long long x1000 = thousandths(x);
    const long long y1000 = thousandths(baseline);
    moveTo(x1000, y1000);
    const bool nextLine = m_haveLine;
    m_haveLine = true;
    m_lineX = x1000;
    m_lineY = y1000;
    return nextLine;
}

void PdfWriter::closeClip() {
    if (!m_clipOpen) return;
    endText();
    m_content += "Q\n";
    m_clipOpen = false;
    m_textResource = m_beforeClip.resource;
    m_textSize = m_beforeClip.size;
    m_leading = m_beforeClip.leading;
    m_renderMode = m_beforeClip.renderMode;
    m_color = m_beforeClip.color;
    m_strokeColor = m_beforeClip.strokeColor;
    m_lineWidth = m_beforeClip.lineWidth;
}

void PdfWriter::setRendering(bool invisible) {
    const int mode = invisible ? 3 : m_wantedStroke > 0 ? 2 : 0;
    if (mode != m_renderMode) {
        appendInteger(m_content, mode);
        m_content += " Tr\n";
        m_renderMode = mode;
    }
    if (mode != 2) return;
    if (m_lineWidth != m_wantedStroke) {
        appendNumber(m_content, m_wantedStroke);
        m_content += " w\n";
        m_lineWidth = m_wantedStroke;
    }
    if (m_strokeColor != m_color) {
        appendColor(m_content, m_color);
        m_content += "RG\n";
        m_strokeColor = m_color;
    }
}

template <typename CodeAt>
void PdfWriter::showText(int font, double size, std::size_t count, bool nextLine, CodeAt codeAt) {
    // Runs of characters in one subset, each as one string of its codes; the first goes with
    // ', which moves to the line.
    const char* const ends[2] = {")Tj\n", ")'\n"};
    int subset = -1;
    char* out = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [inSubset, code] = codeAt(i);
        if (inSubset != subset) {
            if (subset >= 0) {
                m_content.resize(size_t(out - m_content.data()));
                m_content += ends[nextLine];
                nextLine = false;
            }
            subset = inSubset;
            const Subset& s = m_fonts[size_t(font)].subsets[size_t(subset)];
            if (s.resource != m_textResource || size != m_textSize) selectSubset(s, size);
            const size_t at = m_content.size();
            m_content.resize(at + 2 * (count - i) + 1);  // room for every code escaped
            out = m_content.data() + at;
            *out++ = '(';
        }
        const Escaped& escaped = kEscaped[code];
        out[0] = escaped.bytes[0];
        out[1] = escaped.bytes[1];
        out += escaped.length;
    }
    m_content.resize(size_t(out - m_content.data()));
    m_content += ends[nextLine];
}

void PdfWriter::text(int font, double size, double x, double baseline, const int* characters,
                     std::size_t count, const Box* clip, bool invisible) {
    if (count == 0) return;
    const bool nextLine = startLine(x, baseline, clip);
    setRendering(invisible);
    const FontState& state = m_fonts[size_t(font)];
    showText(font, size, count, nextLine, [&](std::size_t i) {
        const Character& c = state.characters[size_t(characters[i])];
        return std::pair<int, std::uint8_t>(c.subset, c.code);
    });
}

void PdfWriter::box(const Box& box, double lineWidth) {
    endText();
    // Boxes are black, whatever colour a synthetic bold stroked its text in.
    if (m_strokeColor != 0) {
        m_content += "0 G\n";
        m_strokeColor = 0;
    }
    appendNumber(m_content, lineWidth);
    m_lineWidth = lineWidth;
    m_content += " w ";
    appendNumber(m_content, box.left);
    m_content += ' ';
    appendNumber(m_content, box.top);
    m_content += ' ';
    appendNumber(m_content, box.right - box.left);
    m_content += ' ';
    appendNumber(m_content, box.bottom - box.top);
    m_content += " re S\n";
}

void PdfWriter::setAsciiGlyphs(int font, const std::uint16_t* glyphs, const int* widths) {
    FontState& state = m_fonts[size_t(font)];
    std::copy(glyphs, glyphs + 128, state.asciiGlyph.begin());
    std::copy(widths, widths + 128, state.asciiWidth.begin());
}

int PdfWriter::asciiCharacter(int font, char32_t c) {
    FontState& state = m_fonts[size_t(font)];
    c &= 0x7F;
    if (state.asciiNumber[c] < 0) {
        const int number = addCharacter(font, c, state.asciiGlyph[c], state.asciiWidth[c]);
        const Character& added = state.characters[size_t(number)];
        state.asciiNumber[c] = number;
        state.asciiCode[c] = added.subset << 8 | added.code;
    }
    return state.asciiNumber[c];
}

void PdfWriter::text(int font, double size, double x, double baseline, std::string_view ascii,
                     const Box* clip) {
    if (ascii.empty()) return;
    const bool nextLine = startLine(x, baseline, clip);
    setRendering(false);
    const FontState& state = m_fonts[size_t(font)];
    showText(font, size, ascii.size(), nextLine, [&](std::size_t i) {
        const unsigned c = static_cast<unsigned char>(ascii[i]) & 0x7F;
        if (state.asciiNumber[c] < 0) asciiCharacter(font, c);
        const int known = state.asciiCode[c];
        return std::pair<int, std::uint8_t>(known >> 8, std::uint8_t(known));
    });
}

bool PdfWriter::endPage(std::string& error) {
    closeClip();
    endText();
    // The pages go into the file in their order, the oldest once as many are in hand as the
    // compressing thread takes.
    if (m_pageDeflater.full()) takeWrittenPage();
    // The first page goes out at once, before the thread writes the file, so that a file that
    // cannot be written fails there; the others go out with the file's buffer, and a write
    // that failed says so at the next page's end.
    if (m_pagesStarted == 0 && std::fflush(m_file) != 0) noteWriteError();
    // A page on a sheet is a form, its content stream itself; a page of its own has a
    // content stream, and an array of links when it has any.
    PendingPage& pending = m_pendingPages[m_pagesStarted++ % m_pendingPages.size()];
    pending = m_pagesPerSheet > 1
                  ? PendingPage{0, newObject(), 0, m_pageWidth, m_pageHeight}
                  : PendingPage{newObject(), newObject(), m_links.empty() ? 0 : newObject(),
                                m_pageWidth, m_pageHeight};
    m_pages.push_back(
        {pending.page, pending.annotations, m_pageWidth, m_pageHeight,
         m_links.empty() ? nullptr : std::make_unique<std::vector<Link>>(std::move(m_links))});
    m_links.clear();
    m_pageDeflater.start(m_content);
    if (const int code = m_writeError.load(); code != 0) return failed(error, errorText(code));
    return true;
}

void PdfWriter::takeWrittenPage() {
    if (!m_pageDeflater.busy()) return;
    m_pageDeflater.collect();
    const PendingPage& written = m_pendingPages[m_pagesTaken++ % m_pendingPages.size()];
    if (written.contents) m_objectOffsets[size_t(written.contents - 1)] = written.contentsOffset;
    m_objectOffsets[size_t(written.page - 1)] = written.pageOffset;
}

void PdfWriter::writePage(std::string_view packed) {
    PendingPage& pending = m_pendingPages[m_pagesWritten++ % m_pendingPages.size()];
    if (m_pagesPerSheet > 1) {
        pending.pageOffset = m_offset;
        writeObjectLine(pending.page);
        std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 ";
        appendNumber(form, pending.width);
        form += ' ';
        appendNumber(form, pending.height);
        form += "] /Resources ";
        appendInteger(form, m_resourcesObject);
        form += " 0 R /Length ";
        appendInteger(form, (long long)packed.size());
        form += " /Filter /FlateDecode >>\nstream\n";
        write(form);
        write(packed);
        write("\nendstream\nendobj\n");
        startWriteBack();
        return;
    }
    pending.contentsOffset = m_offset;
    writeObjectLine(pending.contents);
    std::string dict = "<< /Length ";
    appendInteger(dict, (long long)packed.size());
    dict += " /Filter /FlateDecode >>\nstream\n";
    write(dict);
    write(packed);
    write("\nendstream\nendobj\n");

    pending.pageOffset = m_offset;
    writeObjectLine(pending.page);
    dict = "<< /Type /Page /Parent ";
    appendInteger(dict, m_pagesObject);
    dict += " 0 R /Resources ";
    appendInteger(dict, m_resourcesObject);
    dict += " 0 R /MediaBox [0 0 ";
    appendNumber(dict, pending.width);
    dict += ' ';
    appendNumber(dict, pending.height);
    dict += "] /Contents ";
    appendInteger(dict, pending.contents);
    dict += " 0 R";
    if (pending.annotations) {
        dict += " /Annots ";
        appendInteger(dict, pending.annotations);
        dict += " 0 R";
    }
    dict += " >>\nendobj\n";
    write(dict);
    startWriteBack();
}

void PdfWriter::startWriteBack() {
    // What the file's buffer may still hold has not reached the kernel yet.
    if (!m_writesBack || m_offset < m_writtenBack + kWriteBackStep + kFileBuffer) return;
    const std::uint64_t upTo = m_offset - kFileBuffer;
    // Advice only: a file system that cannot start early leaves it all to the final sync.
    (void)::sync_file_range(fileno(m_file), off64_t(m_writtenBack), off64_t(upTo - m_writtenBack),
                            SYNC_FILE_RANGE_WRITE);
    m_writtenBack = upTo;
}

void PdfWriter::addLink(const Box& area, int target) {
    // Drawing units to the page's points, whose y axis points up.
    const double top = m_pageHeight - m_originY;
    m_links.push_back({m_originX + area.left * m_scale, top - area.bottom * m_scale,
                       m_originX + area.right * m_scale, top - area.top * m_scale, target});
}

void PdfWriter::movePagesToFront(int first) {
    if (first <= 0 || first >= pages()) return;
    std::rotate(m_pages.begin(), m_pages.begin() + first, m_pages.end());
}

void PdfWriter::placement(int page, double& x, double& y, double& scale) const {
    x = y = 0;
    scale = 1;
    if (m_pagesPerSheet <= 1) return;
    const Page& p = m_pages[size_t(page)];
    const SheetLayout sheet = sheetLayout(m_pagesPerSheet, p.width, p.height);
    sheet.origin(page % m_pagesPerSheet, p.width, p.height, x, y);
    scale = sheet.scale;
}

void PdfWriter::appendDestination(std::string& out, int page,
                                  const std::vector<int>& placed) const {
    double x, y, scale;
    placement(page, x, y, scale);
    out += '[';
    appendInteger(out, placed[size_t(page)]);
    out += " 0 R /XYZ ";
    appendNumber(out, x);
    out += ' ';
    appendNumber(out, y + m_pages[size_t(page)].height * scale);
    out += " null]";
}

void PdfWriter::writeSheets(std::string& kids, std::vector<int>& placed) {
    const size_t perSheet = size_t(m_pagesPerSheet);
    // Every sheet's object first, so that links can go to any of them.
    std::vector<int> sheets;
    for (size_t first = 0; first < m_pages.size(); first += perSheet) {
        sheets.push_back(newObject());
        bool links = false;
        for (size_t i = first; i < std::min(m_pages.size(), first + perSheet); ++i)
            links = links || m_pages[i].links;
        const int annotations = links ? newObject() : 0;
        for (size_t i = first; i < std::min(m_pages.size(), first + perSheet); ++i) {
            placed.push_back(sheets.back());
            m_pages[i].annotations = annotations;
        }
    }
    for (size_t k = 0; k < sheets.size(); ++k) {
        const size_t first = k * perSheet;
        const Page& lead = m_pages[first];
        const SheetLayout sheet = sheetLayout(m_pagesPerSheet, lead.width, lead.height);
        std::string content, forms;
        for (size_t i = first; i < std::min(m_pages.size(), first + perSheet); ++i) {
            double x, y, scale;
            placement(int(i), x, y, scale);
            const std::string name = "/P" + std::to_string(i - first);
            content += "q ";
            appendNumber(content, scale);
            content += " 0 0 ";
            appendNumber(content, scale);
            content += ' ';
            appendNumber(content, x);
            content += ' ';
            appendNumber(content, y);
            content += " cm " + name + " Do Q\n";
            forms += name + " " + std::to_string(m_pages[i].object) + " 0 R ";
        }
        const int contents = newObject();
        writeStream(contents, content, "");
        startObject(sheets[k]);
        std::string dict = "<< /Type /Page /Parent " + std::to_string(m_pagesObject) +
                           " 0 R /Resources << /XObject << " + forms + ">> >> /MediaBox [0 0 ";
        appendNumber(dict, sheet.width);
        dict += ' ';
        appendNumber(dict, sheet.height);
        dict += "] /Contents " + std::to_string(contents) + " 0 R";
        if (lead.annotations) dict += " /Annots " + std::to_string(lead.annotations) + " 0 R";
        write(dict + " >>\nendobj\n");
        kids += std::to_string(sheets[k]) + " 0 R ";
    }
}

void PdfWriter::writeLinks(const std::vector<int>& placed) {
    // The pages that share an array of links (those of one sheet) follow one another.
    std::string objects;
    std::string refs;
    for (size_t i = 0; i < m_pages.size();) {
        const int array = m_pages[i].annotations;
        refs.clear();
        size_t next = i;
        for (; next < m_pages.size() && m_pages[next].annotations == array; ++next) {
            if (!array || !m_pages[next].links) continue;
            double x, y, scale;
            placement(int(next), x, y, scale);
            for (const Link& link : *m_pages[next].links) {
                if (link.target < 0 || link.target >= pages()) continue;
                const int object = newObject();
                startGatheredObject(objects, object);
                objects += "<< /Type /Annot /Subtype /Link /Rect [";
                for (double v : {x + link.left * scale, y + link.bottom * scale,
                                 x + link.right * scale, y + link.top * scale}) {
                    appendNumber(objects, v);
                    objects += ' ';
                }
                objects += "] /Border [0 0 0] /Dest ";
                appendDestination(objects, link.target, placed);
                objects += " >>\nendobj\n";
                writeWhenLong(objects);
                appendInteger(refs, object);
                refs += " 0 R ";
            }
        }
        if (array) {
            startGatheredObject(objects, array);
            objects.append("[").append(refs).append("]\nendobj\n");
            writeWhenLong(objects);
        }
        i = next;
    }
    write(objects);
}

int PdfWriter::writeOutline(const std::vector<int>& placed) {
    std::vector<const OutlineItem*> items;
    for (const OutlineItem& item : m_outline)
        if (item.page >= 0 && item.page < pages()) items.push_back(&item);
    if (items.empty()) return 0;
    // The root and its items' objects first: each item names its neighbours.
    const int root = newObject();
    std::vector<int> objects;
    for (size_t i = 0; i < items.size(); ++i) objects.push_back(newObject());
    startObject(root);
    write("<< /Type /Outlines /First " + std::to_string(objects.front()) + " 0 R /Last " +
          std::to_string(objects.back()) + " 0 R /Count " + std::to_string(items.size()) +
          " >>\nendobj\n");
    std::string gathered;
    for (size_t i = 0; i < items.size(); ++i) {
        startGatheredObject(gathered, objects[i]);
        gathered += "<< /Title ";
        appendTextString(gathered, items[i]->title);
        gathered += " /Parent ";
        appendInteger(gathered, root);
        gathered += " 0 R";
        if (i > 0) {
            gathered += " /Prev ";
            appendInteger(gathered, objects[i - 1]);
            gathered += " 0 R";
        }
        if (i + 1 < items.size()) {
            gathered += " /Next ";
            appendInteger(gathered, objects[i + 1]);
            gathered += " 0 R";
        }
        gathered += " /Dest ";
        appendDestination(gathered, items[i]->page, placed);
        gathered += " >>\nendobj\n";
        writeWhenLong(gathered);
    }
    write(gathered);
    return root;
}

void PdfWriter::writePageLabels() {
    if (m_labels.empty()) return;
    // One entry for each page of the page tree (a sheet holds several pages and takes the
    // label of its first) whose label does not go on from the one before; written a piece at
    // a time, as a document of many files has many.
    std::string nums;
    bool any = false;
    const int perSheet = std::max(1, m_pagesPerSheet);
    const int count = pages();
    size_t range = 0;
    const LabelRange* last = nullptr;
    long long lastNumber = -1;
    for (int page = 0; page < count; page += perSheet) {
        while (range + 1 < m_labels.size() && m_labels[range + 1].page <= page) ++range;
        const LabelRange& label = m_labels[range];
        if (label.page > page) continue;
        const long long number = label.start + (page - label.page);
        const bool goesOn = perSheet == 1 && last && number == lastNumber + 1 &&
                            (last == &label || label.prefix == last->prefix);
        last = &label;
        lastNumber = number;
        if (goesOn) continue;
        if (!any) write(" /PageLabels << /Nums [");
        any = true;
        appendInteger(nums, page / perSheet);
        nums += " << /S /D /P ";
        appendTextString(nums, label.prefix);
        if (number != 1) {
            nums += " /St ";
            appendInteger(nums, number);
        }
        nums += " >> ";
        writeWhenLong(nums);
    }
    if (!any) return;
    write(nums);
    write("] >>");
}

bool PdfWriter::writeSubset(const FontState& state, const Subset& subset, std::string& error) {
    const Font& font = *state.font;
    const FontFacts& f = font.facts;
    std::vector<int> codes;
    std::vector<std::uint16_t> glyphs;
    for (int code = 0; code < 256; ++code) {
        const int number = subset.characterOf[size_t(code)];
        if (number < 0) continue;
        codes.push_back(code);
        glyphs.push_back(state.characters[size_t(number)].glyph);
    }
    std::string why;
    const std::optional<FontSubset> cut = subsetFont(font.program, glyphs, !f.subsettable, why);
    if (!cut) return failed(error, "the font " + font.shownName + " cannot be embedded: " + why);

    const std::string name = subsetTag(subset.resource, glyphs) + font.name;
    const int descendant = newObject();
    const int descriptor = newObject();
    const int program = newObject();
    const int encoding = newObject();
    const int toUnicode = newObject();
    auto ref = [](int object) { return std::to_string(object) + " 0 R"; };
    auto em = [&](int units) { return std::to_string(units * 1000 / std::max(1, f.unitsPerEm)); };

    startObject(subset.object);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding " + ref(encoding) +
          " /DescendantFonts [" + ref(descendant) + "] /ToUnicode " + ref(toUnicode) +
          " >>\nendobj\n");

    // Widths by CID: the most common one as the default, the others listed. A CID is the
    // glyph's number in the subset, unless characters of a TrueType subset share a glyph at
    // different advances (a box for characters of one cell and of two): then each code is a
    // CID of its own, mapped to its glyph by a CIDToGIDMap.
    std::map<std::uint16_t, int> glyphWidth;
    bool shared = false;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Character& c = state.characters[size_t(subset.characterOf[size_t(codes[i])])];
        const auto [at, fresh] = glyphWidth.emplace(cut->glyphs[i], c.width);
        shared = shared || (!fresh && at->second != c.width);
    }
    const bool byCode = shared && !f.cff;
    std::map<int, int> widthOf;
    std::string cidToGid;
    std::vector<std::string> cids, unicodes;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Character& c = state.characters[size_t(subset.characterOf[size_t(codes[i])])];
        const int cid = byCode ? codes[i] : cut->glyphs[i];
        widthOf[cid] = c.width;
        if (byCode) {
            cidToGid.resize(2 * size_t(cid + 1), '\0');
            cidToGid[2 * size_t(cid)] = char(cut->glyphs[i] >> 8);
            cidToGid[2 * size_t(cid) + 1] = char(cut->glyphs[i] & 0xFF);
        }
        std::string line = "<";
        appendHex(line, unsigned(codes[i]), 2);
        line += "> ";
        cids.push_back(line + std::to_string(cid) + "\n");
        if (c.character) {
            line += '<';
            appendUtf16(line, c.character);
            unicodes.push_back(line + ">\n");
        }
    }
    std::map<int, int> widthCounts;
    for (const auto& [cid, width] : widthOf) ++widthCounts[width];
    int common = 0, most = -1;
    for (const auto& [width, n] : widthCounts)
        if (n > most) common = width, most = n;
    std::string widths;
    for (const auto& [cid, width] : widthOf)
        if (width != common) widths += std::to_string(cid) + " [" + std::to_string(width) + "] ";
    const int cidMap = byCode ? newObject() : 0;

    startObject(descendant);
    write(std::string("<< /Type /Font /Subtype /") + (f.cff ? "CIDFontType0" : "CIDFontType2") +
          " /BaseFont /" + name + " " + kIdentitySystem + " /FontDescriptor " + ref(descriptor) +
          " /DW " + std::to_string(common) + " /W [" + widths + "]" +
          (f.cff    ? ""
           : byCode ? " /CIDToGIDMap " + ref(cidMap)
                    : " /CIDToGIDMap /Identity") +
          " >>\nendobj\n");
    if (byCode) writeStream(cidMap, cidToGid, "");

    startObject(descriptor);
    const int flags = 4 | (f.fixedPitch ? 1 : 0) | (f.italic ? 64 : 0);  // symbolic: by glyph
    write("<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
          " /FontBBox [" + em(f.bbox[0]) + " " + em(f.bbox[1]) + " " + em(f.bbox[2]) + " " +
          em(f.bbox[3]) + "] /ItalicAngle " + std::to_string(f.italicAngle) + " /Ascent " +
          em(f.ascent) + " /Descent " + em(f.descent) + " /CapHeight " + em(f.capHeight) +
          " /StemV 80 " + (f.cff ? "/FontFile3 " : "/FontFile2 ") + ref(program) + " >>\nendobj\n");

    writeStream(program, cut->program,
                f.cff ? " /Subtype /OpenType" : " /Length1 " + std::to_string(cut->program.size()));
    const std::string codesName = name.substr(0, 6) + "-Codes";
    writeStream(encoding, cmapProgram(codesName, kIdentitySystem, 1, cmapBlocks(cids, "cidchar")),
                " /Type /CMap /CMapName /" + codesName + " " + kIdentitySystem);
    writeStream(toUnicode,
                cmapProgram("Adobe-Identity-UCS",
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >>",
                            2, cmapBlocks(unicodes, "bfchar")),
                "");
    return true;
}

bool PdfWriter::finish(std::string_view title, std::string& error, std::time_t created) {
    if (!m_file) return failed(error, "not open");
    while (m_pageDeflater.busy()) takeWrittenPage();
    std::string fonts;
    for (const FontState& state : m_fonts) {
        for (const Subset& subset : state.subsets) {
            if (!writeSubset(state, subset, error)) return false;
            fonts += "/F" + std::to_string(subset.resource) + " " + std::to_string(subset.object) +
                     " 0 R ";
        }
    }

    startObject(m_resourcesObject);
    write("<< /Font << " + fonts + ">> /ProcSet [/PDF /Text] >>\nendobj\n");
    std::string kids;
    std::vector<int> placed;  // the page object each page is drawn on
    if (m_pagesPerSheet > 1) {
        writeSheets(kids, placed);
    } else {
        placed.reserve(m_pages.size());
        for (const Page& page : m_pages) placed.push_back(page.object);
    }
    const size_t perSheet = size_t(std::max(1, m_pagesPerSheet));
    startObject(m_pagesObject);
    write("<< /Type /Pages /Kids [");
    if (m_pagesPerSheet > 1) {
        write(kids);
    } else {
        for (const Page& page : m_pages) {
            appendInteger(kids, page.object);
            kids += " 0 R ";
            writeWhenLong(kids);
        }
        write(kids);
    }
    write("] /Count " + std::to_string((m_pages.size() + perSheet - 1) / perSheet) +
          " >>\nendobj\n");
    writeLinks(placed);
    const int outline = writeOutline(placed);
    const int info = newObject();
    startObject(info);
    write("<< /Title " + textString(title) +
          " /Creator (reamwise) /Producer (reamwise) /CreationDate " + pdfDate(created) +
          " >>\nendobj\n");
    const int catalog = newObject();
    startObject(catalog);
    write("<< /Type /Catalog /Pages " + std::to_string(m_pagesObject) + " 0 R");
    if (outline) write(" /Outlines " + std::to_string(outline) + " 0 R /PageMode /UseOutlines");
    writePageLabels();
    write(" >>\nendobj\n");

    const std::uint64_t xref = m_offset;
    std::string table =
        "xref\n0 " + std::to_string(m_objectOffsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::uint64_t offset : m_objectOffsets) {
        char entry[20];
        auto [end, ec] = std::to_chars(entry, entry + sizeof entry, offset);
        table.append(size_t(10 - std::min<ptrdiff_t>(10, end - entry)), '0');
        table.append(entry, end);
        table += " 00000 n \n";
        writeWhenLong(table);
    }
    write(table);
    write("trailer\n<< /Size " + std::to_string(m_objectOffsets.size() + 1) + " /Root " +
          std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file) && ::fsync(fileno(m_file)) == 0;
    int code = errno;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok) return failed(error, errorText(code ? code : errno));
    return true;
}

}  // namespace platform
