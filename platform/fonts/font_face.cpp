/*
 * Loads one face from shared bytes through a single process-wide FreeType library, picks a Unicode
 * or Latin character map plus a symbol map, and derives pixel metrics in 26.6 fixed point. The
 * metrics start from FreeType's scaled size metrics and are replaced by hhea, then OS/2, line
 * figures. The shared Loaded record owns the FT_Face and the character size last set on it, so
 * copies at other pixel sizes reset that size through sized() before they measure or load glyphs.
 */
#include "platform/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_TYPE1_TABLES_H

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Faces are made and done with under this lock: they share the library.
std::mutex& libraryLock() {
    // Held only while a face is created or destroyed, since those calls change the shared library;
    // other calls on a face run without it.
    static std::mutex lock;
    return lock;
}

// One FreeType library for the process, made on first use.
FT_Library library() {
    // The lambda runs once. If FreeType cannot start, lib stays null and every later fromData
    // returns an invalid face.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Figures in 26.6 fixed point, with the screen toolkit's rounding: a real number is cut
// towards zero, a quotient is rounded to the nearest.
using Fixed = std::int64_t;

// Truncates towards zero, so 10.7 becomes 684 (10.6875) and -0.3 becomes -19.
Fixed fromReal(double r) {
    return Fixed(int(r * 64.0));
}

Fixed fixedDivide(Fixed a, Fixed b) {
    // A zero divisor yields a very large positive value instead of trapping.
    if (b == 0) return 0x7FFFFFFF;
    bool negative = false;
    if (a < 0) a = -a, negative = true;
    if (b < 0) b = -b, negative = !negative;
    // The sign is stripped first, so halves round away from zero. Example: 1945600 / 131072 gives
    // (124518400 + 65536) / 131072, which is 950, or 14.84375 px.
    const Fixed result = Fixed(int(((a << 6) + (b >> 1)) / b));
    return negative ? -result : result;
}

Fixed fixedRound(Fixed v) {
    // Adds half a pixel, then clears the fraction: 700 (10.94) becomes 704 (11 px), and -40
    // becomes -64.
    return (v + 32) & -64;
}

double toReal(Fixed v) {
    return double(v) / 64.0;
}

// Reads a signed big-endian value with no bounds check; callers check the table length first.
int big16(const std::string& s, size_t at) {
    return std::int16_t(std::uint16_t((std::uint8_t(s[at]) << 8) | std::uint8_t(s[at + 1])));
}

unsigned bigU16(const std::string& s, size_t at) {
    return (unsigned(std::uint8_t(s[at])) << 8) | std::uint8_t(s[at + 1]);
}

}  // namespace

// Shared by all copies of a FontFace. It keeps the bytes alive for as long as the FT_Face exists,
// because a memory face reads from that buffer.
struct FontFace::Loaded {
    std::shared_ptr<const std::string> bytes;
    unsigned index = 0;
    FT_Face face = nullptr;
    FT_CharMap unicodeMap = nullptr;
    FT_CharMap symbolMap = nullptr;
    bool symbol = false;   // a face whose characters may sit in the symbol area
    // -1 matches no real size, so the first sized() call always sets one.
    FT_F26Dot6 size = -1;  // the character size the face is set to

    ~Loaded() {
        if (!face) return;
        const std::lock_guard<std::mutex> hold(libraryLock());
        FT_Done_Face(face);
    }
};

FontFace FontFace::fromData(std::shared_ptr<const std::string> bytes, unsigned index,
                            double pixelSize, std::string_view familyName) {
    FontFace f;
    // Null or empty bytes give an invalid face without calling FreeType.
    if (!bytes || bytes->empty()) return f;
    auto loaded = std::make_shared<Loaded>();
    loaded->bytes = std::move(bytes);
    loaded->index = index;
    {
        const std::lock_guard<std::mutex> hold(libraryLock());
        if (!library() || FT_New_Memory_Face(
                              library(), reinterpret_cast<const FT_Byte*>(loaded->bytes->data()),
                              FT_Long(loaded->bytes->size()), FT_Long(index), &loaded->face) != 0) {
            // Nulled so that the destructor of the discarded Loaded skips FT_Done_Face.
            loaded->face = nullptr;
            return f;
        }
    }
    FT_Face face = loaded->face;
    // The character map: Unicode, else a Latin one; a symbol map is tried for what it lacks.
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        switch (map->encoding) {
            case FT_ENCODING_UNICODE:
                loaded->unicodeMap = map;
                break;
            case FT_ENCODING_APPLE_ROMAN:
            case FT_ENCODING_ADOBE_LATIN_1:
                if (!loaded->unicodeMap || loaded->unicodeMap->encoding != FT_ENCODING_UNICODE)
                    loaded->unicodeMap = map;
                break;
            case FT_ENCODING_ADOBE_CUSTOM:
            case FT_ENCODING_MS_SYMBOL:
                if (!loaded->symbolMap) loaded->symbolMap = map;
                break;
            default:
                break;
        }
    }
    FT_Set_Charmap(face, loaded->unicodeMap);
    loaded->symbol = loaded->symbolMap != nullptr;
    PS_FontInfoRec info;
    // This succeeds only for PostScript-based faces, and the family name then overrides whatever
    // the symbol-map test decided.
    if (FT_Get_PS_Font_Info(face, &info) == 0) {
        // A PostScript face is a symbol face only when the family it goes by says so.
        std::string family(familyName);
        for (char& c : family) c = char(std::tolower(static_cast<unsigned char>(c)));
        loaded->symbol = family.find("symbol") != std::string::npos;
    }
    f.m_face = std::move(loaded);
    f.m_pixelSize = pixelSize;
    // measure relies on m_face and m_pixelSize being set just above.
    f.measure();
    return f;
}

FontFace FontFace::withPixelSize(double pixelSize) const {
    FontFace f = *this;
    f.m_pixelSize = pixelSize;
    // The copy shares the Loaded record, so this changes the size stored there for every copy.
    if (f.m_face) f.measure();
    return f;
}

::FT_FaceRec_* FontFace::sized() const {
    FT_Face face = m_face->face;
    // 12.3 px becomes 787 in 26.6. Copies alternating between sizes reset the face on each call.
    const FT_F26Dot6 size = FT_F26Dot6(std::lround(m_pixelSize * 64));
    if (m_face->size != size) {
        FT_Set_Char_Size(face, 0, size, 0, 0);
        m_face->size = size;
    }
    return face;
}

void FontFace::measure() {
    FT_Face face = sized();
    const FT_Size_Metrics metrics = face->size->metrics;
    Fixed ascent = metrics.ascender;
    Fixed descent = -metrics.descender;
    // The FreeType descender is negative, so this is the gap beyond ascent plus descent.
    Fixed leading = metrics.height - metrics.ascender + metrics.descender;
    const bool scalable = FT_IS_SCALABLE(face);
    // The em is in 26.6 units: units per em for outlines, or pixels per em for bitmap-only faces.
    const Fixed em = Fixed(scalable ? face->units_per_EM : face->size->metrics.y_ppem) * 64;
    // Faces with bitmaps of their own keep FreeType's figures; others take the line metrics
    // of their tables, OS/2 over hhea.
    const bool bitmaps = !table("EBLC").empty() || !table("CBLC").empty() || !table("bdat").empty();
    // Scales font units to 26.6 pixels. For example, 1900 units at 16 px with a 2048 em gives 950,
    // or 14.84 px.
    auto scaled = [&](int units) { return fixedDivide(fromReal(double(units) * m_pixelSize), em); };
    if (!bitmaps) {
        const std::string hhea = table("hhea");
        if (hhea.size() >= 10) {
            const int a = big16(hhea, 4), d = big16(hhea, 6), l = big16(hhea, 8);
            // Both zero means the table offers nothing, so the earlier figures stay.
            if (a != 0 || d != 0) {
                ascent = scaled(a);
                descent = -scaled(d);
                leading = scaled(l);
            }
        }
        const std::string os2 = table("OS/2");
        // At least 78 bytes are needed to reach winDescent at offset 76.
        if (os2.size() >= 78) {
            const unsigned selection = bigU16(os2, 62);
            const int typoAscent = big16(os2, 68), typoDescent = big16(os2, 70),
                      typoGap = big16(os2, 72);
            const int winAscent = int(bigU16(os2, 74)), winDescent = int(bigU16(os2, 76));
            if (selection & 0x80) {  // USE_TYPO_METRICS
                if (typoAscent != 0 || typoDescent != 0) {
                    ascent = scaled(typoAscent);
                    descent = -scaled(typoDescent);
                    leading = scaled(typoGap);
                }
            } else if (winAscent != 0 || winDescent != 0) {
                // The line gap stays the one found before.
                ascent = scaled(winAscent);
                // winDescent counts downwards as a positive number, so unlike the typo and hhea
                // descenders it is not negated.
                descent = scaled(winDescent);
            }
        }
    }
    m_ascent = toReal(ascent);
    m_descent = toReal(descent);
    m_leading = toReal(leading);

    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth) {
        // Example: an average width of 1000 units at 16 px on a 2048 em gives 500, or 7.8125 px.
        m_averageWidth =
            toReal(fixedDivide(Fixed(os2->xAvgCharWidth) * face->size->metrics.x_ppem * 64, em));
    } else {
        // The advance of 'x', rounded to whole pixels.
        Fixed width = 0;
        // If there is no 'x', glyph 0 is loaded. The load happens at the size set by sized()
        // above.
        const FT_UInt glyph = FT_UInt(glyphIndex('x'));
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0)
            width = fixedRound(face->glyph->advance.x);
        m_averageWidth = toReal(width);
    }
}

std::uint32_t FontFace::glyphIndex(char32_t c) const {
    if (!m_face) return 0;
    FT_Face face = m_face->face;
    FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
    // A face without a no-break space or a tab draws them as spaces.
    if (glyph == 0 && (c == 0xA0 || c == 0x09)) {
        c = 0x20;
        glyph = FT_Get_Char_Index(face, FT_ULong(c));
    }
    if (glyph == 0 && m_face->symbolMap) {
        // The charmap is switched temporarily and then restored, which is one reason a face must
        // not be shared between threads at once.
        FT_Set_Charmap(face, m_face->symbolMap);
        glyph = FT_Get_Char_Index(face, FT_ULong(c));
        FT_Set_Charmap(face, m_face->unicodeMap);
        if (glyph == 0 && m_face->symbol && c < 0x100)
            glyph = FT_Get_Char_Index(face, FT_ULong(c + 0xF000));
    }
    return glyph;
}

double FontFace::advance(std::uint32_t glyph) const {
    if (!m_face) return 0;
    FT_Face face = sized();
    const bool scalable = FT_IS_SCALABLE(face);
    if (FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return 0;
    // Scalable faces advance by their design widths; bitmap faces by whole pixels.
    return scalable ? toReal(face->glyph->linearHoriAdvance >> 10)
                    : toReal(fixedRound(face->glyph->advance.x));
}

std::string FontFace::table(std::string_view tag) const {
    if (!m_face || tag.size() != 4) return {};
    const FT_ULong t = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    FT_ULong length = 0;
    // The first call only asks for the length. The second fills a buffer of exactly that size.
    if (FT_Load_Sfnt_Table(m_face->face, t, 0, nullptr, &length) != 0 || length == 0) return {};
    std::string bytes(length, '\0');
    if (FT_Load_Sfnt_Table(m_face->face, t, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) !=
        0)
        return {};
    return bytes;
}

std::string FontFace::familyName() const {
    if (!m_face || !m_face->face->family_name) return {};
    // FreeType's names are Latin-1.
    std::string utf8;
    for (const char* p = m_face->face->family_name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            // Each byte above 0x7F becomes two UTF-8 bytes: 0xE9 becomes C3 A9.
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string FontFace::styleName() const {
    return m_face && m_face->face->style_name ? m_face->face->style_name : std::string();
}

bool FontFace::bold() const {
    return m_face && (m_face->face->style_flags & FT_STYLE_FLAG_BOLD);
}

bool FontFace::italic() const {
    return m_face && (m_face->face->style_flags & FT_STYLE_FLAG_ITALIC);
}

const std::string& FontFace::data() const {
    // A static empty string lets an invalid face still return a reference that stays valid.
    static const std::string none;
    return m_face ? *m_face->bytes : none;
}

unsigned FontFace::index() const {
    return m_face ? m_face->index : 0;
}

}  // namespace platform
