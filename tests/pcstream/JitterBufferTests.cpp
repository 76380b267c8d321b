/*
 * Checks when the jitter buffer starts to play, what speed it asks for at each fill level, and how
 * reads cross block borders. The tests push blocks, read with Pop3, and look at the returned
 * bytes, the speed and the number of blocks left.
 */
#include <gtest/gtest.h>

#include "pcstream/native/PAIJitterBuffer.h"

namespace RidizuZO {
namespace {

// 480 frames x 2 channels x 4 bytes = 3840.
constexpr int Block = 3840;  // 10 ms of 48 kHz stereo float.

void PushBlocks(PAIJitterBuffer& buffer, int count) {
    const std::vector<std::uint8_t> block(Block, 7);
    for (int i = 0; i < count; ++i) buffer.Push(block);
}

/// A buffer that has started playing, and holds `queued` blocks.
std::unique_ptr<PAIJitterBuffer> Playing(int queued) {
    auto buffer = std::make_unique<PAIJitterBuffer>(10, false);
    PushBlocks(*buffer, 10);
    // This read passes the wait for ten blocks. Clear then empties the buffer but leaves it
    // playing, so a level below ten can be read at once.
    EXPECT_TRUE(buffer->Pop3(Block).bytes);
    buffer->Clear();
    PushBlocks(*buffer, queued);
    return buffer;
}

TEST(JitterBuffer, WaitsForTenBlocksBeforeItPlays) {
    PAIJitterBuffer buffer(10, false);
    PushBlocks(buffer, 9);
    const auto early = buffer.Pop3(Block);
    EXPECT_FALSE(early.bytes);
    EXPECT_FLOAT_EQ(early.speed, 1);
    PushBlocks(buffer, 1);
    const auto played = buffer.Pop3(Block);
    ASSERT_TRUE(played.bytes);
    EXPECT_EQ(played.bytes->size(), std::size_t{Block});
    EXPECT_FLOAT_EQ(played.speed, 1);
    EXPECT_EQ(buffer.BlockCount(), 9);
}

TEST(JitterBuffer, SpeedFollowsTheLevel) {
    struct Case {
        int queued;
        float speed;
        int left;
    };
    // Two blocks slow playback down and 19 speed it up, each read taking one block. At 60 the
    // backlog is cut to 10 at normal speed, and 12 is close enough to the target to change
    // nothing.
    for (const Case c : {Case{2, 0.99f, 1}, Case{19, 1.01f, 18}, Case{60, 1, 10}, Case{12, 1, 11}}) {
        SCOPED_TRACE(c.queued);
        const auto playing = Playing(c.queued);
        PAIJitterBuffer& buffer = *playing;
        const auto read = buffer.Pop3(Block);
        ASSERT_TRUE(read.bytes);
        EXPECT_FLOAT_EQ(read.speed, c.speed);
        EXPECT_EQ(buffer.BlockCount(), c.left);
    }
}

TEST(JitterBuffer, SpeedComesBackToOneAroundTheTarget) {
    const auto playing = Playing(19);
    PAIJitterBuffer& buffer = *playing;
    EXPECT_FLOAT_EQ(buffer.Pop3(Block).speed, 1.01f);
    buffer.Clear();
    PushBlocks(buffer, 11);
    EXPECT_FLOAT_EQ(buffer.Pop3(Block).speed, 1);
}

TEST(JitterBuffer, ReadsAcrossBlocks) {
    PAIJitterBuffer buffer(10, false);
    for (int i = 0; i < 10; ++i) buffer.Push(std::vector<std::uint8_t>(Block, static_cast<std::uint8_t>(i)));
    // 4096 = 3840 + 256, so the read ends 256 bytes into the second block, which still counts as
    // one of the nine left. The next read of 3840 - 256 bytes uses it up.
    const auto read = buffer.Pop3(4096);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ((*read.bytes)[Block - 1], 0);
    EXPECT_EQ((*read.bytes)[Block], 1);
    EXPECT_EQ(buffer.BlockCount(), 9);
    // The rest of the second block comes first in the next read.
    const auto next = buffer.Pop3(Block - 256);
    ASSERT_TRUE(next.bytes);
    EXPECT_EQ(next.bytes->back(), 1);
    EXPECT_EQ(buffer.BlockCount(), 8);
}

TEST(JitterBuffer, RunningDryWaitsForTenAgain) {
    const auto playing = Playing(1);
    PAIJitterBuffer& buffer = *playing;
    // Two blocks are asked for and one is there: no partial data comes back, and the buffer waits
    // again, so five more blocks are not enough.
    EXPECT_FALSE(buffer.Pop3(2 * Block).bytes);
    EXPECT_TRUE(buffer.IsWaiting());
    PushBlocks(buffer, 5);
    EXPECT_FALSE(buffer.Pop3(Block).bytes);
}

TEST(JitterBuffer, NothingForAnEmptyRequest) {
    PAIJitterBuffer buffer(10, false);
    PushBlocks(buffer, 20);
    EXPECT_FALSE(buffer.Pop3(0).bytes);
    EXPECT_EQ(buffer.BlockCount(), 20);
}

TEST(JitterBuffer, ClearingWhileReadingNeverTearsARead) {
    PAIJitterBuffer buffer(10, false);
    std::atomic<bool> done = false;
    std::jthread writer([&] {
        while (!done) {
            // Twelve blocks pass the start level of ten, so some reads can find data between two
            // clears.
            PushBlocks(buffer, 12);
            buffer.Clear();
        }
    });
    for (int i = 0; i < 20000; ++i) {
        const auto read = buffer.Pop3(Block);
        // A read may come back empty while the writer clears, but never short.
        if (read.bytes) ASSERT_EQ(read.bytes->size(), std::size_t{Block});
    }
    done = true;
}

}  // namespace
}  // namespace RidizuZO
