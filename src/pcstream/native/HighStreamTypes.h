#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pcstream/native/PAITypes.h"

namespace platform {
class Texture;
}

namespace RidizuZO {

enum class MouseMode { None = 0, Absolute = 1, Relatively = 2 };

/// What the session asks of the stream. Every number is -1, and `mouse` None, while not given.
struct PAIHighStreamSettings {
    int videoBitrate = -1;  ///< Mbit/s.
    int videoFps = -1;
    int videoPreset = -1;
    int videoWidth = -1, videoHeight = -1;
    int volume = -1;  ///< 0 to 100.
    MouseMode mouse = MouseMode::None;
    int id = -1, width = -1, height = -1;  ///< The monitor captured, and its size.
    int multiCapture = -1;
    int selectId = -1;  ///< The monitor shown.
    int mute = -1;
    int framePacing = -1;

    PAIHighStreamSettings Clone() const { return *this; }
};

struct PAIHighStreamServer {
    std::string ice, signalServer, id, remoteId;
    int forceTurnServer = 0;
};

struct PAIHighStreamConfigure {
    int engineAudioRender = 1;
    int sampleRate = 48000, channels = 2, bits = PA_HAF_FLOAT32;
    int ffmpegVideo = 1, useH265 = 0, hardAccel = 1;
};

/// Connection facts, encoder figures and delays, as the last report gave them.
struct Metrics {
    PAIMsgDataConnInfo conn;
    std::string videoFormat, audioFormat;
    PAIMetricsNumbers numbers;
};

struct Resolution {
    int width = 0, height = 0;
};
struct Screen {
    int id = 0, dpi = 0;
    bool primary = false;
    int resolutionIndex = 0;
    std::vector<Resolution> resolutions;
};
struct Display {
    std::vector<Screen> screens;
};

enum class StreamStatus { Error = 0, Connected = 1, Disconnected = 2 };
enum class TextureAction { Create = 0, FirstRender = 1, Update = 2 };

/// The session's handlers, each run on the main thread and each optional, except the speed, which the audio thread
/// reports.
struct PAIHighStreamCallback {
    std::function<void(StreamStatus)> callbackStatus;
    std::function<void(TextureAction, const std::shared_ptr<platform::Texture>&)> callbackTextureAction;
    std::function<void(const Metrics&)> callbackMetrics;
    std::function<void(const Display&)> callbackDisplay;
    std::function<void(int volume)> callbackAudioModifyVolume;
    std::function<void(float speed)> callbackAudioModifySpeed;
};

struct PlayerAPIHighConnect {
    PAIHighStreamServer server;
    PAIHighStreamSettings settings;
    PAIHighStreamCallback callback;
};

}  // namespace RidizuZO
