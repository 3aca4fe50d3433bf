/*
 * Checks reading a font's facts, cutting a font down to chosen glyphs and taking one face out of a
 * collection. Damage is made by splitting a font into its tables with tablesOf, changing one table
 * and reassembling the font with programOf. HarfBuzz serves as a separate reader: glyphOf finds a
 * character's glyph in the original font, and shapeOf measures a glyph so a subset's copy can be
 * compared with the original's.
 */
#include "platform/pdf/font_subset.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <set>
#include <string>
#include <vector>

#include "support/font_files.h"

namespace {

using namespace font_files;
using platform::FontFacts;
using platform::readFontFacts;
using platform::subsetFont;

// The outline box and the advance of a glyph, as a renderer finds them.
struct GlyphShape {
    hb_glyph_extents_t box;
    int advance;
    // Equal only when all four extent values and the advance match, so a glyph moved or rescaled
    // by subsetting shows up as a difference.
    bool operator==(const GlyphShape& o) const {
        return box.x_bearing == o.box.x_bearing && box.y_bearing == o.box.y_bearing &&
               box.width == o.box.width && box.height == o.box.height && advance == o.advance;
    }
};

GlyphShape shapeOf(const std::string& program, unsigned glyph) {
    // The blob reads the string's bytes in place in read-only mode, so program must outlive it.
    // All three HarfBuzz objects are destroyed before returning: font, then face, then blob.
    hb_blob_t* blob = hb_blob_create(program.data(), unsigned(program.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    GlyphShape shape{};
    hb_font_get_glyph_extents(font, glyph, &shape.box);
    shape.advance = hb_font_get_glyph_h_advance(font, glyph);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return shape;
}

// The glyph of character `c` in a font program (its cmap).
unsigned glyphOf(const std::string& program, char32_t c) {
    hb_blob_t* blob = hb_blob_create(program.data(), unsigned(program.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    // Starting at 0 means a character the cmap lacks comes back as glyph 0, which the subset test
    // refuses.
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font, c, &glyph);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyph;
}

TEST(FontFacts, are_read_from_true_type_and_cff_faces) {
    struct Case {
        std::string path;
        bool cff;
        int unitsPerEm;
        bool italic;
    };
    for (const Case& c :
         {Case{kMonoRegular, false, 2048, false}, Case{kMonoItalic, false, 2048, true},
          Case{kCffMono, true, 1000, false}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        const std::optional<FontFacts> facts = readFontFacts(read(c.path), error);
        ASSERT_TRUE(facts) << error;
        EXPECT_EQ(facts->cff, c.cff);
        EXPECT_EQ(facts->unitsPerEm, c.unitsPerEm);
        EXPECT_EQ(facts->italic, c.italic);
        // A face counts as italic exactly when its italic angle is negative, so both checks must
        // agree with the case.
        EXPECT_EQ(facts->italicAngle < 0, c.italic);
        EXPECT_TRUE(facts->fixedPitch);
        EXPECT_GT(facts->ascent, 0);
        EXPECT_LT(facts->descent, 0);
        EXPECT_LT(facts->bbox[0], facts->bbox[2]);
        EXPECT_LT(facts->bbox[1], facts->bbox[3]);
        EXPECT_TRUE(facts->embeddable);
        EXPECT_TRUE(facts->subsettable);
    }
}

TEST(FontFacts, the_licence_bits_decide_whether_and_how_the_font_goes_in) {
    struct Case {
        unsigned fsType;
        bool embeddable;
        bool subsettable;
    };
    const Case cases[] = {
        {0x0000, true, true},    // installable
        {0x0002, false, true},   // restricted licence
        {0x0004, true, true},    // preview and print
        {0x0008, true, true},    // editable
        {0x0006, true, true},    // restricted, yet preview and print allowed
        {0x0200, false, true},   // bitmaps only: no outlines
        {0x0100, true, false},   // the whole font or nothing
        {0x0102, false, false},  // restricted and not to be cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsType);
        // Each case starts from a fresh copy of the regular font's tables and changes only the
        // value at offset 8 of OS/2, so one case's value never carries into the next.
        auto tables = tablesOf(read(kMonoRegular));
        put16(tables["OS/2"], 8, c.fsType);
        std::string error;
        const auto facts = readFontFacts(programOf(tables), error);
        // Every value must still be read successfully; the licence comes back as the two flags,
        // not as a refusal.
        ASSERT_TRUE(facts) << error;
        EXPECT_EQ(facts->embeddable, c.embeddable);
        EXPECT_EQ(facts->subsettable, c.subsettable);
    }
}

TEST(FontFacts, a_damaged_program_is_refused_with_the_reason) {
    const std::string font = read(kMonoRegular);
    ASSERT_FALSE(font.empty());
    // Applies one change to a fresh table map of the unchanged font and reassembles it, so each
    // case carries exactly one fault.
    auto changed = [&](auto change) {
        auto tables = tablesOf(font);
        change(tables);
        return programOf(tables);
    };
    struct Case {
        const char* what;
        std::string program;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", "", "not a TrueType or OpenType font"},
        {"text", std::string(5000, 'x'), "not a TrueType or OpenType font"},
        {"the first half", font.substr(0, font.size() / 2), "cut short"},
        {"a wrong header mark", changed([](auto& t) { t["head"][12] = 0; }), "header tables"},
        {"a short hhea", changed([](auto& t) { t["hhea"].resize(20); }), "header tables"},
        {"a short hmtx", changed([](auto& t) { t["hmtx"].resize(40); }), "metrics disagree"},
        {"too many glyphs", changed([](auto& t) { put16(t["maxp"], 4, 0xFFFF); }),
         "metrics disagree"},
        {"no units", changed([](auto& t) { put16(t["head"], 18, 1); }), "units per em"},
        {"no outlines", changed([](auto& t) { t.erase("glyf"); }), "no outlines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(readFontFacts(c.program, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Cleared so the next check finds the reason in subsetFont's own message, not in one left
        // by readFontFacts; both must refuse with the same reason.
        error.clear();
        EXPECT_FALSE(subsetFont(c.program, {1, 2, 3}, false, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(FontSubset, keeps_the_glyphs_asked_for_with_their_shapes_and_little_else) {
    for (const std::string& path : {kMonoRegular, kCffMono}) {
        SCOPED_TRACE(path);
        const std::string font = read(path);
        std::vector<std::uint16_t> glyphs;
        // The 17 characters of "int main(void) {}" give 13 distinct glyphs, since i, n and the
        // space repeat. The subset must hold those 13 plus glyph 0, which makes 14.
        for (char32_t c : std::u32string(U"int main(void) {}"))
            glyphs.push_back(std::uint16_t(glyphOf(font, c)));
        const std::set<std::uint16_t> distinct(glyphs.begin(), glyphs.end());
        ASSERT_EQ(distinct.count(0), 0u) << "every character is in the font";

        std::string error;
        const auto subset = subsetFont(font, glyphs, false, error);
        ASSERT_TRUE(subset) << error;
        // The subset must come to less than a fifth of the original's size.
        EXPECT_LT(subset->program.size() * 5, font.size());
        EXPECT_EQ(glyphCount(subset->program), distinct.size() + 1) << "and glyph 0";
        ASSERT_EQ(subset->glyphs.size(), glyphs.size());
        // Each asked-for glyph gets a non-zero new number whose shape matches the original's. Two
        // positions share a new number exactly when they shared the old one.
        for (size_t i = 0; i < glyphs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(subset->glyphs[i], 0);
            EXPECT_EQ(shapeOf(subset->program, subset->glyphs[i]), shapeOf(font, glyphs[i]));
            for (size_t k = 0; k < i; ++k)
                EXPECT_EQ(subset->glyphs[k] == subset->glyphs[i], glyphs[k] == glyphs[i]);
        }
        EXPECT_TRUE(readFontFacts(subset->program, error)) << error;
        const auto tables = tablesOf(subset->program);
        // These tables must be absent from the subset.
        for (const char* dropped : {"name", "cmap", "fpgm", "prep", "cvt ", "GSUB", "GPOS"})
            EXPECT_EQ(tables.count(dropped), 0u) << dropped;
    }
}

TEST(FontSubset, a_glyph_the_font_does_not_have_becomes_glyph_zero) {
    const std::string font = read(kMonoRegular);
    std::string error;
    // New numbers follow the order asked: 36 becomes 1 and 37 becomes 2, while 60000, which the
    // font lacks, maps to 0. The subset then holds glyph 0 and those two, 3 glyphs in all.
    const auto subset = subsetFont(font, {36, 60000, 37}, false, error);
    ASSERT_TRUE(subset) << error;
    EXPECT_EQ(subset->glyphs, (std::vector<std::uint16_t>{1, 0, 2}));
    EXPECT_EQ(glyphCount(subset->program), 3u);
}

TEST(FontSubset, a_font_not_to_be_cut_goes_in_whole_with_its_glyphs_in_place) {
    const std::string font = read(kMonoRegular);
    std::string error;
    // With the third argument true, the program comes back byte for byte and every glyph number
    // passes through unchanged, 1000 included.
    const auto subset = subsetFont(font, {36, 37, 1000}, true, error);
    ASSERT_TRUE(subset) << error;
    EXPECT_EQ(subset->program, font);
    EXPECT_EQ(subset->glyphs, (std::vector<std::uint16_t>{36, 37, 1000}));
}

TEST(FontSubset, a_cff_table_that_cannot_be_taken_apart_fails_the_subset) {
    auto tables = tablesOf(read(kCffMono));
    std::string& cff = tables["CFF "];
    // Overwrites every third byte of the CFF table from offset 4 and leaves the other tables
    // intact. The facts still read, but the subset must fail with a message containing "damaged".
    for (size_t i = 4; i < cff.size(); i += 3) cff[i] = char(0xFF);
    std::string error;
    EXPECT_TRUE(readFontFacts(programOf(tables), error)) << "its header tables are sound";
    EXPECT_FALSE(subsetFont(programOf(tables), {1, 2, 3}, false, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(FontFace, is_taken_from_a_collection_by_its_index) {
    const std::string regular = read(kMonoRegular);
    const std::string bold = read(kMonoBold);
    // Builds a two-face collection: index 0 must give back the regular face's tables and index 1
    // the bold face's.
    const std::string file = collection({regular, bold});
    for (unsigned index : {0u, 1u}) {
        SCOPED_TRACE(index);
        const std::string face = platform::extractFace(file, index);
        const std::string& original = index == 0 ? regular : bold;
        std::string error;
        EXPECT_TRUE(readFontFacts(face, error)) << error;
        auto got = tablesOf(face);
        auto expected = tablesOf(original);
        for (const char* tag : {"head", "hmtx", "glyf", "OS/2", "cmap", "name"})
            EXPECT_TRUE(got[tag] == expected[tag]) << tag;
    }
    // An index past the last face, or bytes that are not a font, give an empty string.
    EXPECT_EQ(platform::extractFace(file, 2), "");
    EXPECT_EQ(platform::extractFace("not a font at all", 0), "");
    // A lone font, not a collection, also yields its own face for index 0.
    EXPECT_EQ(tablesOf(platform::extractFace(regular, 0))["glyf"], tablesOf(regular)["glyf"]);
}

}  // namespace
