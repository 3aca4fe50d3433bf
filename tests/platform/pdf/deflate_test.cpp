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

// Each block compressed on its own.
std::vector<std::string> compressedAlone() {
    Deflater alone(1);
    std::vector<std::string> compressed;
    for (const std::string& block : blocks()) compressed.emplace_back(alone.compress(block));
    return compressed;
}

TEST(BackgroundDeflater, blocks_in_hand_at_once_come_back_in_order_as_compressed_alone) {
    const std::vector<std::string> expected = compressedAlone();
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
// block is collected, and collect() gives nothing back itself. While the thread is held up on
// the oldest block, a caller that wants it compresses the newer ones itself, which the thread
// then hands over as they are.
TEST(BackgroundDeflater, an_output_takes_each_block_in_order_before_it_is_collected) {
    const std::vector<std::string> expected = compressedAlone();
    for (const bool heldUp : {false, true}) {
        // A place for each block: the thread fills the n-th, read once it is collected.
        std::vector<std::string> got(expected.size());
        std::size_t handed = 0;  // the thread's
        std::atomic<bool> release = !heldUp;
        BackgroundDeflater background(1, 8, [&](std::string_view compressed) {
            while (!release) std::this_thread::yield();  // the caller meanwhile waits
            got[handed++].assign(compressed);
        });
        // Lets a held-up thread go on once the caller has had time to take the newer blocks.
        std::thread releaser;
        if (heldUp)
            releaser = std::thread([&release] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                release = true;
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
        if (releaser.joinable()) releaser.join();
        EXPECT_EQ(got, expected) << (heldUp ? "held up" : "not held up");
    }
}

}  // namespace
