/*
 * Passes messages to a replaceable sink, or to stderr when there is none. The severity functions
 * and the exception report all end in one write function, which picks the destination anew for
 * each message.
 */
#include "platform/core/Console.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <fmt/format.h>

namespace platform::console {
namespace {

std::mutex sinkLock;
Sink currentSink;  // Guarded by sinkLock.

void Write(Severity severity, std::string_view text) {
    // The sink is copied under the lock but called without it, so it may itself log or replace the
    // sink without a deadlock. A replaced sink can therefore still be running on another thread
    // after SetSink returns.
    Sink sink;
    {
        std::scoped_lock lock(sinkLock);
        sink = currentSink;
    }
    if (sink) return sink(severity, text);

    // Read once, at the first message that reaches the default output; later changes to the
    // environment have no effect.
    static const bool verbose = std::getenv("ZORVIX_VERBOSE") != nullptr;
    if (severity != Severity::Info || verbose) std::fputs(fmt::format("zorvix: {}\n", text).c_str(), stderr);
}

}  // namespace

void SetSink(Sink sink) {
    std::scoped_lock lock(sinkLock);
    currentSink = std::move(sink);
}

void Info(std::string_view text) {
    Write(Severity::Info, text);
}

void Warning(std::string_view text) {
    Write(Severity::Warning, text);
}

void Error(std::string_view text) {
    Write(Severity::Error, text);
}

// Rethrowing is the way to get at the exception's type. The pointer must not be null.
void Report(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        Error(fmt::format("Unhandled exception: {}", error.what()));
    } catch (...) {
        Error("Unhandled exception of an unknown type");
    }
}

}  // namespace platform::console
