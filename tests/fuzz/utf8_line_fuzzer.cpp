// The UTF-8 line path on arbitrary file contents: the file read in parts of any size is the
// file in text mode; the decoder gives only Unicode scalar values, the same ones whatever
// pieces the bytes come in and the same as a reference reading, and gives valid text back as
// it was; the row builder gives every line of the file exactly one first row, rows of valid UTF-8
// within their cells and bounded in size, and, wrapping, loses no character.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "listing/row_builder.h"
#include "listing/utf8_decoder.h"
#include "platform/system/text_file.h"
#include "platform/text/cluster_cells.h"
#include "platform/text/display_width.h"

namespace {

// The characters of `bytes` as the well-formed sequences of Unicode's table 3-7 read them, one
// U+FFFD for each maximal part of an ill-formed one, all at once; a mark at the start stays.
std::u32string reference(const std::string& bytes) {
    std::u32string out;
    const auto at = [&](size_t i) { return i < bytes.size() ? std::uint8_t(bytes[i]) : 0x100; };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned b = at(i);
        unsigned length = 0, low = 0x80, high = 0xBF;
        char32_t c = 0;
        if (b < 0x80)
            length = 1, c = b;
        else if (b >= 0xC2 && b <= 0xDF)
            length = 2, c = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3, c = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4, c = b & 0x07;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
        if (length == 0) {
            out += 0xFFFD;
            ++i;
            continue;
        }
        unsigned matched = 1;
        for (; matched < length; ++matched) {
            const unsigned next = at(i + matched);
            if (next < (matched == 1 ? low : 0x80) || next > (matched == 1 ? high : 0xBF)) break;
            c = (c << 6) | (next & 0x3F);
        }
        out += matched == length ? c : char32_t(0xFFFD);
        i += matched;
    }
    return out;
}

std::u32string decode(const std::string& bytes, size_t pieceSize, std::uint64_t& replacements) {
    Utf8Decoder decoder;
    std::u32string out;
    auto put = [&](char32_t c) { out += c; };
    for (size_t at = 0; at < bytes.size(); at += pieceSize)
        decoder.decode(bytes.data() + at, std::min(pieceSize, bytes.size() - at), put);
    decoder.finish(put);
    replacements = decoder.replacements();
    return out;
}

class CheckedRows : public RowSink {
  public:
    explicit CheckedRows(int cells) : m_cells(cells) {}

    void row(std::string_view text, bool firstOfLine) override {
        firstRows += firstOfLine;
        if (firstOfLine) lines.emplace_back();
        FUZZ_CHECK(!lines.empty());
        // The row is UTF-8 (a fresh decoder would skip a mark at its start, so count it).
        Utf8Decoder decoder;
        int cells = 0;
        ClusterCells clusters;
        bool leadingMark = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
        decoder.decode(text.data(), text.size(), [&](char32_t c) {
            FUZZ_CHECK(c >= 0x20 && !(c >= 0x7F && c < 0xA0));
            cells += clusters.next(c).cells;
            lines.back() += c;
        });
        if (leadingMark) lines.back().insert(lines.back().begin(), char32_t(0xFEFF));
        decoder.finish([](char32_t) { FUZZ_CHECK(false); });
        FUZZ_CHECK(decoder.replacements() == 0);
        FUZZ_CHECK(cells <= std::max(m_cells, 2));
        FUZZ_CHECK(text.size() <= size_t(m_cells) * 4 * 10 + 4);
    }
    void pageBreak() override { ++pageBreaks; }

    size_t firstRows = 0;
    size_t pageBreaks = 0;
    std::vector<std::u32string> lines;  // the characters of each line's rows, tabs as spaces

  private:
    int m_cells;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    RowBuilder::Options options;
    options.cells = in.ConsumeIntegralInRange(1, 200);
    options.tabs = in.ConsumeIntegral<int>();
    options.wrap = in.ConsumeBool();
    options.formFeed = in.ConsumeBool();
    const size_t pieceSize = in.ConsumeIntegralInRange<size_t>(1, 64);
    const std::string fileBytes = in.ConsumeRemainingBytesAsString();

    // The file as the listing reads it: in parts of `pieceSize` bytes, in text mode.
    platform::TextFile file(listedFile(fileBytes));
    std::string bytes;
    std::vector<char> part(pieceSize);
    while (const size_t n = file.readText(part.data(), pieceSize)) {
        FUZZ_CHECK(n <= pieceSize);
        FUZZ_CHECK(file.position() <= file.size());
        bytes.append(part.data(), n);
    }
    FUZZ_CHECK(bytes == textMode(fileBytes));

    std::uint64_t replacements = 0, replacementsInPieces = 0;
    const std::u32string text = decode(bytes, bytes.size() + 1, replacements);
    FUZZ_CHECK(decode(bytes, pieceSize, replacementsInPieces) == text);
    FUZZ_CHECK(replacementsInPieces == replacements);
    std::u32string expected = reference(bytes);
    if (!expected.empty() && expected.front() == 0xFEFF) expected.erase(0, 1);
    FUZZ_CHECK(text == expected);
    FUZZ_CHECK(size_t(std::count(text.begin(), text.end(), char32_t(0xFFFD))) >= replacements);
    std::string again;
    for (char32_t c : text) {
        FUZZ_CHECK(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
        appendUtf8(again, c);
    }
    if (replacements == 0) {
        const bool mark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
        FUZZ_CHECK(again == bytes.substr(mark ? 3 : 0));
    }

    CheckedRows rows(options.cells);
    RowBuilder builder(rows, options);
    for (char32_t c : text) builder.put(c);
    builder.finish();

    // One first row a line: each line feed ends one, and so does the end of an unfinished one.
    const size_t feeds = size_t(std::count(text.begin(), text.end(), U'\n'));
    FUZZ_CHECK(rows.firstRows == feeds + (!text.empty() && text.back() != U'\n'));
    const size_t formFeeds = size_t(std::count(text.begin(), text.end(), U'\f'));
    FUZZ_CHECK(rows.pageBreaks == (options.formFeed ? formFeeds : 0));

    // Wrapping text of printing characters alone, each line comes back whole.
    const bool plain = std::all_of(text.begin(), text.end(), [](char32_t c) {
        return c == U'\n' || (c >= 0x20 && !(c >= 0x7F && c < 0xA0) && displayWidth(c) > 0);
    });
    if (options.wrap && plain) {
        std::vector<std::u32string> lines(1);
        for (char32_t c : text)
            if (c == U'\n')
                lines.emplace_back();
            else
                lines.back() += c;
        if (lines.back().empty()) lines.pop_back();
        FUZZ_CHECK(rows.lines == lines);
    }
    return 0;
}
