#pragma once

#include <string_view>

/// Identifiers of the listing printer's string table.
enum StringId : int {
    IDS_FONT_SIZE = 2000,
    IDS_FONT_FACE = 2001,
    IDS_DEFAULT_FACE = 2002,
    IDS_COLUMNS = 2003,
    IDS_LINE_NUMBERS = 2004,
    IDS_SECTION = 2005,
    IDS_FONT_TYPE = 2006,
    IDS_REGULAR = 2007,
    IDS_BOLD = 2008,
    IDS_ITALIC = 2009,
    IDS_BOLD_ITALIC = 2010,
    IDS_LANDSCAPE = 2011,
    IDS_TABS = 2012,
    IDS_HEADER = 2013,
    IDS_DEFAULT_TIME_FORMAT = 2014,
    IDS_TIME_FORMAT = 2015,
    IDS_AUTO_START = 2016,
    IDS_ENCODING = 2017,
    IDS_WRAP = 2018,
    IDS_FORM_FEED = 2019,
    IDS_HIGHLIGHT = 2030,
};

/// The text of string `id`; empty for an identifier the table does not have.
std::string_view resourceString(int id);
