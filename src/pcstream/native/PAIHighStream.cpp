/*
 * Runs one streaming session over the library's C interface, from connect to teardown. Library
 * callbacks copy what they are given into messages on a channel; process_msg pops them on the main
 * thread, where Handle updates the stored state and calls the session's handlers. Sound skips that
 * channel and goes straight to the audio player, from which get_audio_data pulls it. Order
 * matters: set_configure, then connect, then the connected status, before which settings changes
 * are refused, and enable_control before any input is sent. HighConnector stands in front and
 * passes settings and input on only while its own session is open.
 */
#include "pcstream/native/PAIHighStream.h"

#include <cmath>
#include <cstring>

#include "pcstream/native/PlayerAPIInterface.h"
#include "platform/render/Texture.h"

namespace RidizuZO {
namespace {

using PAIUtility::log_error;
using PAIUtility::log_info;
using PAIUtility::log_warn;

/// The library counts a megabit as this many bits.
constexpr int BitsPerMbit = 1038336;

// The library's callbacks are static functions with no object passed to them, so they reach the
// channel through the single instance.
void Push(PAIMsgNode node) {
    PAIHighStream::instance().Channel().push(std::move(node));
}

PAIMsgDataMetrics ReadMetrics(const PAHighStreamMetrics_t& m) {
    PAIMsgDataMetrics out;
    out.videoFormat = pastring_to_string(m.videoFormat);
    out.audioFormat = pastring_to_string(m.audioFormat);
    PAIMetricsNumbers& n = out.numbers;
    // The values are matched to the fields of PAIMetricsNumbers by position alone. Reordering
    // either side can still compile and would put figures under the wrong names, so change both
    // together.
    n = {m.frameNo,          m.frameType,         m.fps,
         m.refreshFps,       m.jumpFrame,         m.orderJumpFrame,
         m.orderRenderFrame, m.cacheFrame,        m.bandwidth,
         m.lossPacketRate,   m.aveNetDelay,       m.netDelay,
         m.encodeDelay,      m.decodeDelay,       m.pushRenderDelay,
         m.pullRenderDelay,  m.pushDispatchDelay, m.pullDispatchDelay,
         m.displayDelay,     m.allDelay};
    return out;
}

}  // namespace

// A function-local static is built on first use, and the language makes that safe even if a
// library thread and the main thread arrive together.
PAIHighStream& PAIHighStream::instance() {
    static PAIHighStream stream;
    return stream;
}

// Call this before connect, not during a session: the library's thread and the audio thread use
// _audio_player without a lock, and a new player would replace it under them. Without a source no
// player is made, and the calls that use one skip it.
void PAIHighStream::set_configure(const PAIHighStreamConfigure& configure, platform::AudioSource* source) {
    _stream_configure = configure;
    if (configure.engineAudioRender == 1 && source) {
        _audio_player = std::make_unique<PAIAudioStream>(configure.sampleRate, *source);
    }
}

// Rebuilds the whole library struct from _conn_settings, so that struct never has to be edited on
// its own. The bitrate changes unit here: 20 Mbit/s becomes 20 * 1038336 = 20766720 bits. The
// product fits an int up to 2068 Mbit/s.
void PAIHighStream::DeriveStreamSettings() {
    const PAIHighStreamSettings& s = _conn_settings;
    _stream_settings = {
        s.videoBitrate * BitsPerMbit, s.videoFps, s.videoPreset, s.videoWidth, s.videoHeight, s.mute, s.framePacing};
}

void PAIHighStream::DeriveDisplaySettings() {
    const PAIHighStreamSettings& s = _conn_settings;
    _display_settings = {s.id, s.width, s.height, s.selectId, s.multiCapture};
}

// Only prepares and starts the library. The derived settings wait in their structs until OnStatus
// handles the connected status and sends them.
void PAIHighStream::connect(const PAIHighStreamServer& server, const PAIHighStreamSettings& settings,
                            const PAIHighStreamCallback& callback) {
    if (_initialized) return log_warn("Repeat initialize high");
    _conn_settings = settings.Clone();
    DeriveStreamSettings();
    DeriveDisplaySettings();
    _conn_server = server;
    _conn_callback = callback;

    // These four objects own the text behind the raw pointers stored below, so they must live at
    // least until pa_high_initialize returns. Passing temporaries instead would leave the pointers
    // dangling.
    const PAIString ice(server.ice), signaling(server.signalServer), id(server.id), remoteId(server.remoteId);
    PAHighConfigure_t configure{};
    configure.ice = ice.pointer();
    configure.signalingServer = signaling.pointer();
    configure.id = id.pointer();
    configure.remoteId = remoteId.pointer();
    configure.metricsUpdateInterval = 1000;
    configure.forceTurnServer = server.forceTurnServer;
    // Exactly one side plays the sound: engineAudioRender 1 gives 0 here, so the library stays
    // silent and the engine plays, and 0 gives 1.
    configure.audioRender = 1 - _stream_configure.engineAudioRender;
    configure.audioSampleRate = _stream_configure.sampleRate;
    configure.audioChannels = _stream_configure.channels;
    configure.audioBits = _stream_configure.bits;
    configure.videoFFmpeg = _stream_configure.ffmpegVideo;
    configure.useH265 = _stream_configure.useH265;
    configure.hardAccel = _stream_configure.hardAccel;
    configure.callbackStatus = &OnLibraryStatus;
    configure.callbackConnInfo = &OnConnInfo;
    configure.callbackDisplayInfo = &OnDisplayInfo;
    configure.callbackTexturePointer = &OnTexturePointer;
    configure.callbackTextureUpdate = &OnTextureUpdate;
    configure.callbackCursorTexturePointer = &OnCursorTexturePointer;
    configure.callbackCursorTextureUpdate = &OnCursorTextureUpdate;
    configure.callbackCursorMaskData = &OnCursorMaskData;
    configure.callbackPCMData = &OnPCMData;
    configure.callbackStreamMetricsUpdate = &OnMetrics;
    pa_high_initialize(&configure);

    if (_audio_player) {
        // Start has to come before SetVolume, which ignores the value while the player is not
        // started.
        _audio_player->Start();
        _audio_player->SetVolume(_conn_settings.volume);
        if (_conn_callback.callbackAudioModifyVolume) _conn_callback.callbackAudioModifyVolume(_conn_settings.volume);
    }
    log_info("pa_high_initialize");
    // A status that the library reports during pa_high_initialize is only queued, so by the time
    // process_msg hands it to OnStatus this flag is already set.
    _initialized = true;
}

// Runs both for a local end and, through OnStatus, when the PC ends the session. It leaves
// _conn_callback in place, which lets OnStatus report the end after this returns.
void PAIHighStream::disconnect() {
    if (!_initialized) return log_warn("Please Initialize High");
    // With the player stopped first, sound that still arrives while the library shuts down is
    // turned away by AddBuffer.
    if (_audio_player) _audio_player->Stop();
    pa_high_stop();
    pa_high_finalize();
    // Clearing this blocks the send methods, which check only _control. As enable_control refuses
    // to set it before connect, a true _control implies an initialized library.
    _control = false;
    _initialized = false;
    // A local end is an end as much as the PC's: a later stream starts unconnected and counts its frames afresh.
    _connected = false;
    _render_frames = 0;
    // Whatever the finished session still had queued belongs to no one.
    while (_channel.pop()) {
    }
    log_info("pa_high_finalize");
}

// The mode comes from the stored mouse setting: Relatively selects PA_IM_GAME and Absolute selects
// PA_IM_NORMAL. Turning control off sends PA_IM_NONE and keeps the stored setting for the next
// time.
void PAIHighStream::enable_control(bool enabled) {
    if (!_initialized) return log_warn("Please initialize high");
    _control = enabled;
    if (!enabled) {
        log_info("Disnabled control");
        return pa_high_set_control_mode(PA_IM_NONE);
    }
    log_info("Enabled control");
    switch (_conn_settings.mouse) {
        case MouseMode::Relatively: return pa_high_set_control_mode(PA_IM_GAME);
        case MouseMode::Absolute: return pa_high_set_control_mode(PA_IM_NORMAL);
        default: log_error("Mouse mode error");
    }
}

void PAIHighStream::control_limit_area(int, int, int, int) {
    if (!_initialized) log_warn("Please initialize high");
}

void PAIHighStream::send_key(int key, PAHighKeyboardActionType_e action) {
    if (!_control) return log_warn("Please enable control");
    pa_high_send_key(key, action);
}

void PAIHighStream::send_mouse_key(PAHighMouseButtonType_e key, PAHighMouseButtonActionType_e action) {
    if (!_control) return log_warn("Please enable control");
    pa_high_send_mouse_key(key, action);
}

void PAIHighStream::send_lock_key_status(PAHighLockKeyType_e key, PAHighLockKeyStatusType_e status) {
    if (!_control) return log_warn("Please enable control");
    pa_high_send_lock_key_status(key, status);
}

void PAIHighStream::send_wheel(int delta) {
    if (!_control) return log_warn("Please enable control");
    pa_high_send_wheel(delta);
}

// Maps a position inside a width by height area to 0..65535 on each axis, so the result does not
// depend on the size of the local view. With x 960 and width 1920, 65535 / 1920 * 960 is 32767.5,
// sent as 32767.
void PAIHighStream::send_mouse_pos(int screen_id, float x, float y, float width, float height) {
    if (!_control) return log_warn("Please enable control");
    // Forgives tiny rounding errors at the edges. With width 1, an x of -0.000005 passes and
    // truncates to 0, and 1.000005 passes and truncates to 65535.
    constexpr float Slack = 0.00001f;
    // The test is written as a negated range so that NaN, for which every comparison is false, is
    // rejected too.
    if (!(x > -Slack && x < width + Slack && y > -Slack && y < height + Slack)) return log_warn("Invalid value");
    const auto X = static_cast<int32_t>(std::trunc(65535.0 / width * x));
    const auto Y = static_cast<int32_t>(std::trunc(65535.0 / height * y));
    pa_high_send_mouse_pos(screen_id, X, Y);
}

void PAIHighStream::send_mouse_move(float dx, float dy) {
    if (!_control) return log_warn("Please enable control");
    // The casts cut towards zero: 2.7 is sent as 2 and -0.6 as 0.
    pa_high_send_mouse_move(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

void PAIHighStream::get_metrics() {
    if (!_initialized) return log_warn("Please initialize high");
    pa_high_get_metrics();
}

// _connected turns true only once the main thread has handled the connected status. Until then
// this returns nothing and takes nothing out of the jitter buffer.
std::optional<std::vector<std::uint8_t>> PAIHighStream::get_audio_data(int size) {
    if (!_connected) return std::nullopt;
    PAIJitterBuffer::Read read;
    if (_audio_player) read = _audio_player->Pop(size);
    _speed = read.speed;  // Reported from the main thread, which owns the handlers.
    return std::move(read.bytes);
}

// Compares the given settings with the stored ones and calls the library only for groups that
// changed. A value of -1, or a mouse mode of None, means not given and leaves the stored value
// alone.
void PAIHighStream::apply_settings(const PAIHighStreamSettings& s) {
    if (!_initialized) return log_info("Please initialize high");
    if (!_connected) return log_info("Please connected high stream");
    PAIHighStreamSettings& c = _conn_settings;
    if (s.volume != -1 && s.volume != c.volume) {
        c.volume = s.volume;
        if (_audio_player) {
            _audio_player->SetVolume(c.volume);
            if (_conn_callback.callbackAudioModifyVolume) _conn_callback.callbackAudioModifyVolume(c.volume);
        }
    }
    // The mouse mode is taken only while control is on, since setting it in the library would
    // otherwise switch input on. It is stored after the library call, so an unknown mode leaves
    // the old one in place.
    if (_control && s.mouse != MouseMode::None && s.mouse != c.mouse) {
        if (s.mouse == MouseMode::Relatively) {
            pa_high_set_control_mode(PA_IM_GAME);
        } else if (s.mouse == MouseMode::Absolute) {
            pa_high_set_control_mode(PA_IM_NORMAL);
        } else {
            return log_error("Mouse mode error");
        }
        c.mouse = s.mouse;
    }
    bool streamChanged = false;
    // These five count only as a complete set: a new videoFps with videoPreset still -1 changes
    // none of them. Mute and frame pacing below are taken one by one.
    if (s.videoBitrate != -1 && s.videoFps != -1 && s.videoPreset != -1 && s.videoWidth != -1 && s.videoHeight != -1) {
        // Records a difference instead of sending it, so several changes go out in one call.
        // Moving from 60 to 90 frames and muting at once makes a single pa_high_stream_settings
        // call.
        auto take = [&streamChanged](int& mine, int theirs) {
            if (mine != theirs) mine = theirs, streamChanged = true;
        };
        take(c.videoBitrate, s.videoBitrate);
        take(c.videoFps, s.videoFps);
        take(c.videoPreset, s.videoPreset);
        if (c.videoWidth != s.videoWidth || c.videoHeight != s.videoHeight) {
            c.videoWidth = s.videoWidth;
            c.videoHeight = s.videoHeight;
            streamChanged = true;
        }
    }
    if (s.mute != -1 && s.mute != c.mute) c.mute = s.mute, streamChanged = true;
    if (s.framePacing != -1 && s.framePacing != c.framePacing) c.framePacing = s.framePacing, streamChanged = true;
    if (streamChanged) {
        // The struct must be rebuilt before it is sent, as the changes so far are only in
        // _conn_settings.
        DeriveStreamSettings();
        pa_high_stream_settings(&_stream_settings);
    }
    bool displayChanged = false;
    if (s.selectId != -1 && s.selectId != c.selectId) c.selectId = s.selectId, displayChanged = true;
    if (s.id != -1 &&
        ((s.width != -1 && s.width != c.width) || (s.width == -1 && s.height != -1 && s.height != c.height))) {
        c.id = s.id;
        c.width = s.width;
        c.height = s.height;
        displayChanged = true;
    }
    if (s.multiCapture != -1 && s.multiCapture != c.multiCapture)
        c.multiCapture = s.multiCapture, displayChanged = true;
    if (displayChanged) {
        DeriveDisplaySettings();
        pa_high_display_settings(&_display_settings);
    }
}

// Stores the given values without calling the library, the audio player or a handler. Use it for
// values already in force: a later apply_settings with the same bitrate then finds no difference
// and sends nothing for it.
void PAIHighStream::sync_settings(const PAIHighStreamSettings& s) {
    if (!_initialized) return log_info("Please initialize high");
    if (!_connected) return log_info("Please connected high stream");
    PAIHighStreamSettings& c = _conn_settings;
    // Each pair holds a pointer to the stored field, so writing through the copied pair still
    // reaches _conn_settings.
    for (auto [mine, theirs] : {std::pair{&c.videoBitrate, s.videoBitrate},
                                {&c.videoFps, s.videoFps},
                                {&c.videoPreset, s.videoPreset},
                                {&c.volume, s.volume},
                                {&c.multiCapture, s.multiCapture},
                                {&c.selectId, s.selectId},
                                {&c.mute, s.mute},
                                {&c.framePacing, s.framePacing}}) {
        if (theirs != -1) *mine = theirs;
    }
    if (_control && s.mouse != MouseMode::None) c.mouse = s.mouse;
    // Width and height are taken only together, so a stored size never mixes an old side with a
    // new one.
    if (s.videoWidth != -1 && s.videoHeight != -1) c.videoWidth = s.videoWidth, c.videoHeight = s.videoHeight;
    if (s.id != -1 && s.width != -1 && s.height != -1) c.id = s.id, c.width = s.width, c.height = s.height;
    // Library structs are refreshed even though nothing is sent. If bitrate 20 is synced and mute
    // is applied later, the one struct sent then carries both.
    DeriveStreamSettings();
    DeriveDisplaySettings();
}

// Each node is moved out of the channel before it is handled, so a disconnect inside Handle may
// empty the channel without touching the node in use; the loop then finds nothing more and ends.
void PAIHighStream::process_msg() {
    while (auto node = _channel.pop()) Handle(*node);
    // The audio thread may write _speed at any moment, so one copy is compared, remembered and
    // reported. Only the latest value is seen: a change to 1.1 and back to 1 between two calls
    // reports nothing. Checking after the loop also stops a report once a disconnect has been
    // handled.
    if (const float speed = _speed; _connected && speed != _reported_speed) {
        _reported_speed = speed;
        if (_conn_callback.callbackAudioModifySpeed) _conn_callback.callbackAudioModifySpeed(speed);
    }
}

void PAIHighStream::OnStatus(int status) {
    auto report = [this](StreamStatus s) {
        if (_conn_callback.callbackStatus) _conn_callback.callbackStatus(s);
    };
    switch (status) {
        case PA_HS_CONNECTED:
            // A connected status can still be queued after a local disconnect has emptied the
            // channel. It must not revive a library that has been finalized.
            if (!_initialized) return log_info("high connect success before disconnect high");
            _connected = true;
            // First moment at which the settings derived in connect are sent. Both structs go out
            // before pa_high_start, so the stream starts with the requested values.
            pa_high_stream_settings(&_stream_settings);
            pa_high_display_settings(&_display_settings);
            pa_high_start();
            pa_high_set_control_mode(PA_IM_NONE);
            return report(StreamStatus::Connected);
        case PA_HS_DISCONNECTED:
            // After a local disconnect the flag is already false, so a late status neither
            // finalizes the library twice nor reports an end the session asked for itself.
            if (!_connected) return;
            disconnect();
            _metrics = {};
            return report(StreamStatus::Disconnected);
        // An error is only passed on. The library stays initialized, so the session must still
        // call disconnect before connect will accept a new start.
        case PA_HS_ERROR: return report(StreamStatus::Error);
        default: log_error("Error high status");
    }
}

void PAIHighStream::Handle(PAIMsgNode& node) {
    switch (node.type) {
        case PAIMsgType::HighStatus: return OnStatus(node.value);
        // No handler runs for this alone; the connection facts reach the session with the next
        // metrics message.
        case PAIMsgType::HighConnInfo: _metrics.conn = std::get<PAIMsgDataConnInfo>(node.data); return;
        case PAIMsgType::HighDisplayInfo: {
            // Each message carries the full list of screens, so the old list is dropped rather
            // than merged.
            _display.screens.clear();
            for (const MsgScreen& s : std::get<std::vector<MsgScreen>>(node.data)) {
                Screen& screen = _display.screens.emplace_back(
                    Screen{.id = s.id, .dpi = s.dpi, .primary = s.primary, .resolutionIndex = s.resolutionIndex});
                for (const MsgResolution& r : s.resolutions) screen.resolutions.push_back({r.width, r.height});
            }
            if (_conn_callback.callbackDisplay) _conn_callback.callbackDisplay(_display);
            return;
        }
        case PAIMsgType::HighTexturePointer: {
            const auto& t = std::get<PAIMsgDataTexture>(node.data);
            // The pointer-sized value from the library is used as a 32-bit texture handle, not as
            // an address to read from.
            _texture = platform::Texture::External(static_cast<uint32_t>(t.texture), {t.width, t.height},
                                                   platform::TextureFormat::Rgba8);
            _texture_pointer = t.texture;
            if (_conn_callback.callbackTextureAction)
                _conn_callback.callbackTextureAction(TextureAction::Create, _texture);
            return;
        }
        case PAIMsgType::HighTextureUpdate:
            if (!_connected) return;
            // The first update of a session yields two calls, FirstRender and then Update, and
            // later ones yield Update alone. Frames are counted even with no handler set;
            // disconnect resets the count, so the next session gets its own FirstRender.
            if (++_render_frames == 1 && _conn_callback.callbackTextureAction) {
                _conn_callback.callbackTextureAction(TextureAction::FirstRender, _texture);
            }
            if (_conn_callback.callbackTextureAction)
                _conn_callback.callbackTextureAction(TextureAction::Update, _texture);
            return;
        case PAIMsgType::HighCursorTexturePointer: return;
        case PAIMsgType::HighCursorMaskData:
            return log_info(fmt::format("mask data len {}", std::get<PAIMsgDataCursorMask>(node.data).data.size()));
        case PAIMsgType::HighStreamMetricsUpdate: {
            auto& m = std::get<PAIMsgDataMetrics>(node.data);
            // Copied field by field because _metrics.conn is filled by a different message and has
            // to survive this one.
            _metrics.videoFormat = m.videoFormat;
            _metrics.audioFormat = m.audioFormat;
            _metrics.numbers = m.numbers;
            if (_conn_callback.callbackMetrics) _conn_callback.callbackMetrics(_metrics);
            return;
        }
        default: log_error("high not found msg type");
    }
}

// ---- Library threads: copy, and push ----

void PAIHighStream::OnLibraryStatus(int32_t status) {
    Push({.type = PAIMsgType::HighStatus, .value = status});
}

// The message is read later on another thread, so it holds its own strings instead of the
// library's pointers.
void PAIHighStream::OnConnInfo(const PAHighConnInfo_t* info) {
    if (!info) return;
    Push({.type = PAIMsgType::HighConnInfo,
          .data = PAIMsgDataConnInfo{
              .localIP = pastring_to_string(info->localIP),
              .localFamily = pastring_to_string(info->localFamily),
              .localType = pastring_to_string(info->localType),
              .localTransportType = pastring_to_string(info->localTransportType),
              .remoteIP = pastring_to_string(info->remoteIP),
              .remoteFamily = pastring_to_string(info->remoteFamily),
              .remoteType = pastring_to_string(info->remoteType),
              .remoteTransportType = pastring_to_string(info->remoteTransportType),
              .localPort = info->localPort,
              .remotePort = info->remotePort,
          }});
}

void PAIHighStream::OnDisplayInfo(const PAHighDisplayInfo_t* info) {
    if (!info) return;
    std::vector<MsgScreen> screens;
    // The clamp keeps the index within 0 to 9 whatever count is reported: 12 reads ten screens and
    // -1 reads none. The resolutions below are held to 30 in the same way.
    for (int i = 0; i < std::clamp(info->screenCount, 0, 10); ++i) {
        const PAHighScreen_t& s = info->screens[i];
        // This reference is valid only until the next emplace_back, which may move the vector's
        // elements, so each screen is filled completely within its own pass.
        MsgScreen& screen = screens.emplace_back(
            MsgScreen{.id = s.id, .dpi = s.dpi, .primary = s.primary != 0, .resolutionIndex = s.resolutionIndex});
        for (int r = 0; r < std::clamp(s.resolutionCount, 0, 30); ++r) {
            screen.resolutions.push_back({s.resolutions[r].width, s.resolutions[r].height});
        }
    }
    Push({.type = PAIMsgType::HighDisplayInfo, .data = std::move(screens)});
}

void PAIHighStream::OnTexturePointer(void* texture, int32_t width, int32_t height) {
    log_info(fmt::format("high texture {}x{}", width, height));
    Push({.type = PAIMsgType::HighTexturePointer,
          .data = PAIMsgDataTexture{reinterpret_cast<std::uintptr_t>(texture), width, height}});
}

void PAIHighStream::OnTextureUpdate() {
    Push({.type = PAIMsgType::HighTextureUpdate});
}

void PAIHighStream::OnCursorTexturePointer(void* texture, int32_t width, int32_t height) {
    log_info(fmt::format("cursor texture {}x{}", width, height));
    Push({.type = PAIMsgType::HighCursorTexturePointer,
          .data = PAIMsgDataTexture{reinterpret_cast<std::uintptr_t>(texture), width, height}});
}

void PAIHighStream::OnCursorMaskData(const void* data, int32_t len, int32_t hotX, int32_t hotY) {
    if (!data || len <= 0) return;
    log_info(fmt::format("cursor texture mask data len {}, hot {}x{}", len, hotX, hotY));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The vector built from the two pointers copies the bytes, so the message does not depend on
    // the library's buffer after this returns.
    Push({.type = PAIMsgType::HighCursorMaskData, .data = PAIMsgDataCursorMask{{bytes, bytes + len}, hotX, hotY}});
}

// Sound goes directly to the player on the library's thread. Through the channel it would wait for
// the next process_msg and so depend on the main thread's pace.
void PAIHighStream::OnPCMData(const void* data, int32_t len) {
    PAIHighStream& stream = instance();
    if (!data || len <= 0 || !stream._audio_player) return;
    stream._audio_player->AddBuffer({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(len)});
}

void PAIHighStream::OnMetrics(const PAHighStreamMetrics_t* metrics) {
    if (metrics) Push({.type = PAIMsgType::HighStreamMetricsUpdate, .data = ReadMetrics(*metrics)});
}

// ---- HighConnector ----

HighConnector::HighConnector(PAIHighStream& stream, platform::AudioSource* source) : _stream(stream) {
    _configure = {.engineAudioRender = 1, .ffmpegVideo = 1, .useH265 = 0, .hardAccel = 1};
    _stream.set_configure(_configure, source);
}

// Takes effect at the next connect, the only place where the stream passes its configuration to
// the library. A running session keeps its codec; hard acceleration below works the same way.
void HighConnector::enable_use_h265(bool enabled) {
    _configure.useH265 = enabled ? 1 : 0;
    _stream.update_configure(_configure);
}

void HighConnector::enable_hard_accel(bool enabled) {
    _configure.hardAccel = enabled ? 1 : 0;
    _stream.update_configure(_configure);
}

void HighConnector::enable_ffmpeg_decode(bool) {
    log_warn("not support method");
}

// _connected here means that the session has asked for a stream, not that the library has
// connected. The stream keeps its own flag for that.
void HighConnector::connect(const PlayerAPIHighConnect& connect) {
    if (_connected) {
        log_warn("Please disconnect");
    } else {
        _stream.connect(connect.server, connect.settings, connect.callback);
    }
    _connected = true;
    _disconnected = false;
}

// Still needed after the PC has ended the session: the stream has torn itself down by then, but
// _connected here stays true, and the next connect would only log a warning. The stream merely
// warns about the repeated call.
void HighConnector::disconnect() {
    if (_disconnected) {
        log_warn("Please connect");
    } else {
        _stream.disconnect();
    }
    _connected = false;
    _disconnected = true;
}

// Two checks apply: this one drops the call silently outside the session, and the stream then
// refuses it until the connected status has been handled.
void HighConnector::apply_settings(const PAIHighStreamSettings& s) {
    if (_connected) _stream.apply_settings(s);
}
void HighConnector::sync_settings(const PAIHighStreamSettings& s) {
    if (_connected) _stream.sync_settings(s);
}
// This and the input calls below are dropped without a log outside the session; inside it, the
// stream warns if control is off.
void HighConnector::send_lock_key_status(PAHighLockKeyType_e key, PAHighLockKeyStatusType_e status) {
    if (_connected) _stream.send_lock_key_status(key, status);
}
void HighConnector::send_key(int key, PAHighKeyboardActionType_e action) {
    if (_connected) _stream.send_key(key, action);
}
void HighConnector::send_mouse_key(PAHighMouseButtonType_e key, PAHighMouseButtonActionType_e action) {
    if (_connected) _stream.send_mouse_key(key, action);
}
void HighConnector::send_mouse_pos(int screen_id, float x, float y, float width, float height) {
    if (_connected) _stream.send_mouse_pos(screen_id, x, y, width, height);
}
void HighConnector::send_mouse_move(float dx, float dy) {
    if (_connected) _stream.send_mouse_move(dx, dy);
}
void HighConnector::send_wheel(int delta) {
    if (_connected) _stream.send_wheel(delta);
}
void HighConnector::get_metrics() {
    if (_connected) _stream.get_metrics();
}

}  // namespace RidizuZO
