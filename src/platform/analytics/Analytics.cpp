/*
 * Turns usage events into JSON text and posts them in batches from one background thread. `Track`
 * appends to a bounded queue; `Run` takes a batch from its front, sends it without holding the
 * lock, and puts it back in front if sending fails. One condition variable serves both directions:
 * it tells the sender of new events and `Flush` of progress.
 */
#include "platform/analytics/Analytics.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Each alternative keeps its own JSON type, so a boolean or a number is not turned into text.
void Add(Json& object, const std::string& key, const EventValue& value) {
    std::visit([&](const auto& item) { object[key] = item; }, value);
}

std::int64_t UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Analytics::Analytics(Options options) : _options(std::move(options)) {
    if (IsOn()) _sender = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Destroying `_sender` requests a stop and joins the thread. Events still queued may go unsent, so
// call `Flush` first when they matter.
Analytics::~Analytics() = default;

void Analytics::Login(std::string accountId) {
    const std::scoped_lock hold(_lock);
    _user = std::move(accountId);
}

void Analytics::SetSuperProperties(EventProperties properties) {
    const std::scoped_lock hold(_lock);
    _superProperties = std::move(properties);
}

void Analytics::Track(std::string name, EventProperties properties) {
    if (!IsOn()) return;
    std::unique_lock hold(_lock);
    // Events in flight count too, because a failed batch returns to the queue: with 950 waiting
    // and 50 being sent, the next one is dropped.
    if (_queue.size() + _inFlight >= QueueLimit) {
        ++_dropped;
        if (!std::exchange(_reportedDrop, true)) {
            // Released first, so that no other thread waits for the console.
            hold.unlock();
            console::Warning(
                fmt::format("Analytics: the queue holds {} events, so later ones are dropped", QueueLimit));
        }
        return;
    }
    // Time and user are fixed here, so an event that waits through retries keeps the moment and
    // account of its tracking.
    Json event = {{"event", std::move(name)}, {"time", UnixMilliseconds()}, {"user", _user}};
    Json& all = event["properties"] = Json::object();
    for (const auto& [key, value] : _superProperties) Add(all, key, value);
    // Written second, so an own property replaces the value of a super property with the same key.
    for (const auto& [key, value] : properties) Add(all, key, value);
    // Invalid UTF-8 is replaced here; the default handler would throw.
    _queue.push_back(event.dump(-1, ' ', false, Json::error_handler_t::replace));
    hold.unlock();
    // `Flush` waits on the same variable, so waking just one waiter could miss the sender.
    _changed.notify_all();
}

bool Analytics::Flush(std::chrono::milliseconds patience) {
    std::unique_lock hold(_lock);
    // An empty queue is not enough, since the last batch may still be on its way and may come
    // back.
    return _changed.wait_for(hold, patience, [&] { return _queue.empty() && _inFlight == 0; });
}

std::size_t Analytics::DroppedCount() const {
    const std::scoped_lock hold(_lock);
    return _dropped;
}

void Analytics::Run(std::stop_token stop) {
    auto delay = _options.retryDelay;
    while (!stop.stop_requested()) {
        std::vector<std::string> batch;
        {
            std::unique_lock hold(_lock);
            // False only when a stop is requested while the queue is empty.
            if (!_changed.wait(hold, stop, [&] { return !_queue.empty(); })) return;
            const std::size_t count = std::min(_queue.size(), BatchLimit);
            batch.assign(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(count));
            _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(count));
            _inFlight = count;
        }
        const bool sent = Send(batch, stop);
        {
            const std::scoped_lock hold(_lock);
            _inFlight = 0;
            if (!sent) {
                // Back to the front, in order; the newest beyond the limit go, as if they had come too late.
                _queue.insert(_queue.begin(), batch.begin(), batch.end());
                while (_queue.size() > QueueLimit) {
                    _queue.pop_back();
                    ++_dropped;
                }
            }
            if (_queue.empty()) _reportedDrop = false;
        }
        _changed.notify_all();
        if (sent) {
            delay = _options.retryDelay;
            continue;
        }
        std::mutex pause;
        std::unique_lock wait(pause);
        // Nobody signals this variable, so it is a sleep that only a stop request cuts short; a
        // plain sleep could hold up the destructor for a whole delay.
        std::condition_variable_any().wait_for(wait, stop, delay, [] { return false; });
        // From the default of 2 seconds, the waits are 2, 4, 8, 16, 32, 60 and then 60 again.
        delay = std::min<std::chrono::milliseconds>(delay * 2, std::chrono::minutes(1));
    }
}

bool Analytics::Send(const std::vector<std::string>& batch, std::stop_token stop) {
    std::string body = "[";
    for (const std::string& event : batch) {
        if (body.size() > 1) body += ',';
        body += event;
    }
    body += ']';
    HttpRequest request{.url = _options.endpoint, .method = "POST", .body = std::move(body)};
    request.headers.emplace_back("Content-Type", "application/json");
    if (!_options.appId.empty()) request.headers.emplace_back("X-App-Id", _options.appId);
    request.timeout = _options.requestTimeout;
    const HttpResponse response = HttpClient().Send(std::move(request), stop);
    if (response.IsSuccess()) return true;
    if (response.outcome != HttpResponse::Outcome::Cancelled) {
        console::Info(fmt::format("Analytics: a batch of {} events waits: {}", batch.size(),
                                  response.status ? fmt::format("status {}", response.status) : response.error));
    }
    return false;
}

}  // namespace platform
