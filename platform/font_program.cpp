/*
 * Rebuilds a standalone sfnt font program from the tables a QRawFont exposes, and reads the
 * metrics a PDF font descriptor needs. Only the listed tables are copied. A font needs outlines
 * (CFF, or glyf with loca) plus head, hhea, hmtx and maxp. Without them the result has only `cff`
 * set and an empty program. The program is a 12-byte header, one 16-byte directory record per
 * table, then each table padded to four bytes.
 */
#include "platform/font_program.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// The tables a PDF viewer may use from an embedded TrueType or CFF-based OpenType font.
constexpr const char* kTables[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                   "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};

// Big-endian, as sfnt stores every number.
void put16(std::string& out, unsigned v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// The sum of big-endian 32-bit words, wrapping modulo 2^32, with the last word zero-padded. Bytes
// 00 00 01 02 03 give 0x00000102 + 0x03000000.
std::uint32_t checksum(const QByteArray& data) {
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? std::uint8_t(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Gives 0 when the table is too short, so a missing table yields zero metrics rather than a read
// past its end.
int16_t signed16(const QByteArray& table, int at) {
    if (table.size() < at + 2) return 0;
    return int16_t((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1]));
}

}  // namespace

PdfWriter::Font embeddableFont(const QRawFont& font) {
    PdfWriter::Font out;
    struct Table {
        const char* tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    for (const char* tag : kTables) {
        // fontTable returns an empty array for a table the font lacks, so only present tables are
        // kept. They stay in kTables order, which is sorted by tag as the directory requires.
        QByteArray data = font.fontTable(tag);
        if (!data.isEmpty()) tables.push_back({tag, data});
    }
    auto has = [&](const char* tag) {
        return std::any_of(tables.begin(), tables.end(),
                           [&](const Table& t) { return std::string(t.tag) == tag; });
    };
    out.cff = has("CFF ");
    if (!(out.cff || (has("glyf") && has("loca"))) || !has("head") || !has("hhea") ||
        !has("hmtx") || !has("maxp"))
        return out;

    // The sfnt wrapper: a header, one record per table, then the tables, each padded to 4 bytes.
    const unsigned n = unsigned(tables.size());
    // The largest power of two not above the table count. For 10 tables, power is 8 and log2 is 3,
    // giving searchRange 128 and rangeShift 32.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    std::string file;
    put32(file, out.cff ? 0x4F54544F : 0x00010000);  // 'OTTO' or TrueType
    put16(file, n);
    put16(file, power * 16);
    put16(file, log2);
    put16(file, n * 16 - power * 16);
    std::uint32_t offset = 12 + 16 * n;
    for (const Table& t : tables) {
        file.append(t.tag, 4);
        put32(file, checksum(t.data));
        put32(file, offset);
        put32(file, std::uint32_t(t.data.size()));
        // Each offset is rounded up to four bytes: a 54-byte table moves the next offset by 56.
        offset += (std::uint32_t(t.data.size()) + 3) & ~3u;
    }
    for (const Table& t : tables) {
        file.append(t.data.constData(), size_t(t.data.size()));
        file.append((4 - t.data.size() % 4) % 4, '\0');
    }
    out.program = std::move(file);

    std::string name = (font.familyName() + font.styleName()).toStdString();
    // Spaces, non-ASCII bytes and PDF delimiter characters are dropped so the result can stand as
    // a PDF name: "DejaVu Sans" with "Bold" gives "DejaVuSansBold".
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) {
                                  return c <= ' ' || c > '~' ||
                                         std::string("()<>[]{}/%#").find(c) != std::string::npos;
                              }),
               name.end());
    out.name = name.empty() ? "Font" : name;
    out.unitsPerEm = int(font.unitsPerEm());
    const QByteArray head = font.fontTable("head");
    // The head table's bounding box (xMin, yMin, xMax, yMax), in font units.
    out.bbox[0] = signed16(head, 36);
    out.bbox[1] = signed16(head, 38);
    out.bbox[2] = signed16(head, 40);
    out.bbox[3] = signed16(head, 42);
    const QByteArray hhea = font.fontTable("hhea");
    out.ascent = signed16(hhea, 4);
    out.descent = signed16(hhea, 6);
    out.capHeight = out.ascent;
    const QByteArray os2 = font.fontTable("OS/2");
    // OS/2's cap height is used only when the table is long enough to hold it and the value is
    // positive. Otherwise the ascent stays.
    if (os2.size() >= 90 && signed16(os2, 88) > 0) out.capHeight = signed16(os2, 88);
    const QByteArray post = font.fontTable("post");
    // post's fixed-pitch flag is a 32-bit field at byte 12, read here as two halves. Either half
    // being nonzero counts as fixed pitch.
    out.fixedPitch = post.size() >= 16 && (signed16(post, 12) != 0 || signed16(post, 14) != 0);
    out.italic = font.style() != QFont::StyleNormal;
    return out;
}

}  // namespace platform
