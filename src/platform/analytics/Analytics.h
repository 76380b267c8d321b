#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// One value of an event's property: text, a 32- or 64-bit integer, a float or a boolean.
using EventValue = std::variant<std::string, std::int32_t, std::int64_t, float, bool>;

/// An event's own properties, in the order in which they are sent.
using EventProperties = std::vector<std::pair<std::string, EventValue>>;

/// Sends usage events to an analytics endpoint, in batches, from a thread of its own.
///
/// Each event goes as one JSON object: {"event", "time" (Unix milliseconds), "user", "properties"}, where the
/// properties are the super properties followed by the event's own. A batch is a JSON array of them, POSTed to the
/// endpoint. While the endpoint cannot be reached or answers with an error, the events wait in a queue of
/// `QueueLimit`, and are tried again later; an event that finds the queue full is dropped, and the first one so
/// dropped since the queue last emptied is reported on the console.
///
/// An empty endpoint sends nothing and keeps nothing. Any thread.
class Analytics {
public:
    static constexpr std::size_t QueueLimit = 1000;
    static constexpr std::size_t BatchLimit = 50;

    struct Options {
        std::string endpoint;                        ///< http or https; empty: off.
        std::string appId;                           ///< Sent as the "X-App-Id" header when not empty.
        std::chrono::milliseconds retryDelay{2000};  ///< After a failed batch, doubled up to a minute.
        std::chrono::milliseconds requestTimeout{10000};
    };

    explicit Analytics(Options options);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    bool IsOn() const { return !_options.endpoint.empty(); }

    /// The account that the later events are of.
    void Login(std::string accountId);
    /// Replaces the properties that every later event carries first.
    void SetSuperProperties(EventProperties properties);

    void Track(std::string name, EventProperties properties = {});

    /// Waits until the queue is empty or the time is up; true when it emptied. For an orderly end and for tests.
    bool Flush(std::chrono::milliseconds patience);

    /// How many events were dropped because the queue was full.
    std::size_t DroppedCount() const;

private:
    void Run(std::stop_token stop);
    bool Send(const std::vector<std::string>& batch, std::stop_token stop);

    const Options _options;

    mutable std::mutex _lock;
    std::condition_variable_any _changed;
    std::string _user;                 // Guarded by _lock.
    EventProperties _superProperties;  // Guarded by _lock.
    std::deque<std::string> _queue;    // Guarded by _lock: each event as its JSON text.
    std::size_t _inFlight = 0;         // Guarded by _lock: events of the batch being sent.
    std::size_t _dropped = 0;          // Guarded by _lock.
    bool _reportedDrop = false;        // Guarded by _lock.
    std::jthread _sender;              // Last, so that it stops before the rest goes.
};

}  // namespace platform
