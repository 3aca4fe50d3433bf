// The faces a PDF document is printed in: each goes in as a subset of the glyphs the document
// uses, in the face asked for (TrueType, CFF-based OpenType, a face of a collection), and a
// face that cannot go in fails its document with a message that names it.
#include <gtest/gtest.h>

#include <QString>
#include <regex>

#include "platform/devices/font_program.h"
#include "platform/devices/pdf_device_context.h"
#include "platform/fonts/font_database.h"
#include "support/font_files.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

DeviceMode a4() {
    DeviceMode m;
    m.fields = kHasOrientation | kHasPaperSize;
    m.orientation = kOrientPortrait;
    m.paperSize = kPaperA4;
    return m;
}

FontRequest fontNamed(const std::string& face, int weight = kWeightNormal) {
    FontRequest lf;
    lf.height = -83;  // 10 points at 600 dpi
    lf.weight = weight;
    lf.setFaceName(face);
    return lf;
}

// The lines pdffonts prints for the fonts of a document, without its two heading lines.
std::vector<std::string> fontsOf(const std::string& pdf) {
    // Errors are merged into the output, so a pdffonts failure also appears among the lines
    // returned.
    const std::string out = commandOutput("pdffonts '" + pdf + "' 2>&1");
    std::vector<std::string> lines;
    size_t at = 0;
    // The first two lines are the column heading and its row of dashes; every later line describes
    // one font.
    for (int line = 0; at < out.size(); ++line) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (line >= 2) lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class PdfFonts : public ::testing::Test {
  protected:
    // Faces made for the tests from Liberation Mono, known to this process only.
    static void SetUpTestSuite() {
        using namespace font_files;
        // The result is lowered by one, so a return of 0 fails the ASSERT_GE just as a negative
        // return does.
        auto add = [](const std::string& program) { return platform::addFontData(program) - 1; };
        ASSERT_GE(add(collection({renamed(kMonoRegular, "Collected Mono", "Regular"),
                                  renamed(kMonoBold, "Collected Mono", "Bold")})),
                  0);
        ASSERT_GE(add(renamed(kMonoRegular, "Restricted Mono", "Regular", 0x0002)), 0);
        auto damaged = tablesOf(renamed(kMonoRegular, "Damaged Mono"));
        damaged["head"][12] = 0;  // the header's mark
        ASSERT_GE(add(programOf(damaged)), 0);
    }

    // gtest builds a new fixture for each test, so every test gets an empty folder and its own
    // context.
    TempDir dir;
    PdfDeviceContext dc{std::make_unique<FolderSink>(dir.path()), a4()};

    // Prints `lines` on one page in `font` as document `title`; the result of endDoc.
    int print(const std::string& title, DeviceContext::FontId font,
              const std::vector<std::string>& lines) {
        dc.selectFont(font);
        // When startDoc fails there is no document to end, so nothing else is called.
        if (dc.startDoc(title) < 0) return -1;
        dc.startPage();
        int y = 0;
        for (const std::string& line : lines) {
            dc.drawTextAt(0, y, line);
            y += 100;
        }
        // After a failed page the document is still ended, so the context is ready for the next
        // document; the later tests rely on that.
        if (dc.endPage() < 0) {
            dc.endDoc();
            return -1;
        }
        return dc.endDoc();
    }
};

TEST_F(PdfFonts, an_open_type_face_with_cff_outlines_is_embedded_as_itself) {
    // Qt reads this family from its Type 1 files; the OpenType file of the face goes in.
    const auto font = dc.createFont(fontNamed("Nimbus Mono PS"));
    ASSERT_GE(print("nimbus.c", font, {"int main(void) { return 0; }"}), 0) << dc.lastError();
    const auto fonts = fontsOf(dc.destination());
    ASSERT_EQ(fonts.size(), 1u);
    // The six capital letters and the plus sign are the subset tag, and the three yes columns are
    // embedded, subset and Unicode map.
    EXPECT_TRUE(std::regex_search(
        fonts[0],
        std::regex("^[A-Z]{6}\\+NimbusMonoPSRegular +CID Type 0C \\(OT\\) .* yes yes yes")))
        << fonts[0];
    EXPECT_NE(pdfText(dc.destination()).find("int main(void) { return 0; }"), std::string::npos);
    EXPECT_EQ(pdfFaults(dc.destination()), "");
}

TEST_F(PdfFonts, each_face_of_a_collection_is_embedded_as_itself) {
    const auto regular = dc.createFont(fontNamed("Collected Mono"));
    const auto bold = dc.createFont(fontNamed("Collected Mono", kWeightBold));
    ASSERT_GE(dc.startDoc("collected.c"), 0);
    dc.startPage();
    dc.selectFont(regular);
    dc.drawTextAt(0, 0, "regular text");
    dc.selectFont(bold);
    dc.drawTextAt(0, 100, "bold text");
    ASSERT_GE(dc.endPage(), 0) << dc.lastError();
    ASSERT_GE(dc.endDoc(), 0) << dc.lastError();

    const auto fonts = fontsOf(dc.destination());
    ASSERT_EQ(fonts.size(), 2u);
    // pdffonts lists the fonts in the order they are used, first regular and then bold; each face
    // keeps its own name inside the collection.
    EXPECT_TRUE(std::regex_search(fonts[0], std::regex("^[A-Z]{6}\\+CollectedMonoRegular +CID "
                                                       "TrueType .* yes yes yes")))
        << fonts[0];
    EXPECT_TRUE(std::regex_search(fonts[1], std::regex("^[A-Z]{6}\\+CollectedMonoBold +CID "
                                                       "TrueType .* yes yes yes")))
        << fonts[1];
    const std::string text = pdfText(dc.destination());
    EXPECT_NE(text.find("regular text"), std::string::npos) << text;
    EXPECT_NE(text.find("bold text"), std::string::npos) << text;
}

TEST_F(PdfFonts, a_face_that_cannot_go_in_fails_the_document_by_name_and_the_next_document_prints) {
    struct Case {
        std::string face;
        std::string reason;
    };
    for (const Case& c :
         {Case{"Restricted Mono", "its licence does not allow it"},
          Case{"Damaged Mono",
               "its file is damaged: the header tables are missing or cut short"}}) {
        SCOPED_TRACE(c.face);
        const auto font = dc.createFont(fontNamed(c.face));
        EXPECT_LT(print("main.c", font, {"int main(void) {}"}), 0);
        // The message names the destination file, then the face with its style, then the reason.
        EXPECT_EQ(dc.lastError(), dir / "main.c.pdf" + ": the font " + c.face +
                                      " Regular cannot be embedded: " + c.reason);
        EXPECT_TRUE(filesIn(dir.path()).empty());

        const auto listing = dc.createFont(fontNamed("Liberation Mono"));
        ASSERT_GE(print("next.c", listing, {"return 0;"}), 0) << dc.lastError();
        EXPECT_NE(pdfText(dir / "next.c.pdf").find("return 0;"), std::string::npos);
        // Removed so that the next case's check for an empty folder holds.
        std::filesystem::remove(dir / "next.c.pdf");
    }
}

TEST_F(PdfFonts, only_families_that_can_go_in_are_embeddable) {
    EXPECT_TRUE(familyEmbeddable("Liberation Mono"));
    EXPECT_TRUE(familyEmbeddable("Nimbus Mono PS"));
    // The family name with its foundry in brackets must resolve to the same face.
    EXPECT_TRUE(familyEmbeddable("Nimbus Mono PS [urw]"));  // the foundry of its Type 1 files
    EXPECT_TRUE(familyEmbeddable("Collected Mono"));
    EXPECT_FALSE(familyEmbeddable("Restricted Mono"));
    EXPECT_FALSE(familyEmbeddable("Damaged Mono"));
}

TEST_F(PdfFonts,
       more_characters_than_one_byte_codes_go_on_in_a_second_subset_and_read_back_exactly) {
    // 400 different letters, and the characters a PDF string must escape.
    std::vector<std::string> lines;
    QString line;
    // Code points 0x100 to 0x28F make 400 letters, which is exactly 10 lines of 40, so nothing is
    // left over in `line`.
    for (char32_t c = 0x100; c < 0x290; ++c) {
        line += QString::fromUcs4(&c, 1);
        if (line.size() == 40) lines.push_back(line.toStdString()), line.clear();
    }
    // Unbalanced parentheses and backslashes, which must be escaped inside a PDF string.
    lines.push_back("(a) \\ (b)) \\\\ ((");
    const auto font = dc.createFont(fontNamed("Liberation Mono"));
    ASSERT_GE(print("letters.txt", font, lines), 0) << dc.lastError();

    const auto fonts = fontsOf(dc.destination());
    // A one-byte code reaches at most 256 glyphs, so the 400 letters plus ASCII need a second
    // subset of the same face.
    ASSERT_EQ(fonts.size(), 2u);
    for (const std::string& f : fonts)
        EXPECT_TRUE(std::regex_search(f, std::regex("^[A-Z]{6}\\+LiberationMonoRegular .* yes yes "
                                                    "yes")))
            << f;
    const std::string text = pdfText(dc.destination());
    for (const std::string& l : lines) EXPECT_NE(text.find(l), std::string::npos) << l;
    EXPECT_EQ(pdfFaults(dc.destination()), "");
}

}  // namespace
