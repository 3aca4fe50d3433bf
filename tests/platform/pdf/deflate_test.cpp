// Compressing blocks on a thread of its own: with several blocks in hand at once, each comes
// back in its order, as the same bytes as compressing it alone.
#include "platform/pdf/deflate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::BackgroundDeflater;
using platform::Deflater;

// Blocks of different sizes and contents, the empty one among them.
std::vector<std::string> blocks() {
    std::vector<std::string> all;
    for (int i = 0; i < 40; ++i) {
        std::string block;
        for (int line = 0; line < i * 7; ++line)
            block += "BT /F1 10 Tf (line " + std::to_string(line * i) + ") Tj ET\n";
        all.push_back(block);
    }
    return all;
}

TEST(BackgroundDeflater, blocks_in_hand_at_once_come_back_in_order_as_compressed_alone) {
    Deflater alone(1);
    std::vector<std::string> expected;
    for (const std::string& block : blocks()) expected.emplace_back(alone.compress(block));

    for (const std::size_t depth : {std::size_t(1), std::size_t(3), std::size_t(8)}) {
        BackgroundDeflater background(1, depth);
        std::vector<std::string> got;
        for (std::string block : blocks()) {
            if (background.full()) got.emplace_back(background.collect());
            background.start(block);
            EXPECT_TRUE(block.empty());
            EXPECT_TRUE(background.busy());
        }
        while (background.busy()) got.emplace_back(background.collect());
        EXPECT_EQ(got, expected) << "depth " << depth;
    }
}

// With an output, the thread hands each block to it in order; each is there by the time the
// block is collected, and collect() gives nothing back itself.
TEST(BackgroundDeflater, an_output_takes_each_block_in_order_before_it_is_collected) {
    Deflater alone(1);
    std::vector<std::string> expected;
    for (const std::string& block : blocks()) expected.emplace_back(alone.compress(block));

    // A place for each block: the thread fills the n-th, which is read once it is collected.
    std::vector<std::string> got(expected.size());
    std::size_t handed = 0;  // the thread's
    BackgroundDeflater background(1, 4, [&](std::string_view compressed) {
        got[handed++].assign(compressed);
    });
    std::size_t collected = 0;
    for (std::string block : blocks()) {
        if (background.full()) {
            EXPECT_TRUE(background.collect().empty());
            EXPECT_EQ(got[collected], expected[collected]) << "block " << collected;
            ++collected;
        }
        background.start(block);
    }
    while (background.busy()) background.collect();
    EXPECT_EQ(got, expected);
}

// While the thread is held up on the oldest block, a caller that wants it compresses the
// newer ones itself; the thread then hands those over as they are, and all come out in order.
TEST(BackgroundDeflater, blocks_the_caller_compresses_while_the_thread_is_held_up_come_out_in_order) {
    Deflater alone(1);
    std::vector<std::string> expected;
    for (const std::string& block : blocks()) expected.emplace_back(alone.compress(block));

    std::vector<std::string> got(expected.size());
    std::size_t handed = 0;  // the thread's
    std::atomic<bool> release = false;
    BackgroundDeflater background(1, 8, [&](std::string_view compressed) {
        if (handed == 0)
            while (!release) std::this_thread::yield();  // the caller meanwhile waits
        got[handed++].assign(compressed);
    });
    // Lets the thread go on once the caller has had time to take the newer blocks.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release = true;
    });
    for (std::string block : blocks()) {
        if (background.full()) background.collect();
        background.start(block);
    }
    while (background.busy()) background.collect();
    releaser.join();
    EXPECT_EQ(got, expected);
}

}  // namespace
