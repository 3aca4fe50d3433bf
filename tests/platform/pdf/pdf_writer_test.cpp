#include "platform/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "support/font_files.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using platform::PdfWriter;

// /dev/full takes the file but fails every write with ENOSPC: a disk that is full from the
// first page on.
TEST(PdfWriter, a_full_disk_fails_the_page_and_the_document_with_the_reason_under_the_shown_name) {
    PdfWriter writer("/dev/full", "/out/main.c.pdf");
    std::string error;
    ASSERT_TRUE(writer.begin(error)) << error;  // the header is still in the buffer
    writer.beginPage(595, 842, 600, 36, 36);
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
    EXPECT_EQ(error, "/nonexistent-folder/x.pdf: No such file or directory");
}

}  // namespace

namespace {

using namespace font_files;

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

TEST(PdfWriter, the_document_information_carries_the_title_the_creator_and_the_creation_date) {
    TempDir dir;
    PdfWriter writer(dir / "out.pdf");
    std::string error;
    ASSERT_TRUE(writer.begin(error)) << error;
    const int font = writer.addFont(fontOf(read(kMonoRegular), "LiberationMono"));
    writer.beginPage(595, 842, 600, 36, 36);
    writeLine(writer, font, 100, U"text");
    ASSERT_TRUE(writer.endPage(error)) << error;
    const std::time_t created = 1700000000;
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
    ASSERT_TRUE(writer.begin(error)) << error;
    const int font = writer.addFont(fontOf(read(kMonoRegular), "LiberationMono"));
    writer.beginPage(595, 842, 600, 36, 36);
    ASSERT_TRUE(writer.endPage(error)) << error;
    writer.beginPage(842, 595, 600, 36, 36);
    writeLine(writer, font, 100, U"first line");
    writeLine(writer, font, 200, U"second line");  // below: the next line
    writeLine(writer, font, 300, U"third line");   // the same step again
    writeLine(writer, font, 450, U"fourth line");  // a larger step
    writeLine(writer, font, 150, U"back up");      // above
    const int chars[] = {writer.addCharacter(font, U'(', 10, 600),
                         writer.addCharacter(font, U'\\', 11, 600),
                         writer.addCharacter(font, U')', 12, 600)};
    const PdfWriter::Box clip{0, 500, 100, 600};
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
    EXPECT_FALSE(writer.finish("main.c", error));
    EXPECT_EQ(error,
              "/out/main.c.pdf: the font Broken Mono cannot be embedded: its file is damaged: the "
              "glyphs cannot be taken apart");
}

}  // namespace
