#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pcstream/native/PAIHighStream.h"
#include "pcstream/native/PAILowStreamManager.h"
#include "pcstream/native/PAITypes.h"

namespace RidizuZO {

/// Log lines of the streaming front, "tid N >> text", to the sinks given to `PlayerAPIInterface::initialize`, else to
/// the app's log. Any thread.
namespace PAIUtility {
void log_info(const std::string& text);
void log_warn(const std::string& text);
void log_error(const std::string& text);
/// Milliseconds since 1970-01-01 00:00 UTC.
std::int64_t get_cur_timestamp_ms();
}  // namespace PAIUtility

/// The streaming library's one front: it starts and ends the library, turns its render requests into at most one
/// render call of each kind a frame, drains the message queues in order, and feeds the engine's audio filter.
///
/// Main thread, except `on_audio_filter_read` (audio thread) and the library's callbacks (its threads), which touch
/// only the atomic render flags and the locked queues.
class PlayerAPIInterface {
public:
    static PlayerAPIInterface& instance();

    void initialize(PlayerAPIConfigure configure);
    void finalize();
    bool IsInitialized() const { return _initialized; }

    /// Once a frame: render requests, then the own queue, then the high stream's and the low streams'.
    void update();
    /// Audio thread. Overwrites the engine's samples with the PC's sound when there is some.
    void on_audio_filter_read(std::span<float> data, int channels);

    std::unique_ptr<HighConnector> create_high(platform::AudioSource* source);
    std::unique_ptr<LowConnector> create_low(const PlayerAPILowConnect& conn);
    const PlayerAPIConfigure& get_interface_configure() const { return _configure_interface; }

    /// The render calls issued, in order, since the last `TakeRenderEvents`; for tests.
    std::vector<int> TakeRenderEvents();

private:
    PlayerAPIInterface() = default;

    void IssueRenderEvent(int evt);
    void Drain();
    void Handle(const PAIMsgNode& node);

    static void OnStatus(int32_t status);
    static void OnDevice(void* device, const PAString_t* desc);
    static void OnLog(const PAString_t* content);
    static void OnRenderDeviceEvent(int32_t evt);

    PlayerAPIConfigure _configure_interface;
    bool _initialized = false;
    std::atomic<bool> _render_cursor = false, _render_high = false, _render_low = false;
    PAIChannel<PAIMsgNode> _channel;
    std::vector<int> _issued;
    bool _recordEvents = false;
};

}  // namespace RidizuZO
