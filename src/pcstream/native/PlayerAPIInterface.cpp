/*
 * Starts and ends the library and runs the frame step that moves its requests and reports onto the
 * main thread. Library threads set an atomic flag or push a message; `update` turns the flags into
 * render calls, drains its own queue, then lets the high and low streams drain theirs. The low
 * streams start and stop on the library's Initialized and Finalized reports, not directly in
 * `initialize` and `finalize`. Log lines go through the sinks kept here.
 */
#include "pcstream/native/PlayerAPIInterface.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "pcstream/native/PAILowStreamManager.h"

namespace RidizuZO {

// `len` only tells whether there is a text. The bytes are copied up to the first NUL, so `data`
// must end in one.
std::string pastring_to_string(const PAString_t* text) {
    return text && text->len > 0 && text->data ? std::string(text->data) : std::string();
}

namespace PAIUtility {
namespace {

// The thread's hash is cut to at most five digits, short enough to tell threads apart at a glance,
// though two threads may share a number.
void Write(const PlayerAPIConfigure::LogCallback& sink, LogLevel level, const std::string& text) {
    const std::string line =
        fmt::format("tid {} >> {}", std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000, text);
    if (sink) return sink(line);
    LogHelper::Log(line, level);
}

}  // namespace

void log_info(const std::string& text) {
    Write(PlayerAPIInterface::instance().get_interface_configure().logInfo, LogLevel::Info, text);
}
void log_warn(const std::string& text) {
    Write(PlayerAPIInterface::instance().get_interface_configure().logWarn, LogLevel::Warning, text);
}
void log_error(const std::string& text) {
    Write(PlayerAPIInterface::instance().get_interface_configure().logError, LogLevel::Error, text);
}

std::int64_t get_cur_timestamp_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace PAIUtility

using PAIUtility::log_error;
using PAIUtility::log_info;
using PAIUtility::log_warn;

PlayerAPIInterface& PlayerAPIInterface::instance() {
    static PlayerAPIInterface front;
    return front;
}

void PlayerAPIInterface::initialize(PlayerAPIConfigure configure) {
    if (_initialized) return log_warn("Repeat initialize");
    // Stored before `pa_initialize`, so that lines logged during that call already go to the given
    // sinks.
    _configure_interface = std::move(configure);
    const PAIString filter("*:Info");
    const PAIString path(HelperScript::GetPersistentDataPath() + "/tarnwire_log");
    const PAConfigure_t record{
        .logExtended = 0,
        .logPath = path.pointer(),
        .logFilter = filter.pointer(),
        .callbackStatus = &OnStatus,
        .callbackDevice = &OnDevice,
        .callbackLog = &OnLog,
        .callbackRenderDeviceEvent = &OnRenderDeviceEvent,
    };
    pa_initialize(&record);
    _initialized = true;
    log_info("pa_initialize");
}

void PlayerAPIInterface::finalize() {
    if (!_initialized) return log_warn("Please initialize");
    pa_finalize();
    _initialized = false;
    log_info("pa_finalize");
}

void PlayerAPIInterface::IssueRenderEvent(int evt) {
    if (_recordEvents) _issued.push_back(evt);
    pa_render_device()(evt);
}

// The first call switches recording on and so returns an empty list; until then nothing piles up.
std::vector<int> PlayerAPIInterface::TakeRenderEvents() {
    _recordEvents = true;
    return std::exchange(_issued, {});
}

void PlayerAPIInterface::update() {
    // `exchange` reads and clears in one step: three requests since the last frame make one call,
    // and one that arrives after it waits for the next frame.
    if (_render_cursor.exchange(false)) IssueRenderEvent(PA_UDE_CURSOR_RENDER);
    if (_render_high.exchange(false)) IssueRenderEvent(PA_UDE_HIGH_RENDER);
    if (_render_low.exchange(false)) IssueRenderEvent(PA_UDE_LOW_RENDER);
    Drain();
    PAIHighStream::instance().process_msg();
    PAILowStreamManager::instance().process_msg();
}

// The queue's lock is free again while `Handle` runs, so handling may push, and a message pushed
// meanwhile is handled in the same drain.
void PlayerAPIInterface::Drain() {
    while (auto node = _channel.pop()) Handle(*node);
}

void PlayerAPIInterface::Handle(const PAIMsgNode& node) {
    switch (node.type) {
        case PAIMsgType::Status:
            if (node.value == PA_S_INITIALIZED) {
                log_info("PA_S_INITIALIZED");
                return PAILowStreamManager::instance().init();
            }
            if (node.value == PA_S_FINALIZED) {
                log_info("PA_S_FINALIZED");
                PAILowStreamManager::instance().deinit();
                if (PAIHighStream::instance().IsInitialized()) PAIHighStream::instance().disconnect();
            }
            // Other status values are dropped without a log line.
            return;
        case PAIMsgType::RenderDeviceEvent: return IssueRenderEvent(node.value);
        default: log_error("low not found msg type");
    }
}

void PlayerAPIInterface::on_audio_filter_read(std::span<float> data, int) {
    // Asks for as many bytes as the samples fill, 4096 for 1024 floats, and copies them raw. With
    // nothing, or another length, the samples stay as the engine gave them.
    const auto bytes = PAIHighStream::instance().get_audio_data(static_cast<int>(data.size() * sizeof(float)));
    if (bytes && bytes->size() == data.size_bytes()) std::memcpy(data.data(), bytes->data(), bytes->size());
}

std::unique_ptr<LowConnector> PlayerAPIInterface::create_low(const PlayerAPILowConnect& conn) {
    return std::make_unique<LowConnector>(
        PAILowStreamManager::instance().create(conn.url, conn.callbackStatus, conn.callbackTextureAction));
}

std::unique_ptr<HighConnector> PlayerAPIInterface::create_high(platform::AudioSource* source) {
    return std::make_unique<HighConnector>(PAIHighStream::instance(), source);
}

// ---- Library threads ----

void PlayerAPIInterface::OnStatus(int32_t status) {
    PlayerAPIInterface& front = instance();
    front._channel.push({.type = PAIMsgType::Status, .value = status});
    // Closes the streams before pa_finalize returns, on the thread that called it.
    if (status == PA_S_FINALIZED) front.Drain();
}

void PlayerAPIInterface::OnDevice(void*, const PAString_t* desc) {
    log_error(fmt::format("device {}", pastring_to_string(desc)));
}

void PlayerAPIInterface::OnLog(const PAString_t* content) {
    log_info("[tarnwire] " + pastring_to_string(content));
}

void PlayerAPIInterface::OnRenderDeviceEvent(int32_t evt) {
    PlayerAPIInterface& front = instance();
    // These three kinds merge into one flag each. Other events are queued instead, so repeats are
    // kept and issued in order.
    switch (evt) {
        case PA_UDE_CURSOR_RENDER: front._render_cursor = true; return;
        case PA_UDE_HIGH_RENDER: front._render_high = true; return;
        case PA_UDE_LOW_RENDER: front._render_low = true; return;
        default: front._channel.push({.type = PAIMsgType::RenderDeviceEvent, .value = evt});
    }
}

}  // namespace RidizuZO
