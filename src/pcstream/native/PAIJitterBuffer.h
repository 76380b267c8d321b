#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace RidizuZO {

/// Holds the PC's sound between the network and the audio thread. It waits until a target level of blocks is queued
/// before it plays, suggests a slightly slower or faster speed when the level runs low or high, and drops the oldest
/// sound when the queue grows far too long.
///
/// The levels count blocks, and take one block to be `duration_ms` of sound, as the library hands it over.
///
/// Any thread: the network thread pushes, the audio thread reads, the main thread clears. Every field is guarded by
/// `_lock`, and a read decides and takes under one hold of it, so a `Clear` can never slip in between.
class PAIJitterBuffer {
public:
    struct Read {
        std::optional<std::vector<std::uint8_t>> bytes;  ///< Nothing while waiting or dry.
        float speed = 1;
    };

    PAIJitterBuffer(int duration_ms, bool no_buffer);

    void Push(std::span<const std::uint8_t> data);
    /// Exactly `size` bytes, or nothing, with the suggested playback speed.
    Read Pop3(int size);
    /// Empties the queue. Whether it waits, and its speed, stay as they are.
    void Clear();

    int BlockCount() const;
    bool IsWaiting() const;

private:
    struct Data {
        std::vector<std::uint8_t> data;
        std::size_t useLen = 0;
    };

    void Take(std::size_t size, std::vector<std::uint8_t>& out);  // Under _lock.

    mutable std::mutex _lock;
    std::deque<Data> _blocks;
    std::int64_t _total_unuse_len = 0;
    int _block_count = 0;
    bool _wait_buffer = true;
    std::int64_t _continuous_play_times = 0;
    float _consume_speed = 1;

    const bool _no_buffer;
    const int _block_num_per_sec;
    const int _fixed_buffer_size;
    const int _min_buffer_size;
    const int _max_buffer_size;
    const int _loss_buffer_size;
};

}  // namespace RidizuZO
