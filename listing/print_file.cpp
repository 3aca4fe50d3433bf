#include "listing/print_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "listing/format_line.h"
#include "listing/time_stamp.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace {

constexpr int kLineBuffer = 260;
constexpr int kLineLimit = 259;  // admits at most 258 characters

// The right-hand heading without its page number: "Version dated <stamp>     Page ".
// The stamp is copied as it is, so a percent sign in it prints as a percent sign.
std::string headingPrefix(const platform::TextFile& file, const ListingSettings& settings) {
    char stamp[kMaxStampLength + 1] = "";
    if (auto local = platform::toLocalTime(file.modificationTime()))
        FormatStamp(stamp, sizeof stamp, settings.m_strTimeFormat.c_str(), *local);
    return std::string("Version dated ") + stamp + "     Page ";
}

}  // namespace

bool AbortProc(ListingContext& context, int code) {
    if (code != platform::kAbortCodeNone && code != platform::kAbortCodeOutOfDisk) return false;
    try {
        return context.pumpMessages() != PumpResult::Cancel;
    } catch (...) {
        return false;
    }
}

platform::Rect ListingLayout::lineRect(int column, int row) const {
    platform::Rect r;
    r.left = (column - 1) * columnWidth;
    r.right = r.left + columnWidth - columnGap;
    r.top = firstRow + row * lineHeight;
    r.bottom = r.top + lineHeight;
    return r;
}

ListingLayout ComputeListingLayout(int width, int height, const platform::TextMetrics& metrics,
                                   const ListingSettings& settings) {
    ListingLayout l;
    l.width = width;
    l.height = height;
    l.lineHeight = std::max(1, metrics.height + metrics.internalLeading + metrics.externalLeading);
    l.columns = std::max(1, settings.m_nColumns);
    l.columnWidth = width / l.columns;
    l.columnGap = metrics.aveCharWidth;
    l.firstRow = settings.m_bHeader ? 2 * l.lineHeight : 0;
    l.linesPerColumn = std::max(1, (height - l.firstRow) / l.lineHeight);
    return l;
}

bool PrintFile(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
               const std::string& path, const std::string& shownPath, ListingContext& context) {
    const ListingSettings& settings = context.settings();
    const int width = dc.horzRes();
    const int height = dc.vertRes();
    platform::TextFile file(path);  // throws before anything else has happened

    const platform::Rect headingRect{0, 0, width, height};
    std::string heading;
    if (settings.m_bHeader) heading = headingPrefix(file, settings);
    const size_t pageFieldAt = heading.size();

    dc.selectFont(font);
    const ListingLayout layout = ComputeListingLayout(width, height, dc.textMetrics(), settings);

    const std::string title(platform::fileTitle(shownPath));
    context.SetStatusText("Printing " + title + ".  Hit <ESC> to abort and stop printing.");
    dc.setAbortProc([&context](int code) { return AbortProc(context, code); });

    bool ok = dc.startDoc(title) >= 0;
    bool pageOpen = false;
    bool resetPending = false;
    int column = 0;
    int lineNumber = 0;  // wider than the 16-bit counters they stand for: no wrap at 32,767
    int pageNumber = 0;
    platform::Rect line;
    char text[kLineBuffer];
    char formatted[kLineBuffer];

    while (ok) {
        if (!file.readLine(text, kLineLimit)) break;
        if (pageOpen && line.bottom > height) {
            if (++column <= layout.columns) {
                resetPending = true;
            } else {
                ok = dc.endPage() >= 0;
                pageOpen = false;
                if (!ok) break;
            }
        }
        if (!pageOpen) {
            dc.startPage();
            dc.selectFont(font);
            pageOpen = true;
            resetPending = true;
            column = 1;
            if (settings.m_bHeader) {
                dc.textOut(0, 0, shownPath);
                char number[24];
                if (pageNumber < INT_MAX) ++pageNumber;
                std::snprintf(number, sizeof number, "%2d", pageNumber);
                heading.resize(pageFieldAt);
                heading += number;
                dc.drawTextRight(heading, headingRect);
            }
        }
        if (resetPending) {
            resetPending = false;
            line = layout.lineRect(column, 0);
        }
        if (lineNumber < INT_MAX) ++lineNumber;
        int n = FormatLine(text, formatted, kLineBuffer, lineNumber, settings);
        dc.extTextOutClipped(line.left, line.top, line, std::string_view(formatted, size_t(n)));
        line.top += layout.lineHeight;
        line.bottom += layout.lineHeight;
        context.setProgress(file.position(), file.size());
        ok = ok && dc.queryAbort();
    }
    if (ok) {
        if (pageOpen) ok = dc.endPage() >= 0;
        // A document that cannot be finished (written out, delivered) is a file not printed.
        if (ok) ok = dc.endDoc() >= 0;
    }
    return ok;
}
