// Listings read as UTF-8, with wrapped lines, on the built-in PDF printer: the text reads back
// as it is in the file, characters come from fallback faces or print as a box, and the
// characters stay on the listing font's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/devices/pdf_driver.h"
#include "support/pdf_text.h"
#include "support/reporting_host.h"
#include "support/temp_dir.h"

namespace {

class NotingHost : public ReportingHost {
  public:
    explicit NotingHost(const std::string& folder)
        : ReportingHost(
              {platform::PdfDriver::kDriverName, platform::PdfDriver::kDeviceName, folder}, a4()) {
        listing.timeFormat = "%Y-%m-%d";
    }
    std::vector<TextNotes> notes;
    void textNoted(std::string_view, const TextNotes& n) override { notes.push_back(n); }

  private:
    static platform::DeviceMode a4() {
        platform::DeviceMode m;
        m.fields = platform::kHasPaperSize;
        m.paperSize = platform::kPaperA4;
        return m;
    }
};

// A word pdftotext found, with its left and right edges and its top in points.
struct Word {
    std::string text;
    double left;
    double right = 0;
    double top = 0;
};

std::vector<Word> pdfWords(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> out;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        out.push_back({(*it)[4].str(), std::stod((*it)[1].str()), std::stod((*it)[3].str()),
                       std::stod((*it)[2].str())});
    return out;
}

const Word* wordOf(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    ADD_FAILURE() << "no word " << text;
    return nullptr;
}

double leftOf(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return w.left;
    ADD_FAILURE() << "no word " << text;
    return -1;
}

class PdfTextModes : public ::testing::Test {
  protected:
    TempDir sources;
    TempDir out;
};

TEST_F(PdfTextModes, utf8_text_reads_back_with_invalid_bytes_as_replacement_characters) {
    const std::string file =
        sources.write("intl.txt",
                      "na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC\n"
                      "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\n"
                      "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\n"
                      "\xE4\xB8\xAD\tTAB\n"
                      "abcd\tTAB2\n"
                      "snow \xE2\x98\x83 man\n"
                      "bad \xFF byte\n");
    NotingHost host(out.path());
    host.listing.encoding = "utf-8";
    host.listing.tabs = 4;
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);

    const std::string pdf = out / "intl.txt.pdf";
    EXPECT_EQ(pdfFaults(pdf), "");
    const std::string text = pdfText(pdf);
    for (const char* line :
         {"1: naïve café — ü", "2: Ελληνικά", "3: Русский", "6: snow ☃ man", "7: bad \uFFFD byte"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_NE(text.find("中"), std::string::npos) << text;

    // The snowman comes from a fallback face, embedded beside the listing font.
    const std::string fonts = commandOutput("pdffonts '" + pdf + "' 2>/dev/null");
    EXPECT_GE(std::count(fonts.begin(), fonts.end(), '+'), 2) << fonts;

    // The wide character takes two cells: the tab after it stops at cell 4, as after "abcd"
    // it stops at cell 8, one tab width further on.
    const std::vector<Word> words = pdfWords(pdf);
    const double cell = (leftOf(words, "TAB2") - leftOf(words, "abcd")) / 8;
    EXPECT_NEAR(leftOf(words, "TAB") - leftOf(words, "abcd"), 4 * cell, 0.5);

    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].replaced, 1u);
    EXPECT_EQ(host.notes[0].noGlyph, 1u);  // no installed face has 中
}

TEST_F(PdfTextModes, a_character_no_installed_font_has_prints_as_a_box_and_is_counted) {
    // A character from a private use area that no installed face draws.
    const std::string file = sources.write("box.txt", "a\xEE\x80\x80z \xEE\x80\x80\n");
    NotingHost host(out.path());
    host.listing.encoding = "utf-8";
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);
    EXPECT_EQ(pdfFaults(out / "box.txt.pdf"), "");
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].noGlyph, 2u);
    EXPECT_NE(pdfText(out / "box.txt.pdf").find("1: a\uE000z"), std::string::npos);
}

TEST_F(PdfTextModes, the_heading_keeps_the_listing_fonts_own_glyphs_and_advances) {
    // Fallback faces and cells are for the lines of the file: a path holding characters the
    // listing font lacks prints in the heading as it always has, in the listing font alone.
    const std::string file = sources.write("snow\xE2\x98\x83\xE4\xB8\xAD.txt", "plain\n");
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "utf-8" : "defaults");
        NotingHost host(out.path());
        host.listing.encoding = utf8 ? "utf-8" : "";
        host.files.addToQueue({file});
        ASSERT_EQ(printQueue(host), RunResult::Completed);
        const std::string pdf = out / "snow\xE2\x98\x83\xE4\xB8\xAD.txt.pdf";
        const std::string fonts = commandOutput("pdffonts '" + pdf + "' 2>/dev/null");
        EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '+'), 1) << fonts;
        ASSERT_EQ(host.notes.size(), 1u);
        EXPECT_EQ(host.notes[0].noGlyph, 0u);
        EXPECT_NE(pdfText(pdf).find("1: plain"), std::string::npos);
        std::filesystem::remove(pdf);
    }
}

TEST_F(PdfTextModes, a_wrapped_line_loses_no_character_and_the_next_keeps_its_number) {
    std::string line;
    for (int i = 0; i < 600; ++i) line += char('a' + i % 26);
    const std::string file = sources.write("long.txt", "first\n" + line + "\nthird\n");
    NotingHost host(out.path());
    host.listing.wrap = true;
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);

    const std::string pdf = out / "long.txt.pdf";
    EXPECT_EQ(pdfFaults(pdf), "");
    const std::string text = commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("3: third"), std::string::npos) << text;
    // The rows of line 2, with their continuation marks taken out, give the line back.
    std::vector<std::string> rows;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        rows.push_back(text.substr(at, end - at));
    }
    auto row = std::find_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.rfind("2: ", 0) == 0; });
    ASSERT_NE(row, rows.end()) << text;
    std::string joined = row->substr(3);
    for (++row; row != rows.end() && row->rfind("+ ", 0) == 0; ++row)
        joined += row->substr(row->find_first_not_of(' ', 1));
    EXPECT_EQ(joined, line) << text;
}

// Lines whose characters take other than one cell each, and characters no face has: each word
// read back starts on the cell the widths of the characters before it give, so what follows a
// mark, a joiner, an emoji sequence, a flag or a box never moves.
TEST_F(PdfTextModes, every_cluster_reads_back_on_its_own_cells) {
    const std::string file = sources.write(
        "cells.txt",
        "abcd\tREF\n"                                             // the grid
        "\u092E\u0902\u0917\u0932;\t\u092C\u0941\u0927;\tDEVA\n"  // marks: 4 cells, 3
        "\u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27\tTHAI\n"      // Thai: 5 cells
        "a\u200B\tZWSP\n"                                         // zero width before a tab
        "\U0001F468\u200D\U0001F469\u200D\U0001F467\tFAMILY\n"    // one sequence: 2 cells
        "\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7\tFLAGS\n"       // two flags: 4 cells
        "\u4E2D\u6587\u5B57\tCJK\n"                               // wide: 6 cells
        "\uE000\uE001ab\tBOX\n");                                 // no face has them
    NotingHost host(out.path());
    host.listing.encoding = "utf-8";
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);
    const std::string pdf = out / "cells.txt.pdf";
    EXPECT_EQ(pdfFaults(pdf), "");

    const std::vector<Word> words = pdfWords(pdf);
    const Word* first = wordOf(words, "abcd");
    const Word* grid = wordOf(words, "REF");
    ASSERT_TRUE(first && grid);
    const double cell = (grid->left - first->left) / 8;
    auto cellOf = [&](const std::string& text) {
        const Word* w = wordOf(words, text);
        return w ? (w->left - first->left) / cell : -1;
    };
    for (const char* tabbed : {"DEVA", "THAI", "ZWSP", "FAMILY", "FLAGS", "CJK", "BOX"})
        EXPECT_NEAR(cellOf(tabbed), std::string(tabbed) == "DEVA" ? 16 : 8, 0.1) << tabbed;
    EXPECT_NEAR(cellOf("\u092C\u0941\u0927;"), 8, 0.1);
    // The boxes read back as the characters they mark, each as wide as its cell.
    EXPECT_NEAR(cellOf("\uE000\uE001ab"), 0, 0.1);
    const Word* boxed = wordOf(words, "\uE000\uE001ab");
    ASSERT_TRUE(boxed);
    EXPECT_NEAR(boxed->right - boxed->left, 4 * cell, 0.1);

    // The characters no face has are outlined, each over its own cell (in device units of
    // 1/600 inch from the margin of half an inch).
    const std::string content =
        commandOutput("qpdf --qdf --object-streams=disable '" + pdf + "' - 2>/dev/null");
    const std::regex box(R"re(w ([0-9.]+) ([0-9.]+) [0-9.]+ [0-9.]+ re S)re");
    const Word* boxLine = wordOf(words, "BOX");
    ASSERT_TRUE(boxLine);
    std::vector<double> boxCells;
    for (std::sregex_iterator it(content.begin(), content.end(), box), end; it != end; ++it) {
        const double left = 36 + std::stod((*it)[1].str()) * 72 / 600;
        const double top = 36 + std::stod((*it)[2].str()) * 72 / 600;
        // A box stands a little below the top of the words of its line, well above the next.
        if (top > boxLine->top - 1 && top < boxLine->top + 5)
            boxCells.push_back((left - first->left) / cell);
    }
    ASSERT_EQ(boxCells.size(), 2u) << content;
    EXPECT_NEAR(boxCells[0], 0.125, 0.05);
    EXPECT_NEAR(boxCells[1], 1.125, 0.05);
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_GE(host.notes[0].noGlyph, 2u);
}

// From line 10000 on the number takes one more cell: the rows of a wrapped line hold one cell
// less, so they end where the rows of the lines before end, inside the column.
TEST_F(PdfTextModes, a_wrapped_row_of_a_wider_line_number_ends_inside_its_column) {
    std::string contents;
    for (int line = 1; line <= 10000; ++line)
        contents += line >= 9999 ? std::string(120, line == 9999 ? 'n' : 'w') + "\n" : "\n";
    const std::string file = sources.write("long.txt", contents);
    NotingHost host(out.path());
    host.listing.encoding = "utf-8";
    host.listing.wrap = true;
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);
    const std::vector<Word> words = pdfWords(out / "long.txt.pdf");
    double before = -1, wider = -1;
    for (const Word& w : words) {
        if (w.text.find_first_not_of('n') == std::string::npos) before = std::max(before, w.right);
        if (w.text.find_first_not_of('w') == std::string::npos) wider = std::max(wider, w.right);
    }
    ASSERT_GT(before, 0);
    EXPECT_NEAR(wider, before, 0.01);
}

}  // namespace
