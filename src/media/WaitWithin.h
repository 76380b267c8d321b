#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/Prelude.h"
#include "foundation/jobs/Job.h"
#include "platform/core/Clock.h"

namespace RidizuZO {

/// Pauses a job until the condition holds, and fails it with `timeoutMessage` once the seconds have passed.
inline Job<> WaitWithin(double seconds, std::function<bool()> condition, std::string timeoutMessage) {
    const double deadline = Clock::Now() + seconds;
    co_await CM::WaitUntil([&] { return condition() || Clock::Now() >= deadline; });
    if (!condition()) throw std::runtime_error(timeoutMessage);
}

}  // namespace RidizuZO
