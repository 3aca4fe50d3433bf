// The preview draws with Qt's font engine while the printer measures with the font library;
// both must agree on every installed face: which face a request resolves to (a family's
// nearest style, or the fixed-pitch face fontconfig offers for a missing family), the name it
// goes by, and its metrics, glyphs and advances at any size, to the 26.6 fixed-point unit.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <memory>

#include "platform/fonts/font_database.h"
#include "platform/fonts/font_face.h"

namespace {

using namespace platform;

QRawFont toolkitFace(const std::string& family, int weight, bool italic, int pixelSize) {
    QFont font(QString::fromStdString(family));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setPixelSize(pixelSize);
    return QRawFont::fromFont(font);
}

// The differences between the toolkit's face and ours, empty when there are none.
std::string differences(const QRawFont& raw, const FontFace& face) {
    std::string out;
    auto check = [&](const char* what, double a, double b) {
        if (a != b)
            out += std::string(what) + " " + std::to_string(a) + " vs " + std::to_string(b) + "; ";
    };
    check("pixel size", raw.pixelSize(), face.pixelSize());
    check("ascent", raw.ascent(), face.ascent());
    check("descent", raw.descent(), face.descent());
    check("leading", raw.leading(), face.leading());
    check("average width", raw.averageCharWidth(), face.averageCharWidth());
    std::u32string characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) characters += c;
    characters += U"\t\u00A0\u00E9\u20AC\u2500\u4E2D\U0001F600\u0001";
    for (char32_t c : characters) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
        check(("glyph of U+" + std::to_string(unsigned(c))).c_str(), glyph, face.glyphIndex(c));
        const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
        check(("advance of U+" + std::to_string(unsigned(c))).c_str(),
              advance.isEmpty() ? 0 : advance.front().x(), face.advance(glyph));
    }
    const QByteArray name = raw.fontTable("name");
    if (std::string(name.constData(), size_t(name.size())) != face.table("name"))
        out += "another face; ";
    return out;
}

TEST(ToolkitMatch, lists_the_families_the_font_dialog_offers) {
    std::vector<std::string> toolkit;
    for (const QString& family : QFontDatabase::families()) toolkit.push_back(family.toStdString());
    EXPECT_EQ(installedFamilies(), toolkit);
}

TEST(ToolkitMatch, every_request_resolves_to_the_same_face_with_the_same_figures) {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
    // The default face (missing, printed in its metric twin), missing families, a generic
    // family with no file of its own, a name in other case, and a foundry asked for.
    for (const char* name :
         {"Courier New", "No Such Family", "Monospace", "liberation mono", "Nimbus Mono PS [UKWN]"})
        names.push_back(name);
    int compared = 0;
    for (const std::string& name : names)
        for (const int weight : {400, 700})
            for (const bool italic : {false, true})
                for (const int size : {9, 13, 83, 117}) {
                    SCOPED_TRACE(name + (weight == 700 ? " bold" : "") + (italic ? " italic" : "") +
                                 " at " + std::to_string(size));
                    const QRawFont raw = toolkitFace(name, weight, italic, size);
                    const std::optional<MatchedFace> match =
                        matchFace(name, weight, italic, size, true);
                    ASSERT_TRUE(match);
                    ASSERT_TRUE(raw.isValid());
                    EXPECT_EQ(match->family, raw.familyName().toStdString());
                    std::string bytes;
                    ASSERT_TRUE(readFontFile(match->file.path, bytes));
                    const FontFace face =
                        FontFace::fromData(std::make_shared<const std::string>(bytes),
                                           match->file.index, size, match->family);
                    EXPECT_EQ(face.styleName(), raw.styleName().toStdString());
                    EXPECT_EQ(differences(raw, face), "");
                    // Sized again, as a font asked for by its cell height is.
                    QRawFont resized = raw;
                    resized.setPixelSize(size * 2 + 1);
                    EXPECT_EQ(differences(resized, face.withPixelSize(size * 2 + 1)), "");
                    ++compared;
                }
    EXPECT_GT(compared, 100);
}

TEST(ToolkitMatch, a_face_read_from_its_own_program_measures_the_same) {
    // Fallback faces and the faces taken for Type 1 files are read from their programs.
    for (const char* family : {"Liberation Mono", "DejaVu Sans", "Nimbus Mono PS [UKWN]"}) {
        SCOPED_TRACE(family);
        const std::optional<MatchedFace> match = matchFace(family, 400, false, 83, true);
        ASSERT_TRUE(match);
        std::string bytes;
        ASSERT_TRUE(readFontFile(match->file.path, bytes));
        QRawFont raw;
        raw.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), 83,
                         QFont::PreferNoHinting);
        const FontFace face = FontFace::fromData(std::make_shared<const std::string>(bytes), 0, 83);
        EXPECT_EQ(face.familyName(), raw.familyName().toStdString());
        EXPECT_EQ(face.styleName(), raw.styleName().toStdString());
        EXPECT_EQ(differences(raw, face), "");
    }
}

}  // namespace
