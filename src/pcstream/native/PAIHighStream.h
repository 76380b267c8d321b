#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>

#include "pcstream/native/HighStreamTypes.h"
#include "pcstream/native/PAIAudioStream.h"

namespace RidizuZO {

/// The one remote-desktop stream: it drives the library's high calls, turns the library's high callbacks into
/// messages and handles them on the main thread, and keeps the settings as last applied so that only changes go out.
///
/// Main thread, except the library's callbacks, which only copy and push, and `get_audio_data`, which the audio thread
/// calls. That one reads `_connected` and writes `_speed`, both atomic, and the audio stream, which locks itself; the
/// speed reaches the session's handler from `process_msg`.
class PAIHighStream {
public:
    static PAIHighStream& instance();

    void set_configure(const PAIHighStreamConfigure& configure, platform::AudioSource* source);
    void update_configure(const PAIHighStreamConfigure& configure) { _stream_configure = configure; }

    void connect(const PAIHighStreamServer& server, const PAIHighStreamSettings& settings,
                 const PAIHighStreamCallback& callback);
    void disconnect();

    void apply_settings(const PAIHighStreamSettings& s);
    void sync_settings(const PAIHighStreamSettings& s);

    void enable_control(bool enabled);
    void control_limit_area(int x, int y, int width, int height);
    void send_key(int key, PAHighKeyboardActionType_e action);
    void send_mouse_key(PAHighMouseButtonType_e key, PAHighMouseButtonActionType_e action);
    void send_lock_key_status(PAHighLockKeyType_e key, PAHighLockKeyStatusType_e status);
    void send_wheel(int delta);
    void send_mouse_pos(int screen_id, float x, float y, float width, float height);
    void send_mouse_move(float dx, float dy);
    void get_metrics();
    std::pair<int, int> get_strategy() const { return {-1, -1}; }

    /// Audio thread. Exactly `size` bytes of sound, or nothing.
    std::optional<std::vector<std::uint8_t>> get_audio_data(int size);
    int get_audio_volume() const { return _audio_player ? _audio_player->GetVolume() : 0; }

    /// Drains the queue of the library's high messages.
    void process_msg();

    bool IsInitialized() const { return _initialized; }
    bool IsConnected() const { return _connected; }
    bool IsControlled() const { return _control; }
    const PAIHighStreamSettings& CurrentSettings() const { return _conn_settings; }
    const std::shared_ptr<platform::Texture>& CurrentTexture() const { return _texture; }
    int RenderedFrames() const { return _render_frames; }

    /// What the library's callbacks push into; for the front's own tests.
    PAIChannel<PAIMsgNode>& Channel() { return _channel; }

private:
    PAIHighStream() = default;

    void DeriveStreamSettings();
    void DeriveDisplaySettings();
    void Handle(PAIMsgNode& node);
    void OnStatus(int status);

    static void OnLibraryStatus(int32_t status);
    static void OnConnInfo(const PAHighConnInfo_t* info);
    static void OnDisplayInfo(const PAHighDisplayInfo_t* info);
    static void OnTexturePointer(void* texture, int32_t width, int32_t height);
    static void OnTextureUpdate();
    static void OnCursorTexturePointer(void* texture, int32_t width, int32_t height);
    static void OnCursorTextureUpdate() {}
    static void OnCursorMaskData(const void* data, int32_t len, int32_t hotX, int32_t hotY);
    static void OnPCMData(const void* data, int32_t len);
    static void OnMetrics(const PAHighStreamMetrics_t* metrics);

    bool _initialized = false;
    std::atomic<bool> _connected = false;
    bool _control = false;
    PAIHighStreamConfigure _stream_configure;
    PAHighStreamSettings_t _stream_settings{};
    PAHighDisplaySettings_t _display_settings{};
    PAIHighStreamServer _conn_server;
    PAIHighStreamSettings _conn_settings;
    PAIHighStreamCallback _conn_callback;
    int _render_frames = 0;
    std::uintptr_t _texture_pointer = 0;
    std::shared_ptr<platform::Texture> _texture;
    Metrics _metrics;
    Display _display;
    std::unique_ptr<PAIAudioStream> _audio_player;
    std::atomic<float> _speed = 1;  // The jitter buffer's last suggestion, from the audio thread.
    float _reported_speed = 1;
    PAIChannel<PAIMsgNode> _channel;
};

/// The session's handle on the high stream. Its calls reach the stream only between its own `connect` and
/// `disconnect`, whatever the library reports. Main thread.
class HighConnector {
public:
    HighConnector(PAIHighStream& stream, platform::AudioSource* source);

    void enable_use_h265(bool enabled);
    void enable_hard_accel(bool enabled);
    void enable_ffmpeg_decode(bool enabled);

    void connect(const PlayerAPIHighConnect& connect);
    void disconnect();
    bool IsConnected() const { return _connected; }

    void apply_settings(const PAIHighStreamSettings& s);
    void sync_settings(const PAIHighStreamSettings& s);
    void send_lock_key_status(PAHighLockKeyType_e key, PAHighLockKeyStatusType_e status);
    void send_key(int key, PAHighKeyboardActionType_e action);
    void send_mouse_key(PAHighMouseButtonType_e key, PAHighMouseButtonActionType_e action);
    void send_mouse_pos(int screen_id, float x, float y, float width, float height);
    void send_mouse_move(float dx, float dy);
    void send_wheel(int delta);
    void get_metrics();
    void enable_control(bool enabled) { _stream.enable_control(enabled); }
    void control_limit_area(int x, int y, int w, int h) { _stream.control_limit_area(x, y, w, h); }
    std::pair<int, int> get_strategy() const { return _stream.get_strategy(); }

private:
    PAIHighStream& _stream;
    PAIHighStreamConfigure _configure;
    bool _connected = false;
    bool _disconnected = false;
};

}  // namespace RidizuZO
