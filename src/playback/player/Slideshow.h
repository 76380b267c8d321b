#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Clock.h"

namespace RidizuZO {

/// The clock that gives a picture a video's position, pause and end. Main thread only.
class Slideshow {
public:
    /// Whole seconds.
    std::int64_t Position() const { return _seekPosition + static_cast<std::int64_t>(_elapsed + SinceStart()); }
    bool IsAtEnd() const { return Position() >= duration; }

    void Start() {
        if (!_startTime) _startTime = platform::Clock::Now();
    }

    void Halt() {
        _elapsed += SinceStart();
        _startTime.reset();
    }

    /// Forgets the time that has been shown, and runs on from there unless it is paused.
    void Seek(double seconds) {
        Halt();
        _seekPosition = static_cast<std::int64_t>(seconds);
        _elapsed = 0;
        if (!isPaused) Start();
    }

    int duration = 0;

    /// The user's wish, which holds from one picture to the next. The player halts and starts the clock by it.
    bool isPaused = true;

private:
    double SinceStart() const { return _startTime ? platform::Clock::Now() - *_startTime : 0; }

    std::int64_t _seekPosition = 0;
    double _elapsed = 0;
    std::optional<double> _startTime;
};

}  // namespace RidizuZO
