/*
 * Puts a C interface over one process-wide state: a single high session, a table of low streams
 * and a log. Input and settings for the high stream become JSON messages handed to its session;
 * calls on a low stream find it by id and do nothing when the id is unknown. Rendering goes round
 * through the app: a session asks for an event through `RequestRender`, and the app answers by
 * calling `RenderDevice` on its GL thread. Until `pa_initialize` has run the callbacks are null,
 * so neither log lines nor render requests reach the app.
 */
#include "platform/native/tarnwire/Tarnwire.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/native/tarnwire/HighSession.h"
#include "platform/native/tarnwire/Library.h"
#include "platform/native/tarnwire/LowStream.h"

namespace platform::tarnwire {
namespace {

using json = nlohmann::ordered_json;

// A null record, a null pointer or a length of 0 or less reads as empty. The result owns its
// characters, so it outlives the caller's record.
std::string Text(const PAString_t* text) {
    return text && text->len > 0 && text->data ? std::string(text->data) : std::string();
}

/// The library's state. The configure fields are written by `pa_initialize` and `pa_finalize` only, on the main
/// thread, while no session runs; the log is guarded by `logLock`.
struct Library {
    PAConfigure_t configure{};
    bool initialized = false;
    std::mutex logLock;
    std::ofstream logFile;
    LogLevel lowest = LogLevel::Info;
    std::unique_ptr<HighSession> high;  // Main thread.
    PALowConfigure_t low{};             // Main thread, as are the two below.
    std::map<int32_t, std::unique_ptr<LowStream>> lows;
    // Ids count up from 1 and are not reused, even after `pa_low_finalize`: create, create,
    // destroy 1, create gives 1, 2 and 3, so a late call with id 1 finds nothing.
    int32_t lastLowId = 0;
};

Library& Lib() {
    static Library library;
    return library;
}

// Reads the callback without a lock, which holds only because the configure stays unchanged while
// a session runs.
void RequestRender(int32_t evt) {
    if (const auto request = Lib().configure.callbackRenderDeviceEvent) request(evt);
}

// The event carries no stream id, so a low render event goes to each low stream in turn. Other
// events go to the high session and are dropped when it is gone, as an event asked for earlier can
// arrive late.
void RenderDevice(int32_t evt) {
    if (evt == PA_UDE_LOW_RENDER) {
        for (const auto& [id, low] : Lib().lows) low->Render();
    } else if (Lib().high) {
        Lib().high->Render(evt);
    }
}

LowStream* Low(int32_t id) {
    const auto found = Lib().lows.find(id);
    return found == Lib().lows.end() ? nullptr : found->second.get();
}

HighSession* High(const char* call) {
    if (!Lib().high) Log(LogLevel::Warn, fmt::format("{} without a stream", call));
    return Lib().high.get();
}

// The ordered JSON type keeps the keys as written, so "type" goes first on the wire. Without a
// session the message is dropped, not kept for later.
void Send(const char* call, json message) {
    if (HighSession* high = High(call)) high->Send(message.dump());
}

}  // namespace

void Log(LogLevel level, const std::string& text) {
    Library& lib = Lib();
    // Held across the file write and the callback, so lines from different threads do not mix. The
    // callback must therefore not reach `Log` again: the mutex is not recursive.
    std::lock_guard hold(lib.logLock);
    if (level < lib.lowest) return;
    static constexpr const char* Names[] = {"info", "warn", "error"};
    const std::string line = fmt::format("{}: {}", Names[static_cast<int>(level)], text);
    if (lib.logFile.is_open()) lib.logFile << line << '\n' << std::flush;
    if (lib.configure.callbackLog) {
        // Points into `line`, so the receiver must copy the text before it returns.
        const PAString_t content{static_cast<int32_t>(line.size()), line.c_str()};
        lib.configure.callbackLog(&content);
    }
}

}  // namespace platform::tarnwire

using namespace platform::tarnwire;

extern "C" {

void pa_initialize(const PAConfigure_t* configure) {
    Library& lib = Lib();
    if (!configure || lib.initialized) return;
    {
        // This block ends before the `Log` call below, which takes the same mutex and would
        // deadlock.
        std::lock_guard hold(lib.logLock);
        lib.configure = *configure;
        // The caller may free these texts on return, so the kept copy drops them; they are read
        // from `configure` instead.
        lib.configure.logPath = nullptr;
        lib.configure.logFilter = nullptr;
        const std::string filter = Text(configure->logFilter);
        // Only the ending counts: "*:Warn" lets warnings and errors through, and an empty or
        // unknown filter means Info.
        lib.lowest = filter.ends_with("Error")  ? LogLevel::Error
                     : filter.ends_with("Warn") ? LogLevel::Warn
                                                : LogLevel::Info;
        if (const std::string path = Text(configure->logPath); !path.empty()) lib.logFile.open(path, std::ios::app);
    }
    lib.initialized = true;
    Log(LogLevel::Info, "initialized");
    if (lib.configure.callbackStatus) lib.configure.callbackStatus(PA_S_INITIALIZED);
}

void pa_finalize() {
    Library& lib = Lib();
    if (!lib.initialized) return;
    if (lib.configure.callbackStatus) lib.configure.callbackStatus(PA_S_FINALIZED);
    // The sessions end before the configure is cleared, because `RequestRender` reads it on their
    // behalf.
    lib.high.reset();
    lib.lows.clear();
    Log(LogLevel::Info, "finalized");
    // Taken only after the last `Log`, which locks the same mutex itself.
    std::lock_guard hold(lib.logLock);
    lib.logFile.close();
    lib.configure = {};
    lib.initialized = false;
}

PARenderFunction pa_render_device() {
    return &RenderDevice;
}

void pa_get_strategy(int32_t* fast_min, int32_t* slow_max) {
    if (fast_min) *fast_min = -1;
    if (slow_max) *slow_max = -1;
}

void pa_high_initialize(const PAHighConfigure_t* configure) {
    Library& lib = Lib();
    if (!configure) return;
    // One high session at a time: the open one goes on, and `pa_high_finalize` must come before
    // the next.
    if (lib.high) return Log(LogLevel::Warn, "a stream is already open");
    lib.high = std::make_unique<HighSession>(*configure, &RequestRender);
}

void pa_high_start() {
    Send("start", {{"type", "start"}});
}

void pa_high_stop() {
    if (Lib().high) Log(LogLevel::Info, "stopping the stream");
}

void pa_high_finalize() {
    Lib().high.reset();
}

void pa_high_set_control_mode(int32_t mode) {
    Send("control mode", {{"type", "mode"}, {"mode", mode}});
}

void pa_high_stream_settings(const PAHighStreamSettings_t* s) {
    if (!s) return;
    Send("stream settings", {{"type", "stream"},
                             {"bitrate", s->videoBitrate},
                             {"fps", s->videoFps},
                             {"preset", s->videoPreset},
                             {"width", s->videoWidth},
                             {"height", s->videoHeight},
                             {"mute", s->mute},
                             {"pacing", s->framePacing}});
}

void pa_high_display_settings(const PAHighDisplaySettings_t* s) {
    if (!s) return;
    Send("display settings", {{"type", "display"},
                              {"id", s->id},
                              {"width", s->width},
                              {"height", s->height},
                              {"selectId", s->selectId},
                              {"multiCapture", s->multiCapture}});
}

void pa_high_send_mouse_pos(int32_t id, int32_t x, int32_t y) {
    Send("mouse position", {{"type", "mouse_pos"}, {"id", id}, {"x", x}, {"y", y}});
}

void pa_high_send_mouse_key(int32_t key, int32_t action) {
    Send("mouse button", {{"type", "mouse_key"}, {"key", key}, {"action", action}});
}

void pa_high_send_wheel(int32_t delta) {
    Send("wheel", {{"type", "wheel"}, {"delta", delta}});
}

void pa_high_send_key(int32_t key, int32_t action) {
    Send("key", {{"type", "key"}, {"key", key}, {"action", action}});
}

void pa_high_send_lock_key_status(int32_t key, int32_t status) {
    Send("lock key", {{"type", "lock"}, {"key", key}, {"status", status}});
}

void pa_high_send_mouse_move(int32_t dx, int32_t dy) {
    Send("mouse move", {{"type", "mouse_move"}, {"dx", dx}, {"dy", dy}});
}

void pa_high_get_metrics() {}

void pa_high_set_remote_capture_cursor_toggle(int32_t) {}

void pa_high_set_input_area(int32_t, int32_t, int32_t, int32_t) {}

void pa_low_initialize(const PALowConfigure_t* configure) {
    // Must precede `pa_low_create`, which hands this record to the new stream.
    if (configure) Lib().low = *configure;
}

void pa_low_finalize() {
    Lib().lows.clear();
    Lib().low = {};
}

void pa_low_create(const PAString_t* url, void* param) {
    Library& lib = Lib();
    const int32_t id = ++lib.lastLowId;
    // The stream is constructed before its map entry is made, so a constructor that throws leaves
    // no null entry for `RenderDevice` to call through.
    lib.lows[id] = std::make_unique<LowStream>(id, Text(url), param, lib.low, &RequestRender);
}

void pa_low_start(int32_t id) {
    if (LowStream* low = Low(id)) low->Start();
}

void pa_low_stop(int32_t id) {
    if (LowStream* low = Low(id)) low->Stop();
}

void pa_low_destroy(int32_t id) {
    Lib().lows.erase(id);
}

}  // extern "C"
