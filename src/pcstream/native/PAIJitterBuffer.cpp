/*
 * Keeps pushed byte blocks in arrival order and cuts reads of a wanted length from the front,
 * across block edges. `Pop3` judges the level by the block count before the read, has `Take` copy
 * the bytes, then sets the speed or sheds old blocks. `_block_count` and `_total_unuse_len` mirror
 * the deque, so code that adds or removes blocks must adjust both under `_lock`.
 */
#include "pcstream/native/PAIJitterBuffer.h"

#include <algorithm>

namespace RidizuZO {
namespace {

int Per(int milliseconds, int duration_ms) {
    return duration_ms > 0 ? milliseconds / duration_ms : 0;
}

}  // namespace

// Integer division turns milliseconds into blocks: at 10 ms a block the target is 10, low 2, high
// 18 and overflow 50. A duration of 0 or less makes them all 0.
PAIJitterBuffer::PAIJitterBuffer(int duration_ms, bool no_buffer)
    : _no_buffer(no_buffer),
      _block_num_per_sec(Per(1000, duration_ms)),
      _fixed_buffer_size(Per(100, duration_ms)),
      _min_buffer_size(Per(20, duration_ms)),
      _max_buffer_size(Per(180, duration_ms)),
      _loss_buffer_size(Per(500, duration_ms)) {}

void PAIJitterBuffer::Push(std::span<const std::uint8_t> data) {
    std::lock_guard hold(_lock);
    _blocks.push_back({.data = {data.begin(), data.end()}});
    ++_block_count;
    _total_unuse_len += static_cast<std::int64_t>(data.size());
}

void PAIJitterBuffer::Clear() {
    std::lock_guard hold(_lock);
    _blocks.clear();
    _block_count = 0;
    _total_unuse_len = 0;
}

int PAIJitterBuffer::BlockCount() const {
    std::lock_guard hold(_lock);
    return _block_count;
}

bool PAIJitterBuffer::IsWaiting() const {
    std::lock_guard hold(_lock);
    return _wait_buffer;
}

PAIJitterBuffer::Read PAIJitterBuffer::Pop3(int size) {
    if (size <= 0) return {};
    const auto wanted = static_cast<std::size_t>(size);
    std::lock_guard hold(_lock);
    Read read;
    if (_no_buffer) {
        if (_total_unuse_len >= size) Take(wanted, read.bytes.emplace());
        return read;
    }
    const int n = _block_count;
    if (n <= 0 || _total_unuse_len < size) {
        _wait_buffer = true;
        _continuous_play_times = 0;
        return read;
    }
    // Below the target the answer depends on history: playback under way goes on, while a buffer
    // that ran dry waits for the full target.
    if (n >= _fixed_buffer_size) {
        _wait_buffer = false;
    } else if (_wait_buffer) {
        _continuous_play_times = 0;
        return read;
    }

    ++_continuous_play_times;
    const bool low = n <= _min_buffer_size;
    const bool overflow = n >= _loss_buffer_size;
    const bool high = !low && !overflow && n > _max_buffer_size;
    Take(wanted, read.bytes.emplace());
    if (low) {
        _consume_speed = 0.99f;
    } else if (high) {
        _consume_speed = 1.01f;
    } else if (overflow) {
        // With 10 ms blocks, 50 queued and one read whole, 39 of the other 49 go. A partly read
        // block takes off only its unread bytes.
        while (_block_count > _fixed_buffer_size && !_blocks.empty()) {
            const Data& oldest = _blocks.front();
            _total_unuse_len -= static_cast<std::int64_t>(oldest.data.size() - oldest.useLen);
            _blocks.pop_front();
            --_block_count;
        }
    } else if ((_consume_speed > 1 && _block_count <= _fixed_buffer_size) ||
               (_consume_speed < 1 && _block_count >= _fixed_buffer_size)) {
        // A changed speed holds until the level is back at the target, not merely inside the
        // limits, so it does not flip at their edge.
        _consume_speed = 1;
    }
    read.speed = _consume_speed;
    return read;
}

// Needs at least `size` unread bytes queued, which `Pop3` checks: the last line subtracts the full
// `size`, whatever was copied.
void PAIJitterBuffer::Take(std::size_t size, std::vector<std::uint8_t>& out) {
    out.reserve(size);
    while (out.size() < size && !_blocks.empty()) {
        Data& block = _blocks.front();
        const std::size_t part = std::min(block.data.size() - block.useLen, size - out.size());
        const auto from = block.data.begin() + static_cast<std::ptrdiff_t>(block.useLen);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(part));
        block.useLen += part;
        if (block.useLen == block.data.size()) {
            _blocks.pop_front();
            --_block_count;
        }
    }
    _total_unuse_len -= static_cast<std::int64_t>(size);
}

}  // namespace RidizuZO
