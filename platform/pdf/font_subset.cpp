/*
 * Checks, rebuilds and subsets sfnt font programs for embedding in a PDF, using HarfBuzz for
 * parsing and subsetting. Tables are fetched as HarfBuzz blobs held by unique_ptr wrappers, and
 * the big-endian helpers read fields from them. readFontFacts validates a program and gathers the
 * descriptor figures. extractFace copies one face's listed tables into a program of its own
 * through makeFontProgram. subsetFont validates the program first, has HarfBuzz cut its glyphs and
 * drop tables, validates the result again, and then maps each requested glyph to its new number.
 */
#include "platform/pdf/font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// HarfBuzz objects, released with their owner.
struct BlobRelease {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceRelease {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputRelease {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
struct PlanRelease {
    void operator()(hb_subset_plan_t* plan) const { hb_subset_plan_destroy(plan); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobRelease>;
using Face = std::unique_ptr<hb_face_t, FaceRelease>;
using Input = std::unique_ptr<hb_subset_input_t, InputRelease>;
using Plan = std::unique_ptr<hb_subset_plan_t, PlanRelease>;

// The bytes are the caller's and outlive every object made of them.
Blob blobOf(std::string_view bytes) {
    // The length is clamped so it fits HarfBuzz's unsigned length; bytes beyond 0x7FFFFFFF are not
    // seen. The memory is read-only and has no destroy callback, because the caller keeps it.
    return Blob(hb_blob_create(bytes.data(), unsigned(std::min<size_t>(bytes.size(), 0x7FFFFFFF)),
                               HB_MEMORY_MODE_READONLY, nullptr, nullptr));
}

std::string_view tableOf(hb_face_t* face, const char* tag, Blob& holder) {
    // The table's blob goes into `holder`, so the returned view is valid only while `holder` keeps
    // it; resetting `holder` releases the blob it held before. A table the face lacks comes back
    // as an empty view.
    holder.reset(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
    unsigned length = 0;
    const char* data = hb_blob_get_data(holder.get(), &length);
    return {data ? data : "", data ? length : 0};
}

unsigned u16(std::string_view t, size_t at) {
    // A field that runs past the end of the table reads as 0 rather than out of bounds, so a short
    // table gives zero fields. For example, bytes 0x01 0x02 read as 258.
    return t.size() < at + 2 ? 0 : (unsigned(std::uint8_t(t[at])) << 8) | std::uint8_t(t[at + 1]);
}

int s16(std::string_view t, size_t at) {
    // Sign-extends the 16-bit field, so 0xFFFF reads as -1.
    return int(std::int16_t(std::uint16_t(u16(t, at))));
}

std::uint32_t u32(std::string_view t, size_t at) {
    return (std::uint32_t(u16(t, at)) << 16) | u16(t, at + 2);
}

void put16(std::string& out, unsigned v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// The sum of `data` as big-endian 32-bit words, the last one padded with zeros.
std::uint32_t checksum(std::string_view data) {
    // The sum wraps modulo 2^32. For example, bytes 00 00 00 01 02 give 1 + 0x02000000.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum += std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16 |
               std::uint32_t(bytes[i + 2]) << 8 | std::uint32_t(bytes[i + 3]);
    std::uint32_t last = 0;
    for (size_t k = 0; k < 4; ++k) last = last << 8 | (i + k < data.size() ? bytes[i + k] : 0u);
    // A padded tail word is added only when the length is not a multiple of four.
    return i < data.size() ? sum + last : sum;
}

// OS/2 embedding bits.
constexpr unsigned kRestrictedLicence = 0x0002;
constexpr unsigned kPreviewAndPrint = 0x0004;
constexpr unsigned kEditable = 0x0008;
constexpr unsigned kNoSubsetting = 0x0100;
constexpr unsigned kBitmapOnly = 0x0200;

constexpr std::uint32_t kHeadMagic = 0x5F0F3CF5;

// Whether every table the first face's directory lists lies within the file: a file cut
// short reads as tables cut short, which the tables themselves may not show.
bool tablesWithinFile(std::string_view program) {
    size_t directory = 0;
    // A collection ('ttcf') stores the first face's directory offset at byte 12; a single font's
    // directory starts at 0.
    if (program.substr(0, 4) == "ttcf") directory = u32(program, 12);
    const size_t tables = u16(program, directory + 4);
    // The directory is a 12-byte header followed by one 16-byte record per table, with the offset
    // at +8 and the length at +12.
    if (directory + 12 + 16 * tables > program.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = directory + 12 + 16 * i;
        if (size_t(u32(program, record + 8)) + u32(program, record + 12) > program.size())
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> pdfFontTables() {
    // Each tag is four characters, space-padded as sfnt tags are.
    return {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
            "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
}

std::string makeFontProgram(const std::vector<FontTable>& tables) {
    const unsigned n = unsigned(tables.size());
    unsigned power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    const bool cff = std::any_of(tables.begin(), tables.end(),
                                 [](const FontTable& t) { return t.tag == "CFF "; });
    std::string file;
    put32(file, cff ? 0x4F54544F : 0x00010000);  // 'OTTO' or TrueType
    put16(file, n);
    put16(file, power * 16);
    put16(file, log2);
    put16(file, n * 16 - power * 16);
    // The first table starts right after the header and the records. Each offset then advances by
    // the table's length rounded up to four, so a 10-byte table moves it by 12.
    std::uint32_t offset = 12 + 16 * n;
    for (const FontTable& t : tables) {
        // The tag is cut or space-padded to exactly four bytes.
        file.append((t.tag + "    ").substr(0, 4));
        put32(file, checksum(t.data));
        put32(file, offset);
        put32(file, std::uint32_t(t.data.size()));
        offset += (std::uint32_t(t.data.size()) + 3) & ~3u;
    }
    for (const FontTable& t : tables) {
        file += t.data;
        file.append((4 - t.data.size() % 4) % 4, '\0');
    }
    return file;
}

std::optional<FontFacts> readFontFacts(std::string_view program, std::string& error) {
    Blob blob = blobOf(program);
    Face face(hb_face_create(blob.get(), 0));
    // Each table has its own holder, so every view stays valid until the function returns.
    Blob h, hh, mx, hm, c, g, l, o, p;
    const std::string_view head = tableOf(face.get(), "head", h);
    const std::string_view hhea = tableOf(face.get(), "hhea", hh);
    const std::string_view maxp = tableOf(face.get(), "maxp", mx);
    const std::string_view hmtx = tableOf(face.get(), "hmtx", hm);
    const std::string_view cff = tableOf(face.get(), "CFF ", c);
    const std::string_view glyf = tableOf(face.get(), "glyf", g);
    const std::string_view loca = tableOf(face.get(), "loca", l);
    const std::string_view os2 = tableOf(face.get(), "OS/2", o);
    const std::string_view post = tableOf(face.get(), "post", p);

    // A blob with none of the three core tables is not an sfnt face at all.
    if (head.empty() && hhea.empty() && maxp.empty()) {
        error = "it is not a TrueType or OpenType font";
        return std::nullopt;
    }
    if (!tablesWithinFile(program)) {
        error = "its file is cut short";
        return std::nullopt;
    }
    // The head table is 54 bytes long, and its magic number sits at offset 12.
    if (head.size() < 54 || u32(head, 12) != kHeadMagic || hhea.size() < 36 || maxp.size() < 6 ||
        hmtx.empty()) {
        error = "its file is damaged: the header tables are missing or cut short";
        return std::nullopt;
    }
    if (cff.empty() && (glyf.empty() || loca.empty())) {
        error = "it has no outlines";
        return std::nullopt;
    }
    const unsigned glyphs = u16(maxp, 4);
    const unsigned metrics = u16(hhea, 34);
    // hmtx holds `metrics` entries of 4 bytes, then a 2-byte side bearing for each remaining
    // glyph. For 100 glyphs and 10 metrics that needs 40 + 180 = 220 bytes. The size_t casts keep
    // the product from wrapping.
    if (glyphs == 0 || metrics == 0 || metrics > glyphs ||
        hmtx.size() < size_t(metrics) * 4 + size_t(glyphs - metrics) * 2) {
        error = "its file is damaged: the glyph count and the metrics disagree";
        return std::nullopt;
    }

    FontFacts facts;
    facts.cff = !cff.empty();
    // unitsPerEm is read at head offset 18 and must lie within 16..16384.
    facts.unitsPerEm = int(u16(head, 18));
    if (facts.unitsPerEm < 16 || facts.unitsPerEm > 16384) {
        error = "its file is damaged: the units per em are out of range";
        return std::nullopt;
    }
    // xMin, yMin, xMax and yMax sit at head offsets 36 to 42.
    for (int i = 0; i < 4; ++i) facts.bbox[i] = s16(head, 36 + 2 * size_t(i));
    facts.ascent = s16(hhea, 4);
    facts.descent = s16(hhea, 6);
    facts.capHeight = facts.ascent;
    // sCapHeight, at offset 88, exists only from OS/2 version 2 onward; otherwise the ascent
    // stands in for the cap height.
    if (os2.size() >= 90 && u16(os2, 0) >= 2 && s16(os2, 88) > 0) facts.capHeight = s16(os2, 88);
    // A font counts as italic if bit 1 of head's macStyle or bit 0 of OS/2's fsSelection is set.
    facts.italic = (u16(head, 44) & 2) != 0 || (os2.size() >= 64 && (u16(os2, 62) & 1) != 0);
    if (post.size() >= 16) {
        // italicAngle is 16.16 fixed point, and the division truncates toward zero, so -12.5
        // degrees gives -12.
        facts.italicAngle = int(std::int32_t(u32(post, 4)) / 65536);
        facts.fixedPitch = u32(post, 12) != 0;
    }
    if (os2.size() >= 10) {
        const unsigned fsType = u16(os2, 8);
        // The restricted bit denies embedding only when neither the preview-and-print bit nor the
        // editable bit is also set.
        const bool restricted =
            (fsType & kRestrictedLicence) != 0 && (fsType & (kPreviewAndPrint | kEditable)) == 0;
        facts.embeddable = !restricted && (fsType & kBitmapOnly) == 0;
        facts.subsettable = (fsType & kNoSubsetting) == 0;
    }
    return facts;
}

std::string extractFace(std::string_view file, unsigned index) {
    Blob blob = blobOf(file);
    // An index past the file's face count gives an empty program.
    if (index >= hb_face_count(blob.get())) return {};
    Face face(hb_face_create(blob.get(), index));
    std::vector<FontTable> tables;
    for (const std::string& tag : pdfFontTables()) {
        Blob holder;
        const std::string_view data = tableOf(face.get(), tag.c_str(), holder);
        // Missing tables are skipped. The data is copied because `holder` releases its blob at the
        // end of each pass.
        if (!data.empty()) tables.push_back({tag, std::string(data)});
    }
    return tables.empty() ? std::string() : makeFontProgram(tables);
}

std::optional<FontSubset> subsetFont(std::string_view program,
                                     const std::vector<std::uint16_t>& glyphs, bool whole,
                                     std::string& error) {
    std::string why;
    // Validation comes first, so `whole` also rejects programs a PDF cannot use.
    const std::optional<FontFacts> facts = readFontFacts(program, why);
    if (!facts) {
        error = why;
        return std::nullopt;
    }
    // With `whole`, glyph numbers stay unchanged because nothing is renumbered.
    if (whole) return FontSubset{std::string(program), glyphs};

    Blob blob = blobOf(program);
    Face face(hb_face_create(blob.get(), 0));
    Input input(hb_subset_input_create_or_fail());
    if (!input) {
        error = "out of memory";
        return std::nullopt;
    }
    hb_set_t* kept = hb_subset_input_glyph_set(input.get());
    // Glyph 0 is always kept, even when it was not asked for.
    hb_set_add(kept, 0);
    for (std::uint16_t glyph : glyphs) hb_set_add(kept, glyph);
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    // A PDF names the glyphs by number and maps them to text itself: the character map and
    // the names go, with every table that serves layout or only the screen.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag :
         {"cmap", "name", "gasp", "GSUB", "GPOS", "GDEF", "kern", "hdmx", "VDMX", "LTSH", "DSIG",
          "vhea", "vmtx", "VORG", "BASE", "JSTF", "MATH", "STAT", "meta"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));

    Plan plan(hb_subset_plan_create_or_fail(face.get(), input.get()));
    // The plan is executed only if it could be made, so both kinds of failure end in the same
    // error.
    Face cut(plan ? hb_subset_plan_execute_or_fail(plan.get()) : nullptr);
    if (!cut) {
        error = "its file is damaged: the glyphs cannot be taken apart";
        return std::nullopt;
    }
    Blob bytes(hb_face_reference_blob(cut.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    FontSubset subset;
    subset.program.assign(data ? data : "", data ? length : 0);
    // The cut program must itself pass the same checks as its source.
    if (!readFontFacts(subset.program, why)) {
        error = "its file is damaged: the glyphs cannot be taken apart";
        return std::nullopt;
    }
    const hb_map_t* numbers = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    subset.glyphs.reserve(glyphs.size());
    for (std::uint16_t glyph : glyphs) {
        const hb_codepoint_t number = hb_map_get(numbers, glyph);
        // A glyph missing from the plan's old-to-new mapping is drawn as glyph 0.
        subset.glyphs.push_back(number == HB_MAP_VALUE_INVALID ? 0 : std::uint16_t(number));
    }
    return subset;
}

}  // namespace platform
