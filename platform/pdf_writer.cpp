/*
 * Produces a PDF by streaming objects to disk as soon as they are complete. begin reserves the
 * page-tree and resources object numbers, each endPage writes a compressed content stream and a
 * page object, and finish writes the fonts, the reserved objects, the info and catalog and the
 * cross-reference table. write keeps a running byte count that startObject records as each
 * object's offset for that table. Calls go begin, then beginPage, text and endPage for each page,
 * then finish.
 */
#include "platform/pdf_writer.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

// Numbers as PDF wants them: no exponent, at most three decimals, no trailing zeros.
void appendNumber(std::string& out, double value) {
    char buf[32];
    // Rounds to thousandths with halves away from zero: 1.25 gives 1250, which prints as "1.250"
    // and is trimmed to "1.25".
    long long scaled =
        value >= 0 ? (long long)(value * 1000 + 0.5) : -(long long)(-value * 1000 + 0.5);
    long long whole = scaled / 1000;
    int fraction = int(scaled % 1000);
    if (fraction < 0) fraction = -fraction;
    int n;
    if (fraction == 0) {
        n = std::snprintf(buf, sizeof buf, "%lld", whole);
    } else {
        // For -0.5 the whole part is 0 and %lld prints no sign, so the minus is added by hand; a
        // negative whole part already carries it.
        n = std::snprintf(buf, sizeof buf, "%s%lld.%03d", scaled < 0 && whole == 0 ? "-" : "",
                          whole, fraction);
        while (buf[n - 1] == '0') --n;
    }
    out.append(buf, size_t(n));
}

void appendHex4(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    char buf[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                   digits[value & 15]};
    out.append(buf, 4);
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string textString(std::string_view utf8) {
    std::string out = "<FEFF";
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // QString holds UTF-16 code units, so a character beyond U+FFFF already comes out as its
    // surrogate pair.
    for (QChar c : s) appendHex4(out, c.unicode());
    return out + ">";
}

// The character of a glyph in UTF-16BE hex, for the ToUnicode map.
std::string utf16Hex(char32_t c) {
    std::string out;
    // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        appendHex4(out, 0xD800 + (c >> 10));
        appendHex4(out, 0xDC00 + (c & 0x3FF));
    } else {
        appendHex4(out, unsigned(c));
    }
    return out;
}

}  // namespace

// m_path is declared before m_shownName, so it is already set when an empty shown name copies it.
PdfWriter::PdfWriter(std::string path, std::string shownName)
    : m_path(std::move(path)), m_shownName(shownName.empty() ? m_path : std::move(shownName)) {}

PdfWriter::~PdfWriter() {
    if (m_file) std::fclose(m_file);
}

bool PdfWriter::failed(std::string& error, const std::string& what) {
    error = m_shownName + ": " + what;
    return false;
}

bool PdfWriter::begin(std::string& error) {
    m_file = std::fopen(m_path.c_str(), "wbe");
    if (!m_file) return failed(error, errorText(errno));
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // Objects 1 and 2 are reserved now because every page object refers to them; their bodies are
    // written in finish.
    m_pagesObject = newObject();
    m_resourcesObject = newObject();
    m_content.reserve(1 << 16);
    // write ignores fwrite's result, so stream errors are caught here and in endPage and finish
    // through ferror.
    return std::ferror(m_file) == 0 || failed(error, errorText(errno));
}

int PdfWriter::newObject() {
    // Object numbers start at 1; the offset stays 0 until startObject records it, at index number
    // minus 1.
    m_objectOffsets.push_back(0);
    return int(m_objectOffsets.size());
}

void PdfWriter::startObject(int object) {
    m_objectOffsets[size_t(object - 1)] = m_offset;
    write(std::to_string(object) + " 0 obj\n");
}

void PdfWriter::write(std::string_view text) {
    if (!m_file) return;
    std::fwrite(text.data(), 1, text.size(), m_file);
    m_offset += text.size();
}

void PdfWriter::writeStream(int object, std::string_view data, std::string_view extraKeys) {
    QByteArray packed =
        qCompress(reinterpret_cast<const uchar*>(data.data()), qsizetype(data.size()), 6);
    // qCompress puts the uncompressed length in front of the zlib stream.
    std::string_view stream(packed.constData() + 4, size_t(packed.size() - 4));
    startObject(object);
    write("<< /Length " + std::to_string(stream.size()) + " /Filter /FlateDecode");
    write(extraKeys);
    write(" >>\nstream\n");
    write(stream);
    write("\nendstream\nendobj\n");
}

int PdfWriter::addFont(Font font) {
    // The returned index is 0-based; content streams and the resource dictionary name the font
    // /F<index+1>.
    m_fonts.push_back({std::move(font), 0, {}});
    return int(m_fonts.size()) - 1;
}

void PdfWriter::addGlyph(int font, std::uint16_t glyph, int width, char32_t character) {
    // emplace keeps the first declaration of a glyph, so a later width or character for the same
    // glyph is ignored.
    m_fonts[size_t(font)].glyphs.emplace(glyph, std::make_pair(width, character));
}

void PdfWriter::beginPage(double width, double height, double unitsPerInch, double originX,
                          double originY) {
    m_pageWidth = width;
    m_pageHeight = height;
    m_content.clear();
    m_inText = false;
    m_textFont = -1;
    // The cm matrix maps drawing units to points with y flipped. At 600 units per inch the scale
    // is 0.12, and unit (0,0) lands originX points from the left edge and originY points below the
    // top edge.
    const double scale = 72.0 / unitsPerInch;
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
}

void PdfWriter::text(int font, double size, double x, double baseline, const std::uint16_t* glyphs,
                     std::size_t count, const Box* clip) {
    if (count == 0) return;
    if (clip) {
        // A clip path cannot be set inside a text object, so any open BT is closed first; q saves
        // the state that the Q after the glyphs restores.
        endText();
        m_content += "q ";
        appendNumber(m_content, clip->left);
        m_content += ' ';
        appendNumber(m_content, clip->top);
        m_content += ' ';
        appendNumber(m_content, clip->right - clip->left);
        m_content += ' ';
        appendNumber(m_content, clip->bottom - clip->top);
        m_content += " re W n\n";
    }
    if (!m_inText) {
        m_content += "BT\n";
        m_inText = true;
        // Q restores the graphics state, which includes the current font, so after a clipped run
        // the font set inside it is gone and Tf must be written again.
        m_textFont = -1;
    }
    if (font != m_textFont || size != m_textSize) {
        m_content += "/F" + std::to_string(font + 1) + ' ';
        appendNumber(m_content, size);
        m_content += " Tf\n";
        m_textFont = font;
        m_textSize = size;
    }
    // The page's y axis points down; the text matrix turns the glyphs upright again.
    m_content += "1 0 0 -1 ";
    appendNumber(m_content, x);
    m_content += ' ';
    appendNumber(m_content, baseline);
    m_content += " Tm<";
    // Each glyph index becomes a two-byte code, which the Identity-H encoding passes through
    // unchanged as the CID.
    for (std::size_t i = 0; i < count; ++i) appendHex4(m_content, glyphs[i]);
    m_content += ">Tj\n";
    if (clip) {
        endText();
        m_content += "Q\n";
    }
}

bool PdfWriter::endPage(std::string& error) {
    endText();
    const int contents = newObject();
    const int page = newObject();
    writeStream(contents, m_content, "");
    startObject(page);
    std::string dict = "<< /Type /Page /Parent " + std::to_string(m_pagesObject) +
                       " 0 R /Resources " + std::to_string(m_resourcesObject) +
                       " 0 R /MediaBox [0 0 ";
    appendNumber(dict, m_pageWidth);
    dict += ' ';
    appendNumber(dict, m_pageHeight);
    dict += "] /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n";
    write(dict);
    m_pageObjects.push_back(page);
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) return failed(error, errorText(errno));
    return true;
}

void PdfWriter::writeFont(FontState& state) {
    const Font& f = state.font;
    const int type0 = state.object;
    const int descendant = newObject();
    const int descriptor = newObject();
    const int program = newObject();
    const int toUnicode = newObject();
    // Converts font units to 1/1000 em with integer division: 1638 units of a 2048-unit em gives
    // 799. max keeps a zero unitsPerEm from dividing by zero.
    auto em = [&](int units) { return std::to_string(units * 1000 / std::max(1, f.unitsPerEm)); };

    startObject(type0);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + f.name +
          " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
          " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>\nendobj\n");

    // Widths: the most common one as the default, the others listed.
    std::map<int, int> widthCounts;
    for (const auto& [glyph, info] : state.glyphs) ++widthCounts[info.first];
    // The width shared by the most glyphs becomes /DW and only the other glyphs go into /W. On a
    // tie the smallest width wins, because the map is ordered and the test is strict. Five glyphs
    // of 600 and two of 500 give /DW 600 and two /W entries.
    int common = 0, most = -1;
    for (const auto& [width, n] : widthCounts)
        if (n > most) common = width, most = n;
    std::string widths;
    for (const auto& [glyph, info] : state.glyphs)
        if (info.first != common)
            widths += std::to_string(glyph) + " [" + std::to_string(info.first) + "] ";

    startObject(descendant);
    write(std::string("<< /Type /Font /Subtype /") + (f.cff ? "CIDFontType0" : "CIDFontType2") +
          " /BaseFont /" + f.name +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>" +
          " /FontDescriptor " + std::to_string(descriptor) + " 0 R /DW " + std::to_string(common) +
          " /W [" + widths + "]" + (f.cff ? "" : " /CIDToGIDMap /Identity") + " >>\nendobj\n");

    startObject(descriptor);
    int flags = 4 | (f.fixedPitch ? 1 : 0) | (f.italic ? 64 : 0);  // symbolic: glyphs by index
    write("<< /Type /FontDescriptor /FontName /" + f.name + " /Flags " + std::to_string(flags) +
          " /FontBBox [" + em(f.bbox[0]) + " " + em(f.bbox[1]) + " " + em(f.bbox[2]) + " " +
          em(f.bbox[3]) + "] /ItalicAngle " + (f.italic ? "-12" : "0") + " /Ascent " +
          em(f.ascent) + " /Descent " + em(f.descent) + " /CapHeight " + em(f.capHeight) +
          " /StemV 80 " + (f.cff ? "/FontFile3 " : "/FontFile2 ") + std::to_string(program) +
          " 0 R >>\nendobj\n");

    // A TrueType program carries /Length1, its uncompressed size; a CFF-based one is embedded
    // whole as an OpenType file.
    writeStream(program, f.program,
                f.cff ? " /Subtype /OpenType" : " /Length1 " + std::to_string(f.program.size()));

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint16_t, char32_t>> mapped;
    for (const auto& [glyph, info] : state.glyphs)
        if (info.second) mapped.emplace_back(glyph, info.second);
    // Entries go in blocks of at most 100, the limit for one bfchar section: 250 mappings give
    // blocks of 100, 100 and 50.
    for (size_t start = 0; start < mapped.size(); start += 100) {
        size_t n = std::min<size_t>(100, mapped.size() - start);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (size_t i = start; i < start + n; ++i) {
            cmap += '<';
            appendHex4(cmap, mapped[i].first);
            cmap += "> <" + utf16Hex(mapped[i].second) + ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, cmap, "");
}

bool PdfWriter::finish(std::string_view title, std::string& error) {
    if (!m_file) return failed(error, "not open");
    std::string fonts;
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        // Font objects are numbered only now, after every page, so each font is written once with
        // every glyph that any page declared.
        m_fonts[i].object = newObject();
        fonts += "/F" + std::to_string(i + 1) + " " + std::to_string(m_fonts[i].object) + " 0 R ";
    }
    for (FontState& state : m_fonts) writeFont(state);

    startObject(m_resourcesObject);
    write("<< /Font << " + fonts + ">> /ProcSet [/PDF /Text] >>\nendobj\n");
    startObject(m_pagesObject);
    std::string kids;
    for (int page : m_pageObjects) kids += std::to_string(page) + " 0 R ";
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pageObjects.size()) +
          " >>\nendobj\n");
    const int info = newObject();
    startObject(info);
    write("<< /Title " + textString(title) +
          " /Creator (reamwise) /Producer (reamwise) >>\nendobj\n");
    const int catalog = newObject();
    startObject(catalog);
    write("<< /Type /Catalog /Pages " + std::to_string(m_pagesObject) + " 0 R >>\nendobj\n");

    const std::uint64_t xref = m_offset;
    std::string table =
        "xref\n0 " + std::to_string(m_objectOffsets.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::uint64_t offset : m_objectOffsets) {
        std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", offset);
        table += entry;
    }
    write(table);
    write("trailer\n<< /Size " + std::to_string(m_objectOffsets.size() + 1) + " /Root " +
          std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
    // fsync makes the data durable before success is reported. errno is saved because fclose may
    // change it, and fclose runs even after a failure so the handle is released.
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file) && ::fsync(fileno(m_file)) == 0;
    int code = errno;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok) return failed(error, errorText(code ? code : errno));
    return true;
}

}  // namespace platform
