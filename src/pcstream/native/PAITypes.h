#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/native/tarnwire/Tarnwire.h"

/// The records that the streaming front hands between the library's threads, the main thread and the session.
namespace RidizuZO {

/// A text for the library: the `PAString_t` and the bytes it points at, alive as long as this is.
class PAIString {
public:
    explicit PAIString(std::string text) : _text(std::move(text)) {
        _record = {static_cast<int32_t>(_text.size()), _text.empty() ? nullptr : _text.c_str()};
    }
    PAIString(const PAIString&) = delete;
    PAIString& operator=(const PAIString&) = delete;

    const PAString_t* pointer() const { return &_record; }

private:
    std::string _text;
    PAString_t _record;
};

/// Reads a library text: empty for a null record or one whose `len` is 0 or less.
std::string pastring_to_string(const PAString_t* text);

enum class PAIMsgType {
    Status,
    RenderDeviceEvent,
    HighStatus,
    HighConnInfo,
    HighDisplayInfo,
    HighTexturePointer,
    HighTextureUpdate,
    HighCursorTexturePointer,
    HighCursorMaskData,
    HighStreamMetricsUpdate,
    LowStatus,
    LowTexturePointer,
    LowTextureUpdate,
};

struct MsgResolution {
    int width = 0, height = 0;
};
struct MsgScreen {
    int id = 0, dpi = 0;
    bool primary = false;
    int resolutionIndex = 0;
    std::vector<MsgResolution> resolutions;
};

struct PAIMsgDataConnInfo {
    std::string localIP, localFamily, localType, localTransportType;
    std::string remoteIP, remoteFamily, remoteType, remoteTransportType;
    int localPort = 0, remotePort = 0;
};

/// The twenty figures of a metrics report, under the library's names.
struct PAIMetricsNumbers {
    int frameNo = 0, frameType = 0, fps = 0, refreshFps = 0, jumpFrame = 0, orderJumpFrame = 0, orderRenderFrame = 0,
        cacheFrame = 0, bandwidth = 0;
    float lossPacketRate = 0;
    int aveNetDelay = 0, netDelay = 0, encodeDelay = 0, decodeDelay = 0, pushRenderDelay = 0, pullRenderDelay = 0,
        pushDispatchDelay = 0, pullDispatchDelay = 0, displayDelay = 0, allDelay = 0;
};

struct PAIMsgDataMetrics {
    std::string videoFormat, audioFormat;
    PAIMetricsNumbers numbers;
};

struct PAIMsgDataTexture {
    std::uintptr_t texture = 0;
    int width = 0, height = 0;
};

struct PAIMsgDataCursorMask {
    std::vector<std::uint8_t> data;
    int hotX = 0, hotY = 0;
};

struct PAIMsgDataLow {
    int status = 0, id = 0;
    std::uintptr_t param = 0;
    PAIMsgDataTexture texture;
};

/// One message from a library thread. `value` holds the status, the event or nothing, by type.
struct PAIMsgNode {
    PAIMsgType type;
    int value = 0;
    std::variant<std::monostate, PAIMsgDataConnInfo, std::vector<MsgScreen>, PAIMsgDataTexture, PAIMsgDataCursorMask,
                 PAIMsgDataMetrics, PAIMsgDataLow>
        data;
};

/// A first-in first-out queue from any thread to the main thread. The lock is held for one push or one pop only.
template <class T>
class PAIChannel {
public:
    void push(T value) {
        std::lock_guard hold(_lock);
        _elements.push_back(std::move(value));
    }
    std::optional<T> pop() {
        std::lock_guard hold(_lock);
        if (_elements.empty()) return std::nullopt;
        T oldest = std::move(_elements.front());
        _elements.pop_front();
        return oldest;
    }

private:
    std::mutex _lock;
    std::deque<T> _elements;  // Guarded by _lock.
};

/// Where the front's log lines go. Each may be empty, and then the app's log takes the line.
struct PlayerAPIConfigure {
    using LogCallback = std::function<void(const std::string&)>;
    LogCallback logInfo, logWarn, logError;
};

}  // namespace RidizuZO
