/*
 * Tests the PDF writer end to end by writing real files and reading them back with outside tools
 * through the support helpers. The tests cover write failures, a font that cannot be cut, the
 * document information, and the drawing state each shown line ends up with. Every writer follows
 * one order of calls: begin, add fonts, begin and end each page, then finish. Errors come back
 * through a string, prefixed with the shown name when one is given, else with the path.
 */
#include "platform/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/font_files.h"
#include "support/pdf_content.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using platform::PdfWriter;

// /dev/full takes the file but fails every write with ENOSPC: a disk that is full from the
// first page on.
TEST(PdfWriter, a_full_disk_fails_the_page_and_the_document_with_the_reason_under_the_shown_name) {
    // The second argument is the name errors are reported under instead of the real path.
    PdfWriter writer("/dev/full", "/out/main.c.pdf");
    std::string error;
    ASSERT_TRUE(writer.begin(error)) << error;  // the header is still in the buffer
    writer.beginPage(595, 842, 600, 36, 36);
    // The first failure shows at endPage, and finish then reports the same reason again.
    EXPECT_FALSE(writer.endPage(error));
    EXPECT_EQ(error, "/out/main.c.pdf: No space left on device");
    error.clear();
    EXPECT_FALSE(writer.finish("main.c", error));
    EXPECT_EQ(error, "/out/main.c.pdf: No space left on device");
}

TEST(PdfWriter, a_file_that_cannot_be_made_fails_to_begin_under_its_path) {
    PdfWriter writer("/nonexistent-folder/x.pdf");
    std::string error;
    EXPECT_FALSE(writer.begin(error));
    // Without a shown name, the error is prefixed with the path given.
    EXPECT_EQ(error, "/nonexistent-folder/x.pdf: No such file or directory");
}

}  // namespace

namespace {

using namespace font_files;

// Uses EXPECT because ASSERT works only in functions returning void. A font whose facts cannot be
// read is still returned, with default facts, and the test is already marked failed.
std::shared_ptr<const PdfWriter::Font> fontOf(const std::string& program, const std::string& name) {
    auto font = std::make_shared<PdfWriter::Font>();
    font->program = program;
    std::string error;
    auto facts = platform::readFontFacts(program, error);
    EXPECT_TRUE(facts) << error;
    if (facts) font->facts = *facts;
    font->name = name;
    font->shownName = name;
    return font;
}

// Writes `text` in glyphs of the font, one glyph per character; glyphs do not matter to the
// text the document reads back.
void writeLine(PdfWriter& writer, int font, double y, std::u32string_view text) {
    std::vector<int> characters;
    for (char32_t c : text)
        characters.push_back(writer.addCharacter(font, c, std::uint16_t(3 + c % 90), 600));
    writer.text(font, 83, 0, y, characters.data(), characters.size());
}

// Begins `writer` with the regular fixed-pitch face and an A4 page; the face's number.
int beginWithMonoPage(PdfWriter& writer) {
    std::string error;
    EXPECT_TRUE(writer.begin(error)) << error;
    const int font = writer.addFont(fontOf(read(kMonoRegular), "LiberationMono"));
    writer.beginPage(595, 842, 600, 36, 36);
    return font;
}

TEST(PdfWriter, the_document_information_carries_the_title_the_creator_and_the_creation_date) {
    TempDir dir;
    PdfWriter writer(dir / "out.pdf");
    std::string error;
    const int font = beginWithMonoPage(writer);
    writeLine(writer, font, 100, U"text");
    ASSERT_TRUE(writer.endPage(error)) << error;
    // A fixed time makes the expected stamp computable. It is formatted in local time, and only
    // its first 19 characters, the date and time without any zone part, are compared.
    const std::time_t created = 1700000000;
    // The title holds non-ASCII letters and parentheses, which a PDF string must escape, and it
    // must read back unchanged.
    ASSERT_TRUE(writer.finish("résumé (1).txt", error, created)) << error;

    EXPECT_EQ(pdfInfo(dir / "out.pdf", "Title"), "résumé (1).txt");
    EXPECT_EQ(pdfInfo(dir / "out.pdf", "Creator"), "reamwise");
    std::tm local{};
    localtime_r(&created, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    EXPECT_EQ(pdfInfo(dir / "out.pdf", "CreationDate").substr(0, 19), stamp);
    EXPECT_EQ(pdfFaults(dir / "out.pdf"), "");
}

TEST(PdfWriter, pages_without_text_and_lines_that_move_every_way_make_a_valid_document) {
    TempDir dir;
    PdfWriter writer(dir / "out.pdf");
    std::string error;
    const int font = beginWithMonoPage(writer);
    // The first page is ended with nothing drawn on it; the second page is landscape.
    ASSERT_TRUE(writer.endPage(error)) << error;
    writer.beginPage(842, 595, 600, 36, 36);
    writeLine(writer, font, 100, U"first line");
    writeLine(writer, font, 200, U"second line");  // below: the next line
    writeLine(writer, font, 300, U"third line");   // the same step again
    writeLine(writer, font, 450, U"fourth line");  // a larger step
    writeLine(writer, font, 150, U"back up");      // above
    // Parenthesis and backslash are the characters a PDF string must escape, and they must read
    // back as "(\)".
    const int chars[] = {writer.addCharacter(font, U'(', 10, 600),
                         writer.addCharacter(font, U'\\', 11, 600),
                         writer.addCharacter(font, U')', 12, 600)};
    const PdfWriter::Box clip{0, 500, 100, 600};
    // The clipped line must still come out, and the line after it checks that text is still drawn
    // once the clip is over.
    writer.text(font, 83, 0, 550, chars, 3, &clip);
    writeLine(writer, font, 700, U"after the clip");
    ASSERT_TRUE(writer.endPage(error)) << error;
    ASSERT_TRUE(writer.finish("moves", error)) << error;

    EXPECT_EQ(pdfFaults(dir / "out.pdf"), "");
    EXPECT_EQ(pdfPages(dir / "out.pdf"), 2);
    const std::string text = commandOutput("pdftotext '" + (dir / "out.pdf") + "' - 2>&1");
    for (const char* line : {"first line", "second line", "third line", "fourth line", "back up",
                             "(\\)", "after the clip"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

// The writer sets the stroke, colour and matrix of a synthetic bold or slant only when they
// change; what a box, a clip's end or invisible text changes in between is set again.
TEST(PdfWriter, synthetic_bold_and_slant_hold_through_lines_boxes_clips_and_invisible_text) {
    TempDir dir;
    PdfWriter writer(dir / "out.pdf");
    std::string error;
    const int font = beginWithMonoPage(writer);
    std::map<char32_t, int> numbers;  // each character declared once keeps its own code
    auto write = [&](std::u32string_view text, double x, double y, bool invisible = false,
                     const PdfWriter::Box* clip = nullptr) {
        std::vector<int> characters;
        for (char32_t c : text) {
            // Every character uses glyph 3, so only the codes tell them apart in the text read
            // back.
            if (!numbers.count(c)) numbers[c] = writer.addCharacter(font, c, 3, 600);
            characters.push_back(numbers[c]);
        }
        writer.text(font, 83, x, y, characters.data(), characters.size(), clip, invisible);
    };
    // 0x1F3A93 comes back as 31/255, 58/255 and 147/255, which is the "0.122 0.227 0.576 RG"
    // expected below.
    writer.setTextColor(0x1F3A93);
    // The table below expects a non-zero first value to read back as fill-and-stroke text, mode 2,
    // with that line width. It expects the second value as the shear, with 0.2126 read back as
    // 0.213.
    writer.setSynthesis(4, 0);
    write(U"bold", 0, 100);
    write(U"hidden", 600, 100, true);
    write(U"again", 1200, 100);
    // The box strokes at width 2.5, so "boxed" keeps width 4 and the blue stroke only if the
    // writer sets them again after the box.
    writer.box({0, 120, 100, 180}, 2.5);
    write(U"boxed", 0, 200);
    writer.setTextColor(0);
    writer.setSynthesis(0, 0.2126);
    write(U"slanted", 0, 300);
    write(U"below", 0, 400);
    writer.setSynthesis(0, 0);
    write(U"upright", 0, 500);
    writer.setTextColor(0x1F3A93);
    writer.setSynthesis(6, 0);
    const PdfWriter::Box clip{0, 550, 1000, 650};
    write(U"clipped", 0, 600, false, &clip);
    write(U"outside", 0, 700);
    writer.setSynthesis(0, 0);
    write(U"plain", 0, 800);
    ASSERT_TRUE(writer.endPage(error)) << error;
    ASSERT_TRUE(writer.finish("synthetic", error)) << error;
    EXPECT_EQ(pdfFaults(dir / "out.pdf"), "");

    const std::string blue = "0.122 0.227 0.576 RG";
    struct Expected {
        const char* text;
        int mode;
        double lineWidth;  // when stroked
        std::string stroke;
        double shear;
    };
    const Expected table[] = {
        {"bold", 2, 4, blue, 0},  {"hidden", 3, 0, "", 0},      {"again", 2, 4, blue, 0},
        {"boxed", 2, 4, blue, 0}, {"slanted", 0, 0, "", 0.213}, {"below", 0, 0, "", 0.213},
        {"upright", 0, 0, "", 0}, {"clipped", 2, 6, blue, 0},   {"outside", 2, 6, blue, 0},
        {"plain", 0, 0, "", 0},
    };
    const std::vector<ShownText> shown = shownTexts(dir / "out.pdf");
    for (const Expected& e : table) {
        SCOPED_TRACE(e.text);
        const ShownText s = shownWith(shown, e.text);
        ASSERT_EQ(s.text, e.text);
        EXPECT_EQ(s.mode, e.mode);
        // Line width and stroke colour matter only when stroking, so they are checked only for
        // mode 2. Mode 0, plain fill, and mode 3, invisible, skip them.
        if (e.mode == 2) {
            EXPECT_EQ(s.lineWidth, e.lineWidth);
            EXPECT_EQ(s.stroke, e.stroke);
        }
        EXPECT_EQ(s.shear, e.shear);
        if (e.shear != 0) {
            EXPECT_EQ(s.x, 0);  // each slanted line stands at its own left edge
        }
    }
    // The box is outlined in black, whatever the text before it was stroked in.
    const std::string content =
        commandOutput("qpdf --qdf --object-streams=disable '" + (dir / "out.pdf") + "' -");
    // The qdf form leaves content streams uncompressed, so the box's black stroke colour and its
    // width can be found as plain text.
    EXPECT_NE(content.find("0 G\n2.5 w "), std::string::npos) << content;
    // The text reads back whole.
    const std::string text = pdfText(dir / "out.pdf");
    for (const Expected& e : table) EXPECT_NE(text.find(e.text), std::string::npos) << e.text;
}

TEST(PdfWriter, a_font_that_cannot_be_cut_fails_the_document_naming_the_font) {
    auto tables = tablesOf(read(kCffMono));
    std::string& cff = tables["CFF "];
    for (size_t i = 4; i < cff.size(); i += 3) cff[i] = char(0xFF);
    TempDir dir;
    PdfWriter writer(dir / "out.pdf", "/out/main.c.pdf");
    std::string error;
    ASSERT_TRUE(writer.begin(error)) << error;
    const int font = writer.addFont(fontOf(programOf(tables), "Broken Mono"));
    writer.beginPage(595, 842, 600, 36, 36);
    writeLine(writer, font, 100, U"text");
    ASSERT_TRUE(writer.endPage(error)) << error;
    // endPage still succeeds: the broken font fails only at finish, where it is cut. The message
    // names both the shown file and the font.
    EXPECT_FALSE(writer.finish("main.c", error));
    EXPECT_EQ(error,
              "/out/main.c.pdf: the font Broken Mono cannot be embedded: its file is damaged: the "
              "glyphs cannot be taken apart");
}

}  // namespace
