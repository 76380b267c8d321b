#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pcstream/native/HighStreamTypes.h"

namespace RidizuZO {

class PAILowStream;

/// The library's plain video streams by URL. It follows the library's start and end, and drains its queue each frame;
/// the app opens no such stream. Main thread, except the callbacks, which only push.
class PAILowStreamManager {
public:
    using StatusCallback = std::function<void(StreamStatus)>;
    using TextureCallback = std::function<void(TextureAction, const std::shared_ptr<platform::Texture>&)>;

    static PAILowStreamManager& instance();

    void init();
    void deinit();
    bool IsInitialized() const { return _initialized; }
    std::shared_ptr<PAILowStream> create(const std::string& url, StatusCallback status, TextureCallback texture);
    void process_msg();

private:
    friend class PAILowStream;
    PAILowStreamManager() = default;
    void Handle(const PAIMsgNode& node);

    static void OnStatus(int32_t id, void* param, int32_t status);
    static void OnTexturePointer(int32_t id, void* texture, int32_t width, int32_t height);
    static void OnTextureUpdate(int32_t id);

    bool _initialized = false;
    int _id_count = 0;
    std::map<int, std::shared_ptr<PAILowStream>> id2rtmp;
    std::map<int, std::shared_ptr<PAILowStream>> stream_id2rtmp;
    std::map<std::uintptr_t, std::shared_ptr<PAILowStream>> id_intptr2rtmp;
    PAIChannel<PAIMsgNode> _channel;
};

/// What `PlayerAPIInterface::create_low` takes.
struct PlayerAPILowConnect {
    std::string url;
    PAILowStreamManager::StatusCallback callbackStatus;
    PAILowStreamManager::TextureCallback callbackTextureAction;
};

/// The handle on one plain video stream. Its flags follow its own calls, not the library's reports. Main thread.
class LowConnector {
public:
    /// `stream` may be null, when the library's low side was not started: then nothing happens.
    explicit LowConnector(std::shared_ptr<PAILowStream> stream) : _stream(std::move(stream)) {}

    void connect();
    void disconnect();
    bool IsConnected() const { return _connected; }

private:
    std::shared_ptr<PAILowStream> _stream;
    bool _connected = false;
    bool _disconnected = false;
};

/// One plain video stream.
class PAILowStream {
public:
    PAILowStream(int id, std::string url, PAILowStreamManager::StatusCallback status,
                 PAILowStreamManager::TextureCallback texture)
        : _id(id), _url(std::move(url)), _status(std::move(status)), _textureAction(std::move(texture)) {}

    void connect();
    void disconnect();

private:
    friend class PAILowStreamManager;
    int _id;
    std::string _url;
    PAILowStreamManager::StatusCallback _status;
    PAILowStreamManager::TextureCallback _textureAction;
    int _stream_id = -1;
    int _render_frames = 0;
    std::shared_ptr<platform::Texture> _texture;
};

}  // namespace RidizuZO
