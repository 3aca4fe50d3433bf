// Drawing on a thread of its own: the target sees the very calls, in the very order, that
// drawing on it directly gives it, and a page that fails stops the drawing where it would have.
#include "platform/printing/pipelined_device_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "doubles/recording_device_context.h"

namespace {

using platform::DeviceContext;
using platform::PipelinedDeviceContext;
using platform::RecordingDeviceContext;

// The recorded calls as lines that show every field, so that two recordings compare whole.
std::vector<std::string> calls(const RecordingDeviceContext& dc) {
    std::vector<std::string> lines;
    for (const RecordingDeviceContext::Call& c : dc.calls)
        lines.push_back(std::string(platform::deviceOpName(c.op)) + " '" + c.text + "' " +
                        std::to_string(c.x) + "," + std::to_string(c.y) + " [" +
                        std::to_string(c.rect.left) + " " + std::to_string(c.rect.top) + " " +
                        std::to_string(c.rect.right) + " " + std::to_string(c.rect.bottom) + "] " +
                        std::to_string(c.value));
    return lines;
}

// A listing of `pages` pages drawn as the listing printer draws one, stopping when a page
// cannot be finished; what the calls that answer gave, one entry each.
std::vector<std::string> drawListing(DeviceContext& dc, int pages) {
    std::vector<std::string> answers;
    const DeviceContext::FontId font = dc.createFont({});
    answers.push_back("font " + std::to_string(font));
    answers.push_back("previous " + std::to_string(dc.selectFont(font)));
    answers.push_back("width " + std::to_string(dc.textMetrics().aveCharWidth));
    answers.push_back("startDoc " + std::to_string(dc.startDoc("listing") >= 0));
    for (int page = 1; page <= pages; ++page) {
        dc.startPage();
        answers.push_back("previous " + std::to_string(dc.selectFont(font)));
        dc.drawTextAt(0, 0, "heading " + std::to_string(page));
        dc.drawTextRight("Page " + std::to_string(page), {0, 0, 800, 20});
        for (int line = 0; line < 150; ++line) {
            // Empty lines, long ones, and bytes of every kind.
            std::string text(size_t(line % 7 == 0 ? 0 : line * 3), char('A' + line % 26));
            if (line % 11 == 0) text += std::string("\0\xFF\n", 3);
            dc.setTextColor(std::uint32_t(line));
            dc.drawTextClipped(10 + line % 2 * 400, 20 + line, {line, 20, 400 + line, 600}, text);
        }
        dc.linkTo({1, 2, 3, 4}, page);
        const int ended = dc.endPage();
        answers.push_back("endPage " + std::to_string(ended >= 0));
        if (ended < 0) return answers;
    }
    answers.push_back("endDoc " + std::to_string(dc.endDoc() >= 0));
    answers.push_back("pages " + std::to_string(dc.lastDocumentPages()));
    return answers;
}

TEST(PipelinedDeviceContext, gives_the_target_the_calls_drawing_on_it_directly_gives) {
    RecordingDeviceContext direct;
    const std::vector<std::string> directAnswers = drawListing(direct, 5);
    RecordingDeviceContext target;
    std::vector<std::string> answers;
    {
        PipelinedDeviceContext pipelined(target);
        EXPECT_EQ(pipelined.printableWidth(), direct.printableWidth());
        answers = drawListing(pipelined, 5);
    }
    EXPECT_EQ(answers, directAnswers);
    EXPECT_EQ(calls(target), calls(direct));
    EXPECT_EQ(target.count(platform::DeviceOp::DrawTextClipped), 5 * 150);
}

TEST(PipelinedDeviceContext, a_page_that_fails_stops_the_drawing_where_it_would_have_stopped) {
    // A page in the middle, seen by a later endPage; the last page, seen only by endDoc.
    for (const int failing : {2, 4}) {
        RecordingDeviceContext direct;
        direct.failEndPageNumber = failing;
        drawListing(direct, 4);
        RecordingDeviceContext target;
        target.failEndPageNumber = failing;
        std::vector<std::string> answers;
        {
            PipelinedDeviceContext pipelined(target);
            answers = drawListing(pipelined, 4);
            EXPECT_EQ(pipelined.lastError(), "recorded failure");
        }
        EXPECT_EQ(calls(target), calls(direct)) << "page " << failing;
        // The failure is told, by an endPage or by endDoc, and the document is not ended.
        const bool told = std::find(answers.begin(), answers.end(), "endPage 0") != answers.end() ||
                          std::find(answers.begin(), answers.end(), "endDoc 0") != answers.end();
        EXPECT_TRUE(told) << "page " << failing;
        EXPECT_EQ(target.count(platform::DeviceOp::EndDoc), 0);
    }
}

}  // namespace
