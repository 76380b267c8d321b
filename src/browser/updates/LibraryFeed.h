#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "library/UpdateInfo.h"

namespace RidizuZO {

/// Carries the library's row changes from the threads that write them to the main thread.
///
/// Once a second its own thread takes what was reported and reads the changed rows back, so that neither a writer nor
/// a frame pays for that. The records that come out are private until they are taken.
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
    using Batch = std::deque<UpdateInfo>;

    void Run(std::stop_token stop);

    mutable std::mutex _updateListLock;  // Guards the next three, and is never held while the library is read.
    Batch _reported;
    std::deque<Batch> _ready;  // None is empty.
    bool _isReadingBack = false;
    std::condition_variable_any _sleep;
    std::jthread _dataBaseUpdateThread;
};

}  // namespace RidizuZO
