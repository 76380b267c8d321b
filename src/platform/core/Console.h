#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

/// The engine's console: where the platform reports what it cannot hand back to a caller. Any thread.
namespace platform::console {

enum class Severity { Info, Warning, Error };

using Sink = std::function<void(Severity, std::string_view)>;

/// Replaces the default sink, which prints warnings and errors to stderr, and the rest too if ZORVIX_VERBOSE is set.
/// An empty sink brings the default back. A sink may be called on several threads at once.
void SetSink(Sink sink);

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Reports a failure that has nowhere else to go, as an error.
void Report(const std::exception_ptr& failure);

/// Runs a hook, handler or C callback, so that its failure is reported and stops nothing else.
template <class Step>
void Guard(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
    } catch (...) {
        Report(std::current_exception());
    }
}

}  // namespace platform::console
