/*
 * Tests the highlighter. Each case builds a Highlighter for a named language and styles the text
 * into one Style per byte within a time budget. It then checks the style at the first occurrence
 * of chosen words. The cases cover C's kinds of capture, a query predicate, the keywords and
 * comments of ten other languages, broken input, a spent budget and very deep nesting.
 */
#include "highlight/highlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using highlight::Highlighter;
using highlight::languageByName;
using highlight::Style;

namespace {

struct Styled {
    Highlighter::Outcome outcome;
    std::vector<Style> styles;
};

// The ten-second default leaves only the out-of-time test at its limit. EXPECT_TRUE on ready()
// reports a language whose query did not load, with its error text.
Styled styleText(const char* language, const std::string& text,
                 std::chrono::microseconds budget = std::chrono::seconds(10)) {
    Highlighter h(*languageByName(language));
    EXPECT_TRUE(h.ready()) << h.error();
    std::vector<Style> styles(text.size());
    const auto outcome = h.style(text, styles, budget);
    return {outcome, styles};
}

// Gives the style of the first byte of the word's first occurrence. If the word is absent, find
// gives npos and at() throws std::out_of_range, so the test fails instead of reading outside the
// vector.
Style at(const Styled& s, const std::string& text, const std::string& word) {
    return s.styles.at(text.find(word));
}

}  // namespace

TEST(Highlighter, CKeywordCommentStringPreprocessorAreDistinct) {
    const std::string text =
        "#include <stdio.h>\n/* note */\nint main(void) {\n    return puts(\"hi\") + 42;\n}\n";
    const Styled s = styleText("c", text);
    ASSERT_EQ(s.outcome, Highlighter::Outcome::Styled);
    EXPECT_EQ(at(s, text, "#include"), Style::Preprocessor);
    EXPECT_EQ(at(s, text, "<stdio.h>"), Style::String);
    EXPECT_EQ(at(s, text, "note"), Style::Comment);
    EXPECT_EQ(at(s, text, "int"), Style::Type);
    EXPECT_EQ(at(s, text, "return"), Style::Keyword);
    EXPECT_EQ(at(s, text, "\"hi\""), Style::String);
    EXPECT_EQ(at(s, text, "puts"), Style::Function);
    EXPECT_EQ(at(s, text, "42"), Style::Number);
    EXPECT_EQ(at(s, text, "main"), Style::Function);
    // The opening brace of main's body has no style.
    EXPECT_EQ(at(s, text, "{"), Style::Plain);
}

TEST(Highlighter, PredicatesOfTheQueryAreTested) {
    // C's query marks identifiers in capitals as constants (#match?), and only those.
    const std::string text = "int x = MAX_SIZE + limit;\n";
    const Styled s = styleText("c", text);
    EXPECT_EQ(at(s, text, "MAX_SIZE"), Style::Constant);
    // A lowercase identifier matches no predicate and stays Plain.
    EXPECT_EQ(at(s, text, "limit"), Style::Plain);
}

TEST(Highlighter, OtherLanguagesStyleTheirKeywordsAndComments) {
    struct Case {
        const char* language;
        std::string text;
        const char* keyword;
        const char* comment;
    } cases[] = {
        {"python", "def f():\n    # c\n    return 1\n", "def", "# c"},
        {"shell", "if true; then # c\n  echo x\nfi\n", "if", "# c"},
        {"cpp", "// c\nclass A { public: int x; };\n", "class", "// c"},
        {"go", "package m\n// c\nfunc f() {}\n", "func", "// c"},
        {"rust", "// c\nfn main() { let x = 1; }\n", "fn", "// c"},
        {"java", "// c\nclass A { }\n", "class", "// c"},
        {"javascript", "// c\nconst x = 1;\n", "const", "// c"},
        {"typescript", "// c\ninterface A { x: number }\n", "interface", "// c"},
        {"yaml", "# c\nkey: true\n", "true", "# c"},
        {"make", "# c\nifeq ($(A),b)\nendif\n", "ifeq", "# c"},
    };
    for (const Case& c : cases) {
        const Styled s = styleText(c.language, c.text);
        // The check asks only for some style, since a word such as YAML's true may get a style
        // other than Keyword.
        EXPECT_NE(at(s, c.text, c.keyword), Style::Plain) << c.language;
        EXPECT_EQ(at(s, c.text, c.comment), Style::Comment) << c.language;
    }
}

// The text holds an unclosed string, an unclosed comment, a control byte and a byte that is not
// UTF-8. The outcome is still Styled, with a style for every byte.
TEST(Highlighter, BrokenTextIsStyledAsFarAsItParses) {
    const std::string text = "int f( { return \"open\n/* unclosed\x01\xff";
    const Styled s = styleText("c", text);
    EXPECT_EQ(s.outcome, Highlighter::Outcome::Styled);
    EXPECT_EQ(s.styles.size(), text.size());
}

TEST(Highlighter, OutOfTimeLeavesThePiecePlain) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "int f" + std::to_string(i) + "(void) { return 1; }\n";
    // A one-microsecond budget cannot cover 20000 functions.
    const Styled s = styleText("c", text, std::chrono::microseconds(1));
    EXPECT_EQ(s.outcome, Highlighter::Outcome::OutOfTime);
    // Running out of time leaves the piece with no partial styles.
    for (Style style : s.styles) ASSERT_EQ(style, Style::Plain);
}

// The text is nested 50000 brackets deep. The test asks only that styling returns with a style for
// each byte.
TEST(Highlighter, DeeplyNestedBracketsFinish) {
    const std::string text =
        "int x = " + std::string(50000, '(') + "1" + std::string(50000, ')') + ";";
    const Styled s = styleText("c", text);
    EXPECT_EQ(s.styles.size(), text.size());
}
