#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/pdf/font_subset.h"

/// Font files for tests, made from the installed Liberation Mono and Nimbus Mono PS faces:
/// read, taken apart into tables, changed and put together again.
namespace font_files {

inline const std::string kMonoRegular =
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
inline const std::string kMonoBold =
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf";
inline const std::string kMonoItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf";
inline const std::string kCffMono = "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf";

/// The bytes of a file; empty when it cannot be read.
inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned u16(const std::string& s, size_t at) {
    return at + 2 > s.size() ? 0 : (unsigned(std::uint8_t(s[at])) << 8) | std::uint8_t(s[at + 1]);
}

inline std::uint32_t u32(const std::string& s, size_t at) {
    return (std::uint32_t(u16(s, at)) << 16) | u16(s, at + 2);
}

inline void put16(std::string& s, size_t at, unsigned v) {
    s[at] = char((v >> 8) & 0xFF);
    s[at + 1] = char(v & 0xFF);
}

inline void append16(std::string& s, unsigned v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}

inline void append32(std::string& s, std::uint32_t v) {
    append16(s, v >> 16);
    append16(s, v & 0xFFFF);
}

/// The tables of a single-face font program, by tag.
inline std::map<std::string, std::string> tablesOf(const std::string& program) {
    std::map<std::string, std::string> tables;
    const unsigned n = u16(program, 4);
    for (unsigned i = 0; i < n; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        if (record + 16 > program.size()) break;
        const std::uint32_t offset = u32(program, record + 8);
        const std::uint32_t length = u32(program, record + 12);
        if (size_t(offset) + length > program.size()) continue;
        tables[program.substr(record, 4)] = program.substr(offset, length);
    }
    return tables;
}

/// A font program of `tables`.
inline std::string programOf(const std::map<std::string, std::string>& tables) {
    std::vector<platform::FontTable> list;
    for (const auto& [tag, data] : tables) list.push_back({tag, data});
    return platform::makeFontProgram(list);
}

/// A name table that calls the face `family` `style`.
inline std::string nameTable(const std::string& family, const std::string& style) {
    const std::string full = family + " " + style;
    std::string postScript;
    for (char c : full)
        if (c != ' ') postScript += c;
    const std::vector<std::pair<unsigned, std::string>> names = {
        {1, family}, {2, style}, {4, full}, {6, postScript}};
    std::string table, strings;
    append16(table, 0);
    append16(table, unsigned(names.size()));
    append16(table, unsigned(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        append16(table, 3);       // Windows
        append16(table, 1);       // Unicode BMP
        append16(table, 0x0409);  // English
        append16(table, id);
        append16(table, unsigned(2 * text.size()));
        append16(table, unsigned(strings.size()));
        for (char c : text) append16(strings, std::uint8_t(c));
    }
    return table + strings;
}

/// The font of `path` under another family name, with OS/2 embedding bits `fsType`.
inline std::string renamed(const std::string& path, const std::string& family,
                           const std::string& style = "Regular", unsigned fsType = 0) {
    auto tables = tablesOf(read(path));
    tables["name"] = nameTable(family, style);
    put16(tables["OS/2"], 8, fsType);
    return programOf(tables);
}

/// A font collection of `faces`, each a single-face font program.
inline std::string collection(const std::vector<std::string>& faces) {
    std::vector<std::map<std::string, std::string>> tables;
    size_t offset = 12 + 4 * faces.size();
    for (const std::string& face : faces) {
        tables.push_back(tablesOf(face));
        offset += 12 + 16 * tables.back().size();
    }
    std::string header = "ttcf";
    append32(header, 0x00010000);
    append32(header, std::uint32_t(faces.size()));
    std::string directories, data;
    for (const auto& face : tables) {
        append32(header, std::uint32_t(12 + 4 * faces.size() + directories.size()));
        const std::string cff = face.count("CFF ") ? "OTTO" : std::string("\0\1\0\0", 4);
        directories += cff;
        append16(directories, unsigned(face.size()));
        append16(directories, 0);  // the search figures: no reader here needs them
        append16(directories, 0);
        append16(directories, 0);
        for (const auto& [tag, bytes] : face) {
            directories += tag;
            append32(directories, 0);
            append32(directories, std::uint32_t(offset + data.size()));
            append32(directories, std::uint32_t(bytes.size()));
            data += bytes;
            data.append((4 - bytes.size() % 4) % 4, '\0');
        }
    }
    return header + directories + data;
}

/// Glyphs in a font program (maxp).
inline unsigned glyphCount(const std::string& program) {
    return u16(tablesOf(program)["maxp"], 4);
}

/// The advance width of `glyph` in font units (hmtx).
inline unsigned advanceOf(const std::string& program, unsigned glyph) {
    auto tables = tablesOf(program);
    const unsigned metrics = u16(tables["hhea"], 34);
    const unsigned at = glyph < metrics ? glyph : metrics - 1;
    return u16(tables["hmtx"], 4 * size_t(at));
}

}  // namespace font_files
