/*
 * Maps string identifiers to text with a fixed array searched front to back. resourceString
 * returns the text of the first entry whose id matches, or an empty view when none does. Each view
 * points into a string literal, so it stays valid for the whole program.
 */
#include "resources/reamwise/string_table.h"

namespace {

struct Entry {
    int id;
    std::string_view text;
};

// The listing printer's string table: profile key names, their defaults, font style names.
constexpr Entry kStrings[] = {
    {IDS_FONT_SIZE, "FontSize"},
    {IDS_FONT_FACE, "FontFace"},
    {IDS_DEFAULT_FACE, "Courier New"},
    {IDS_COLUMNS, "Columns"},
    {IDS_LINE_NUMBERS, "LineNumbers"},
    {IDS_SECTION, "Reamwise"},
    {IDS_FONT_TYPE, "FontType"},
    {IDS_REGULAR, "Regular"},
    {IDS_BOLD, "Bold"},
    {IDS_ITALIC, "Italic"},
    {IDS_BOLD_ITALIC, "Bold Italic"},
    {IDS_LANDSCAPE, "Landscape"},
    {IDS_TABS, "Tabs"},
    {IDS_HEADER, "Header"},
    {IDS_DEFAULT_TIME_FORMAT, "%A %B %d, %Y %I:%M:%S %p %z"},
    {IDS_TIME_FORMAT, "TimeFormat"},
    {IDS_AUTO_START, "AutoStart"},
    {IDS_ENCODING, "Encoding"},
    {IDS_WRAP, "Wrap"},
    {IDS_FORM_FEED, "FormFeed"},
    {IDS_HIGHLIGHT, "Highlight"},
};

}  // namespace

std::string_view resourceString(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    return {};
}
