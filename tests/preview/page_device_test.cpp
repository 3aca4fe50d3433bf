/*
 * Tests PageDevice, a device context that takes every drawing call of a listing, counts its pages
 * and forwards only the calls of one wanted page to a target context, or to none when the target
 * is null. drawThreePages drives a three-page document through startDoc, startPage, font
 * selection, three kinds of text and endPage, then endDoc. The first test reads the recording
 * target afterwards and checks that only page 2's texts and one page bracket arrived. The second
 * checks when wantedPageDone turns true and that a new startDoc resets it. The third checks that
 * measurements come from the given PageGeometry, that fonts are made on the target, and that
 * selections are translated to the target's own handles.
 */
#include "preview/page_device.h"

#include <gtest/gtest.h>

#include "listing_fixture.h"

namespace {

using platform::RecordingDeviceContext;
using platform::Rect;

// Three pages, each with one line of each kind of text.
void drawThreePages(PageDevice& device, platform::DeviceContext::FontId font) {
    // The device counts pages from this startDoc onward, so each startPage below advances its page
    // number by one.
    device.startDoc("a.c");
    for (int page = 1; page <= 3; ++page) {
        device.startPage();
        device.selectFont(font);
        const std::string n = std::to_string(page);
        device.drawTextAt(0, 0, "path " + n);
        // The right-aligned header is placed against the full 800 × 600 printable rectangle, while
        // the clipped line sits in a 392-dot-wide strip from y 20 to 30.
        device.drawTextRight("Page " + n, Rect{0, 0, 800, 600});
        device.drawTextClipped(0, 20, Rect{0, 20, 392, 30}, "line of page " + n);
        device.endPage();
    }
    device.endDoc();
}

TEST(PageDevice, only_the_wanted_page_reaches_the_target) {
    RecordingDeviceContext target;
    // Page 2 is the wanted page, so of the three pages only the second should be forwarded to
    // target.
    PageDevice device(recordingPage(), 2, &target);
    // The font is made through the device, so the handle that drawThreePages selects is the
    // device's handle and not the target's.
    const auto font = device.createFont(recordingPage().font);
    drawThreePages(device, font);

    std::vector<std::string> texts;
    // Only text draws are collected, in order, so the expected list checks both which page got
    // through and the order of the three kinds of text.
    for (const auto& call : target.calls)
        if (call.op == platform::DeviceOp::DrawTextAt ||
            call.op == platform::DeviceOp::DrawTextRight ||
            call.op == platform::DeviceOp::DrawTextClipped)
            texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"path 2", "Page 2", "line of page 2"}));
    EXPECT_EQ(target.count(platform::DeviceOp::StartPage), 1);
    EXPECT_EQ(target.count(platform::DeviceOp::EndPage), 1);
    // The document's start is not forwarded; only the wanted page's own StartPage and EndPage
    // reach the target.
    EXPECT_EQ(target.count(platform::DeviceOp::StartDoc), 0);
    // pages() counts all three pages that were started, even though only one was forwarded.
    EXPECT_EQ(device.pages(), 3);
    EXPECT_TRUE(device.wantedPageDone());
}

TEST(PageDevice, the_wanted_page_is_done_only_once_it_has_ended) {
    // With a null target the device still follows and counts pages with nothing to draw on.
    PageDevice device(recordingPage(), 2, nullptr);
    device.startDoc("a.c");
    device.startPage();
    device.endPage();
    device.startPage();
    EXPECT_FALSE(device.wantedPageDone());
    device.endPage();
    EXPECT_TRUE(device.wantedPageDone());
    device.startDoc("again");
    EXPECT_FALSE(device.wantedPageDone()) << "a new document starts over";
    // Starting a new document also sets the page count back to zero.
    EXPECT_EQ(device.pages(), 0);
}

TEST(PageDevice, answers_with_the_measured_page_and_passes_fonts_on_under_the_targets_handles) {
    PageGeometry page = recordingPage();
    // The first field is the height (33) and the last is the average character width, as the
    // geometry test's {90, 7, 3, 50} shows.
    page.metrics = {33, 2, 1, 17};
    RecordingDeviceContext target;
    target.calls.clear();
    PageDevice device(page, 1, &target);
    EXPECT_EQ(device.printableWidth(), 800);
    EXPECT_EQ(device.printableHeight(), 600);
    EXPECT_EQ(device.dotsPerInchY(), 300);

    platform::FontRequest second = page.font;
    second.height = -20;
    const auto a = device.createFont(page.font);
    const auto b = device.createFont(second);
    EXPECT_EQ(device.textMetrics().height, 33);
    ASSERT_EQ(target.fonts.size(), 2u);
    EXPECT_EQ(target.fonts[1].height, -20);

    // selectFont returns the handle selected before it: 0 before any selection, then b, then a.
    EXPECT_EQ(device.selectFont(b), 0);
    EXPECT_EQ(device.selectFont(a), b);
    // Selecting 99 returns the current handle a and forwards nothing, which is why the target
    // records only two SelectFont calls.
    EXPECT_EQ(device.selectFont(99), a) << "an unknown handle changes nothing";
    const auto selected = target.callsOf(platform::DeviceOp::SelectFont);
    ASSERT_EQ(selected.size(), 2u);
    // b was created second, so on the target it is handle 2, and a is handle 1.
    EXPECT_EQ(selected[0].value, 2);  // the target's own handles, 1 and 2
    EXPECT_EQ(selected[1].value, 1);
}

}  // namespace
