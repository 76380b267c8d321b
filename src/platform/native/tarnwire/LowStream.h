#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/tarnwire/PictureTexture.h"
#include "platform/native/tarnwire/Tarnwire.h"
#include "platform/native/tarnwire/VideoDecoder.h"

namespace platform::tarnwire {

/// One plain video stream by URL: anything that libavformat opens (a file, http, rtmp, rtsp ...), played at its own
/// pace on a thread of its own, its pictures drawn into a texture of its own. Its sound is not played.
///
/// Made by `pa_low_create`, which returns at once: the thread opens the URL and reports PA_LS_CONNECTED or PA_LS_ERROR.
/// Pictures flow after `Start`, and the end of the stream reports PA_LS_DISCONNECTED once its last picture was drawn.
/// Destroying it waits for its thread, so that no callback follows.
///
/// The public calls are the main thread's; `Render` needs the OpenGL context. The newest picture is guarded by
/// `_lock`; only the newest is kept, so a stalled main thread holds up nothing.
class LowStream {
public:
    using RenderRequest = void (*)(int32_t evt);

    LowStream(int32_t id, std::string url, void* param, const PALowConfigure_t& callbacks, RenderRequest request);
    ~LowStream();

    LowStream(const LowStream&) = delete;
    LowStream& operator=(const LowStream&) = delete;

    void Start();
    void Stop();
    /// Uploads the newest picture, if there is one that was not drawn.
    void Render();

private:
    void Run(std::stop_token stop);
    void Report(const std::stop_token& stop, int32_t status);

    int32_t _id;
    std::string _url;
    void* _param;
    PALowConfigure_t _callbacks;
    RenderRequest _requestRender;

    std::mutex _lock;
    std::condition_variable_any _wake;
    bool _playing = false;  // Guarded by _lock.
    Picture _newest;        // Guarded by _lock. Decoded and not yet drawn; empty when there is none.
    bool _ended = false;    // Guarded by _lock. The stream ran out; its end is reported after its last picture.
    std::atomic<bool> _endReported = false;
    std::atomic<bool> _asked = false;

    // Main thread.
    PictureTexture _picture;

    std::jthread _thread;
};

}  // namespace platform::tarnwire
