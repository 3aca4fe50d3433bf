// Listings read as UTF-8, with wrapped lines, on the built-in PDF printer: the text reads back
// as it is in the file, characters come from fallback faces or print as a box, and the
// characters stay on the listing font's grid.
#include <gtest/gtest.h>

#include <algorithm>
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
        m.fields = platform::kDmPaperSize;
        m.paperSize = platform::kPaperA4;
        return m;
    }
};

// A word pdftotext found, with its left edge in points.
struct Word {
    std::string text;
    double left;
};

std::vector<Word> pdfWords(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    static const std::regex word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> out;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        out.push_back({(*it)[2].str(), std::stod((*it)[1].str())});
    return out;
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

}  // namespace
