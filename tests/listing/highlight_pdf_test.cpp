// Highlighted listings on the built-in PDF printer: the styles show in the rendered page, in
// the family's own bold and italic faces or, for a family without them, in a stroked and a
// slanted regular face; the text reads back exactly as the plain listing's, and a file that
// cannot be highlighted in time still prints whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/devices/pdf_driver.h"
#include "platform/fonts/font_database.h"
#include "support/font_files.h"
#include "support/pdf_content.h"
#include "support/pdf_text.h"
#include "support/reporting_host.h"
#include "support/temp_dir.h"

namespace {

class NotingHost : public ReportingHost {
  public:
    explicit NotingHost(const std::string& folder)
        : ReportingHost(
              {platform::PdfDriver::kDriverName, platform::PdfDriver::kDeviceName, folder}) {
        listing.timeFormat = "%Y-%m-%d";
        listing.font.height = -12;
    }
    std::vector<std::string> notes;
    void highlightNoted(std::string_view, std::string_view note) override {
        notes.emplace_back(note);
    }
};

// The text of a PDF as pdftotext reads it back.
std::string plainText(const std::string& pdf) {
    return commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
}

struct Rgb {
    int r = 255, g = 255, b = 255;
};

// A rendering of the first page, and the boxes pdftotext finds for its words.
class Rendered {
  public:
    Rendered(const std::string& pdf, const std::string& folder) {
        const std::string base = folder + "/page";
        std::system(("pdftoppm -r 150 -f 1 -l 1 '" + pdf + "' '" + base + "'").c_str());
        std::ifstream in(findPpm(folder), std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> m_width >> m_height >> maxValue;
        in.get();
        m_pixels.resize(std::size_t(m_width) * std::size_t(m_height) * 3);
        in.read(m_pixels.data(), std::streamsize(m_pixels.size()));
        const std::string html = commandOutput("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
        static const std::regex word(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
        for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
            m_words.push_back({(*it)[5].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str()),
                               std::stod((*it)[3].str()), std::stod((*it)[4].str())});
    }

    // The darkest pixel in the box of the first word `text` (the ink of its glyphs).
    Rgb ink(const std::string& text) const {
        for (const Word& w : m_words) {
            if (w.text != text) continue;
            const double scale = 150.0 / 72.0;
            Rgb darkest;
            for (int y = int(w.y0 * scale); y < int(w.y1 * scale) && y < m_height; ++y)
                for (int x = int(w.x0 * scale); x < int(w.x1 * scale) && x < m_width; ++x) {
                    const char* p =
                        &m_pixels[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3];
                    const Rgb c{static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                                static_cast<unsigned char>(p[2])};
                    if (c.r + c.g + c.b < darkest.r + darkest.g + darkest.b) darkest = c;
                }
            return darkest;
        }
        ADD_FAILURE() << "no word " << text;
        return {};
    }

  private:
    struct Word {
        std::string text;
        double x0, y0, x1, y1;
    };
    static std::string findPpm(const std::string& folder) {
        for (const char* name : {"/page-1.ppm", "/page-01.ppm", "/page-001.ppm"})
            if (std::ifstream(folder + name)) return folder + name;
        return folder + "/page-1.ppm";
    }
    int m_width = 0, m_height = 0;
    std::string m_pixels;
    std::vector<Word> m_words;
};

// Within a few steps of `expected` (0xRRGGBB), as anti-aliasing leaves the darkest pixel.
::testing::AssertionResult near(const Rgb& c, std::uint32_t expected) {
    const int r = int(expected >> 16), g = int(expected >> 8 & 0xFF), b = int(expected & 0xFF);
    if (std::abs(c.r - r) <= 40 && std::abs(c.g - g) <= 40 && std::abs(c.b - b) <= 40)
        return ::testing::AssertionSuccess();
    char got[16];
    std::snprintf(got, sizeof got, "%02X%02X%02X", c.r, c.g, c.b);
    return ::testing::AssertionFailure() << "ink #" << got;
}

class HighlightPdf : public ::testing::Test {
  protected:
    // A family with a regular face only, made from Liberation Mono for this process.
    static void SetUpTestSuite() {
        using namespace font_files;
        ASSERT_EQ(platform::addFontData(renamed(kMonoRegular, "Lone Mono", "Regular")), 1);
    }
    // Prints `file` into `folder` and returns the path of its PDF.
    static std::string print(NotingHost& host, const std::string& file, const TempDir& folder,
                             const std::string& name) {
        host.files.addToQueue({file});
        EXPECT_EQ(printQueue(host), RunResult::Completed);
        return folder / (name + ".pdf");
    }
    TempDir sources;
    TempDir out;
    TempDir plainOut;
};

const char* const kSource =
    "#include <stdio.h>\n"
    "/* remark here */\n"
    "int main(void) {\n"
    "\treturn puts(\"greeting\") + x;\n"
    "}\n";

}  // namespace

TEST_F(HighlightPdf, c_keyword_comment_string_and_preprocessor_line_draw_in_distinct_styles) {
    const std::string file = sources.write("hello.c", kSource);
    NotingHost host(out.path());
    host.listing.highlight = true;
    const std::string pdf = print(host, file, out, "hello.c");
    EXPECT_EQ(pdfFaults(pdf), "");

    const Rendered page(pdf, out.path());
    EXPECT_TRUE(near(page.ink("#include"), 0x7A1F7A));  // preprocessor
    EXPECT_TRUE(near(page.ink("remark"), 0x5F5F5F));    // comment, italic
    EXPECT_TRUE(near(page.ink("return"), 0x1F3A93));    // keyword, bold
    EXPECT_TRUE(near(page.ink("1:"), 0x000000));        // the line number stays plain
    // The string and the identifier share a word for pdftotext: the string's green is there.
    EXPECT_TRUE(near(page.ink("&lt;stdio.h&gt;"), 0x1B6E20));
    // The family's own bold and italic faces, with nothing made up.
    const std::string fonts = commandOutput("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Italic"), std::string::npos) << fonts;
    for (const ShownText& s : shownTexts(pdf)) {
        EXPECT_EQ(s.mode, 0) << s.text;
        EXPECT_EQ(s.shear, 0) << s.text;
    }

    // The text reads back exactly as the plain listing's.
    NotingHost plain(plainOut.path());
    EXPECT_EQ(plainText(pdf), plainText(print(plain, file, plainOut, "hello.c")));
    EXPECT_TRUE(host.notes.empty());
}

TEST_F(HighlightPdf, a_family_without_bold_and_italic_faces_strokes_and_slants_its_regular_face) {
    const std::string file = sources.write("hello.c", kSource);
    NotingHost host(out.path());
    host.listing.font.setFaceName("Lone Mono");
    host.listing.highlight = true;
    const std::string pdf = print(host, file, out, "hello.c");
    EXPECT_EQ(pdfFaults(pdf), "");
    const std::vector<ShownText> strings = shownTexts(pdf);
    // The keyword is filled and stroked an em (12 points: 100 device units) over 24 wide in
    // its own colour, upright; the comment is slanted, filled only.
    const ShownText keyword = shownWith(strings, "return");
    EXPECT_EQ(keyword.mode, 2);
    EXPECT_NEAR(keyword.lineWidth, 100.0 / 24, 0.001);
    EXPECT_EQ(keyword.fill, "0.122 0.227 0.576 rg");
    EXPECT_EQ(keyword.stroke, "0.122 0.227 0.576 RG");
    EXPECT_EQ(keyword.shear, 0);
    const ShownText comment = shownWith(strings, "remark");
    EXPECT_EQ(comment.mode, 0);
    EXPECT_NEAR(comment.shear, 0.2126, 0.001);  // tan 12°
    const ShownText plainWord = shownWith(strings, "main");
    EXPECT_EQ(plainWord.mode, 0);
    EXPECT_EQ(plainWord.shear, 0);
    // One face goes in, as the plain listing's does.
    const std::string fonts = commandOutput("pdffonts '" + pdf + "'");
    EXPECT_EQ(fonts.find("LoneMono"), fonts.rfind("LoneMono")) << fonts;

    // Each word starts where it does in the plain listing, and the text reads the same.
    NotingHost plain(plainOut.path());
    plain.listing.font.setFaceName("Lone Mono");
    const std::string plainPdf = print(plain, file, plainOut, "hello.c");
    EXPECT_EQ(plainText(pdf), plainText(plainPdf));
    const auto starts = [](const std::string& document) {
        const std::string boxes = commandOutput("pdftotext -bbox '" + document + "' -");
        static const std::regex word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
        std::string out;
        for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
            out += (*it)[2].str() + "@" + (*it)[1].str() + " ";
        return out;
    };
    EXPECT_NE(starts(pdf).find("return@"), std::string::npos);
    EXPECT_EQ(starts(pdf), starts(plainPdf));
}

TEST_F(HighlightPdf, mono_uses_bold_italic_and_grey_only) {
    const std::string file = sources.write("hello.c", kSource);
    NotingHost host(out.path());
    host.listing.highlight = true;
    host.listing.highlightMono = true;
    const Rendered page(print(host, file, out, "hello.c"), out.path());
    EXPECT_TRUE(near(page.ink("return"), 0x000000));
    EXPECT_TRUE(near(page.ink("remark"), 0x555555));
    EXPECT_TRUE(near(page.ink("#include"), 0x000000));
}

TEST_F(HighlightPdf, a_diffs_added_and_removed_lines_are_distinct_and_stdin_language_is_told) {
    const std::string diff =
        "diff --git a/f.c b/f.c\n--- a/f.c\n+++ b/f.c\n@@ -1,2 +1,2 @@\n keep\n-dropped\n"
        "+inserted\n";
    // No extension: the text tells the language.
    const std::string file = sources.write("changes", diff);
    NotingHost host(out.path());
    host.listing.highlight = true;
    const std::string pdf = print(host, file, out, "changes");
    const Rendered page(pdf, out.path());
    EXPECT_TRUE(near(page.ink("-dropped"), 0xB00020));
    EXPECT_TRUE(near(page.ink("+inserted"), 0x1B6E20));
    EXPECT_TRUE(near(page.ink("keep"), 0x000000));
    EXPECT_TRUE(near(page.ink("@@"), 0x1F3A93));
}

TEST_F(HighlightPdf, out_of_time_prints_the_rest_plain_whole_with_a_note) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "int f" + std::to_string(i) + "(void) { return 1; }\n";
    const std::string file = sources.write("big.c", text);
    NotingHost host(out.path());
    host.listing.highlight = true;
    host.listing.language = "c";
    host.listing.highlightBudget = std::chrono::milliseconds(0);
    const std::string pdf = print(host, file, out, "big.c");
    NotingHost plain(plainOut.path());
    EXPECT_EQ(plainText(pdf), plainText(print(plain, file, plainOut, "big.c")));
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_NE(host.notes[0].find("time budget"), std::string::npos);
}
