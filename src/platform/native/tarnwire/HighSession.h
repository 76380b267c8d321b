#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/native/tarnwire/PictureTexture.h"
#include "platform/native/tarnwire/Tarnwire.h"
#include "platform/native/tarnwire/VideoDecoder.h"

struct OpusDecoder;

namespace platform {
class WebSocketClient;
}

namespace platform::tarnwire {

/// One connection to a PC: its socket, its decoder and its metrics. Made by `pa_high_initialize`, and destroyed by
/// `pa_high_finalize`, which waits for all three threads, so that no callback follows.
///
/// The public calls are the main thread's. `_socket` is set and cleared by the main thread and read by both, under
/// `_sendLock`; the counters are atomic; the waiting pictures, the packet queue and the cursor are guarded by `_lock`.
///
/// Few pictures wait to be drawn: three, so that pictures that come in a burst between two of the app's frames are
/// drawn in the next frames rather than lost, and beyond that the oldest is dropped. So a busy or stalled main thread
/// holds up nothing.
class HighSession {
public:
    using RenderRequest = void (*)(int32_t evt);

    HighSession(const PAHighConfigure_t& configure, RenderRequest requestRender);
    ~HighSession();

    HighSession(const HighSession&) = delete;
    HighSession& operator=(const HighSession&) = delete;

    /// Queues a text message for the PC.
    void Send(std::string json);
    /// Main thread, with the OpenGL context: makes or fills the video texture.
    void Render(int32_t evt);

private:
    struct Cursor {
        int width = 0, height = 0, hotX = 0, hotY = 0;
        std::vector<std::uint8_t> rgba;  // Top row first.
        int x = 0, y = 0;
        bool visible = false;
    };

    void OnText(std::string_view text);
    void OnBinary(std::string_view bytes);
    /// Both ends as the PC names them: {"ip", "port", "family", "type", "transport"}.
    void ReportConnection(const nlohmann::ordered_json& local, const nlohmann::ordered_json& remote);
    void DecodeOpus(std::span<const std::uint8_t> packet);
    void OnEnded(bool failed);
    void Fail(const std::string& why);
    void DecodeLoop(std::stop_token stop);
    void MetricsLoop(std::stop_token stop);
    void AskToRender();
    void ReportMetrics();

    // Copied from the configure record.
    std::string _url;
    std::string _ice;  // "uri,username,credential", repeated.
    int _metricsInterval = 1000;
    PAHighConfigure_t _callbacks{};
    RenderRequest _requestRender;

    std::mutex _lock;
    std::condition_variable_any _wake;
    std::deque<std::string> _packets;  // Guarded by _lock.
    std::deque<Picture> _waiting;      // Guarded by _lock. Decoded and not yet drawn, oldest first.
    Cursor _cursor;                    // Guarded by _lock.

    std::atomic<bool> _connected = false;
    std::atomic<bool> _ended = false;    // An end was reported; no status follows.
    std::atomic<bool> _closing = false;  // The app is closing it; nothing is reported.
    std::atomic<std::int64_t> _openedUs = 0;
    std::atomic<std::int64_t> _heardUs = 0;  ///< When the PC last sent anything.
    std::atomic<int> _frames = 0, _dropped = 0, _badUnits = 0, _lastFrameNo = 0;
    std::atomic<std::int64_t> _bytes = 0;
    std::atomic<int> _netDelay = 0, _decodeDelay = 0, _allDelay = 0;
    std::atomic<bool> _asked = false;  // A render was requested and not yet served.
    std::atomic<bool> _h265 = false;   // The last picture's codec.
    std::atomic<const char*> _audioFormat = "pcm";

    // The socket's thread.
    struct OpusFree {
        void operator()(OpusDecoder* decoder) const;
    };
    std::unique_ptr<OpusDecoder, OpusFree> _opus;
    std::vector<float> _sound;

    // Main thread.
    PictureTexture _picture;
    Cursor _drawnCursor;

    std::mutex _sendLock;  // Guards _socket: its thread can send before the constructor has stored it.
    std::unique_ptr<WebSocketClient> _socket;
    std::jthread _decoder;
    std::jthread _metrics;
};

std::int64_t NowUs();

}  // namespace platform::tarnwire
