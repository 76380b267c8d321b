#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "library/UpdateInfo.h"

namespace RidizuZO {

/// Carries the library's row changes from the threads that write them to the main thread.
///
/// Soon after a change is reported (once the rest of a burst written with it has come too), and whenever the main
/// thread has taken most of what was read, its own thread takes what was reported and reads the changed rows back, so
/// that neither a writer nor a frame pays for that. The records that come out are private until they are taken.
///
/// Rows are read back only as far ahead of the main thread as it will take them soon, so that a row that changes again
/// meanwhile is read once, and one that is deleted first is not read at all. A change that has been read and is still
/// waiting to be taken also gives way to a later one of the same address: a delete takes the place of what was written
/// before it, a change after a delete takes the place of the delete, and a row that changes again is taken once, as
/// it was last read. So a burst that is read back in several passes reaches the lists as one that is read back in one.
class LibraryFeed {
public:
    /// Changes that were reported earlier have waited for this.
    void Start();
    /// Returns once the row that is being read, if any, has been.
    void Stop();

    /// Any thread. Only takes note.
    void Report(const UpdateInfo& change);

    /// The oldest change that is ready. `Info` holds the row as it was when it was read back, or the address of a
    /// deleted one, and is null for a table without records.
    std::optional<UpdateInfo> Take();
    /// Whether every reported change has been taken.
    bool IsDrained() const;

private:
    using Sequence = std::uint64_t;
    struct Waiting {
        UpdateInfo change;
        bool isSuperseded = false;
    };
    /// Changes in the order in which they are to be taken, numbered from `first` on.
    struct Ready {
        Sequence first = 0;
        std::deque<Waiting> changes;
    };
    /// A change that waits, and what a later one needs to know of it.
    struct Mark {
        Sequence sequence = 0;
        UpdateEventType event = UpdateEventType::Update;
        std::string table;
        int64_t rowID = 0;
    };
    /// What a later change does to one that waits in a batch that has been handed on.
    struct Supersession {
        Sequence earlier = 0;
        std::optional<std::size_t> later;  ///< Whose record the earlier one takes; it is then not taken itself.
    };

    void Run(std::stop_token stop);
    void Gather(std::deque<UpdateInfo> reported);
    std::deque<UpdateInfo> NextToRead(std::size_t count);
    Ready Supersede(std::deque<UpdateInfo> resolved, std::vector<Supersession>& handedOn);
    void HandOn(Ready batch, const std::vector<Supersession>& handedOn);
    Waiting* Find(Sequence sequence);

    struct RowHash {
        std::size_t operator()(const std::pair<std::string, int64_t>& row) const;
    };

    mutable std::mutex _updateListLock;  // Guards the next seven, and is never held while the library is read.
    std::deque<UpdateInfo> _reported;
    std::deque<Ready> _ready;       // None is empty.
    Sequence _taken = 0;            // Every change numbered below this has been taken or dropped.
    std::size_t _waitingCount = 0;  // Of those in `_ready` that are not superseded.
    std::size_t _unreadCount = 0;   // The size of `_unread`, as it was when the lock was last taken.
    bool _isReadingBack = false;
    bool _wantsMore = false;  // The main thread has taken most of what was read.

    // The feed's own thread alone uses these. A mark below `_taken` is stale.
    std::deque<std::optional<UpdateInfo>> _unread;  // Reported and not read back yet. A row that is gone is empty.
    std::unordered_map<std::pair<std::string, int64_t>, std::size_t, RowHash> _unreadRows;  // Index in `_unread`.
    std::size_t _unreadTaken = 0;  // How many have left `_unread` for reading: the index of its first.
    std::unordered_map<std::string, std::vector<Mark>> _waitingByAddress;
    Sequence _nextSequence = 0;

    std::condition_variable_any _sleep;
    std::jthread _dataBaseUpdateThread;
};

}  // namespace RidizuZO
