/*
 * Runs the receiving end of a PC's stream over one WebSocket: text messages carry JSON control,
 * binary ones carry video, sound and cursor images. Sound goes to its callback on the thread that
 * received it, while video units wait in _packets for the decode thread, which leaves pictures in
 * _waiting and asks the host for a render event. Render then uploads one picture with the cursor
 * and reports the texture. A second thread sends pings, notices a silent PC and reports metrics.
 * _lock guards both queues and the cursor, and _sendLock guards the socket's pointer.
 */
#include "platform/native/tarnwire/HighSession.h"

#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>
#include <opus.h>
#include <pthread.h>

#include "platform/native/tarnwire/Library.h"
#include "platform/native/tarnwire/PictureTexture.h"
#include "platform/net/WebSocketClient.h"

namespace platform::tarnwire {
namespace {

using json = nlohmann::ordered_json;

// Counted since the last picture that decoded, so scattered bad units do not end a stream.
constexpr int BadUnitsBeforeError = 30;
// Counted from the constructor, but looked at once per metrics interval, so the failure may come
// up to an interval later.
constexpr auto HelloTimeout = std::chrono::seconds(8);
/// A PC that sends nothing, not even the answer to a ping, for this long has stopped, though its connection stays.
constexpr auto SilenceTimeout = std::chrono::seconds(8);
constexpr std::size_t MaxQueuedUnits = 240;  // Four seconds at 60 fps: a decoder this far behind has failed.
// The oldest goes when a fourth arrives, which bounds how far the display falls behind.
constexpr std::size_t MaxWaitingPictures = 3;

// The first byte of a binary message. After it, video has a 4-byte frame number, an 8-byte capture
// time and the coded unit; a cursor image has width, height and hot spot in 2 bytes each and then
// RGBA; sound has its data at once.
enum BinaryKind : std::uint8_t { Video = 1, Sound = 2, CursorImage = 3, VideoH265 = 4, OpusSound = 5 };
/// Not on the wire: the visible size of the pictures that follow, queued in their order among them.
constexpr std::uint8_t VisibleSize = 0xF0;

constexpr int SampleRate = 48000;
constexpr int MaxOpusFrames = 5760;  // 120 ms, the longest that a packet holds.

template <class T>
T ReadLittle(const std::uint8_t* at) {
    // Copied rather than cast, because the fields lie unaligned behind the one-byte kind. The
    // caller checks the length first.
    T value{};
    std::memcpy(&value, at, sizeof value);  // The PC and every headset we run on are little-endian.
    return value;
}

std::string Text(const PAString_t* text) {
    return text && text->len > 0 && text->data ? std::string(text->data) : std::string();
}

// A missing key or a value that is no number gives the fallback, so an incomplete message does not
// throw.
int Int(const json& message, const char* key, int fallback = 0) {
    const auto found = message.find(key);
    return found != message.end() && found->is_number() ? found->get<int>() : fallback;
}

/// The ICE text's servers: fields in threes, a URI, a user name and a credential, separated by commas.
json IceServers(const std::string& text) {
    // "stun:a,,,turn:b,u,p" gives six fields and so two servers, the first without a login. An
    // empty text gives one empty field, which is skipped below, and so no servers.
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    json servers = json::array();
    for (std::size_t i = 0; i < fields.size(); i += 3) {
        if (fields[i].empty()) continue;
        json server{{"urls", fields[i]}};
        if (i + 1 < fields.size() && !fields[i + 1].empty()) server["username"] = fields[i + 1];
        if (i + 2 < fields.size() && !fields[i + 2].empty()) server["credential"] = fields[i + 2];
        servers.push_back(std::move(server));
    }
    return servers;
}

}  // namespace

// Wall-clock time, because Render subtracts from it capture times that come from the PC; a steady
// clock has no epoch in common with another machine.
std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

HighSession::HighSession(const PAHighConfigure_t& configure, RenderRequest requestRender)
    : _url(Text(configure.signalingServer)),
      _ice(Text(configure.ice)),
      _metricsInterval(configure.metricsUpdateInterval > 0 ? configure.metricsUpdateInterval : 1000),
      _callbacks(configure),
      _requestRender(requestRender) {
    if (configure.audioRender != 0) Log(LogLevel::Warn, "the library plays no sound itself; it is handed over");
    // Set before the metrics thread starts, which measures the wait for "hello" from it.
    _openedUs = NowUs();
    _decoder = std::jthread([this](std::stop_token stop) { DecodeLoop(stop); });
    _metrics = std::jthread([this](std::stop_token stop) { MetricsLoop(stop); });
    // The query is left out of the log; without a '?' the whole address is taken.
    Log(LogLevel::Info, "connecting to " + _url.substr(0, _url.find('?')));
    // Held until _socket is assigned: a message may be handled before that, and its answer then
    // waits in Send instead of finding no socket and being lost.
    const std::scoped_lock hold(_sendLock);
    _socket = std::make_unique<WebSocketClient>(
        WebSocketOptions{.url = _url, .timeout = std::chrono::seconds(8), .maxMessageSize = std::size_t{32} << 20},
        WebSocketHandlers{
            .onMessage =
                [this](std::string_view message, bool binary) {
                    // Any message is a sign of life, not just a pong. It is noted before the
                    // message is handled, so the time is set when "hello" makes MetricsLoop begin
                    // to compare it.
                    _heardUs = NowUs();
                    binary ? OnBinary(message) : OnText(message);
                },
            .onError = [this](const std::string& error) { Fail("connection: " + error); },
            .onClose = [this](int code, const std::string&) { OnEnded(code != 1000); },
        });
}

HighSession::~HighSession() {
    // First of all, so that the end of the socket below is not reported to the host as a failure
    // or a disconnection.
    _closing = true;
    std::unique_ptr<WebSocketClient> socket;
    {
        const std::scoped_lock hold(_sendLock);
        // Moved out under the lock but destroyed outside it: the socket's thread may be waiting in
        // Send for this lock, and to wait for that thread while holding it would deadlock.
        socket = std::move(_socket);
    }
    socket.reset();  // Waits for its thread: no message follows.
    _metrics.request_stop();
    _decoder.request_stop();
    _wake.notify_all();
    // Assigning an empty thread joins the old one, so both have ended before any member they use
    // is destroyed.
    _metrics = {};
    _decoder = {};
}

void HighSession::AskToRender() {
    // At most one request is outstanding; pictures that arrive meanwhile ask for nothing. Render
    // clears the flag.
    if (!_asked.exchange(true)) _requestRender(PA_UDE_HIGH_RENDER);
}

void HighSession::Send(std::string json) {
    // Once the destructor has taken the socket, a message is dropped here without a word.
    const std::scoped_lock hold(_sendLock);
    if (_socket) _socket->Send(std::move(json));
}

void HighSession::Fail(const std::string& why) {
    Log(LogLevel::Error, why);
    // The first end of the session, failed or not, is the one that the host hears of; later
    // failures are only logged.
    if (_closing || _ended.exchange(true)) return;
    if (_callbacks.callbackStatus) _callbacks.callbackStatus(PA_HS_ERROR);
}

void HighSession::OnEnded(bool failed) {
    if (_closing || _ended) return;
    // Even a normal close, code 1000, is a failure when it comes before "hello", since the host
    // was never told of a connection.
    if (failed || !_connected) return Fail("the PC closed the stream");
    _ended = true;
    Log(LogLevel::Info, "the PC ended the stream");
    if (_callbacks.callbackStatus) _callbacks.callbackStatus(PA_HS_DISCONNECTED);
}

void HighSession::OnText(std::string_view text) {
    // Parsing without exceptions gives a discarded value for bad text, which the test for an
    // object then turns away.
    const json message = json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("type") || !message["type"].is_string()) {
        return Log(LogLevel::Warn, "a message that is not ours");
    }
    const std::string type = message["type"];
    if (type == "hello") {
        // A repeated "hello" is ignored, so the codecs are offered and the connection is reported
        // once.
        if (_connected.exchange(true)) return;
        // The PC names both ends of the pair in use: its own is our remote one.
        ReportConnection(message.value("remote", json::object()), message.value("local", json::object()));
        // What this end decodes; the PC picks from it.
        json video = json::array({"h264"});
        if (_callbacks.useH265) video.push_back("h265");
        Send(json{{"type", "codecs"}, {"video", video}, {"audio", {"opus", "pcm"}}}.dump());
        if (json servers = IceServers(_ice); !servers.empty()) Send(json{{"type", "ice"}, {"servers", servers}}.dump());
        if (_callbacks.callbackStatus) _callbacks.callbackStatus(PA_HS_CONNECTED);
    } else if (type == "displays") {
        PAHighDisplayInfo_t info{};
        const json& screens = message.value("screens", json::array());
        for (const json& screen : screens) {
            // At most 10 screens and 30 sizes of each are passed on. An entry that is no object
            // ends the list of screens, while a malformed size is merely skipped.
            if (info.screenCount == 10 || !screen.is_object()) break;
            PAHighScreen_t& out = info.screens[info.screenCount++];
            out.id = Int(screen, "id");
            out.dpi = Int(screen, "dpi", 96);
            out.primary = Int(screen, "primary");
            out.resolutionIndex = Int(screen, "resolutionIndex");
            for (const json& size : screen.value("resolutions", json::array())) {
                if (out.resolutionCount == 30) break;
                if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) continue;
                out.resolutions[out.resolutionCount++] = {size[0].get<int>(), size[1].get<int>()};
            }
        }
        if (_callbacks.callbackDisplayInfo) _callbacks.callbackDisplayInfo(&info);
    } else if (type == "video") {
        // The size that the PC captured, which its encoder may have padded: queued among the pictures it applies to.
        const int width = Int(message, "width"), height = Int(message, "height");
        if (width <= 0 || height <= 0) return;
        // Laid out like a message from the PC: the kind in byte 0, the width in bytes 1 to 4, the
        // height in bytes 5 to 8. DecodeLoop reads it back so.
        std::string marker(9, '\0');
        marker[0] = static_cast<char>(VisibleSize);
        std::memcpy(marker.data() + 1, &width, 4);
        std::memcpy(marker.data() + 5, &height, 4);
        std::lock_guard hold(_lock);
        _packets.push_back(std::move(marker));
        _wake.notify_one();
    } else if (type == "cursor") {
        std::lock_guard hold(_lock);
        // Position and image come in separate messages and meet in _cursor; a message that does
        // not mention visibility shows the cursor.
        _cursor.x = Int(message, "x");
        _cursor.y = Int(message, "y");
        _cursor.visible = Int(message, "visible", 1) != 0;
    } else if (type == "pong") {
        const std::int64_t sent = message.value("t", std::int64_t{0});
        // The PC returns the time that our ping carried. Half the round trip, in milliseconds:
        // 30000 µs there and back make 15.
        if (sent > 0) _netDelay = static_cast<int>((NowUs() - sent) / 2000);
    }
}

void HighSession::ReportConnection(const json& local, const json& remote) {
    if (!_callbacks.callbackConnInfo) return;
    const auto text = [](const json& end, const char* key) {
        const auto found = end.find(key);
        return found != end.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    // The records point into these texts only for the length of the call.
    const std::string texts[] = {text(local, "ip"),        text(local, "family"),    text(local, "type"),
                                 text(local, "transport"), text(remote, "ip"),       text(remote, "family"),
                                 text(remote, "type"),     text(remote, "transport")};
    PAString_t records[std::size(texts)];
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // A text that is missing or empty is handed over as a null pointer with length 0.
        records[i] = {static_cast<int32_t>(texts[i].size()), texts[i].empty() ? nullptr : texts[i].c_str()};
    }
    const PAHighConnInfo_t info{.localIP = &records[0],
                                .localPort = Int(local, "port"),
                                .localFamily = &records[1],
                                .localType = &records[2],
                                .localTransportType = &records[3],
                                .remoteIP = &records[4],
                                .remotePort = Int(remote, "port"),
                                .remoteFamily = &records[5],
                                .remoteType = &records[6],
                                .remoteTransportType = &records[7]};
    _callbacks.callbackConnInfo(&info);
}

void HighSession::OnBinary(std::string_view bytes) {
    _bytes += static_cast<std::int64_t>(bytes.size());
    if (bytes.empty()) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    switch (data[0]) {
        case Video:
        case VideoH265: {
            // One byte of kind, 4 of frame number and 8 of capture time. DecodeLoop subtracts
            // these 13 from the size, which would wrap around for a shorter message.
            if (bytes.size() < 13) return Log(LogLevel::Warn, "a video message too short");
            std::lock_guard hold(_lock);
            // A full queue loses all its waiting pictures at once, counted as dropped, and the new
            // unit is queued after the gap.
            if (_packets.size() >= MaxQueuedUnits) {
                // The sizes stay: they apply to the pictures after the gap too.
                _dropped += static_cast<int>(std::erase_if(_packets, [](const std::string& queued) {
                    return static_cast<std::uint8_t>(queued[0]) != VisibleSize;
                }));
            }
            _packets.emplace_back(bytes);
            _wake.notify_one();
            return;
        }
        case Sound:
            _audioFormat = "pcm";
            if (_callbacks.callbackPCMData && bytes.size() > 1) {
                _callbacks.callbackPCMData(data + 1, static_cast<int32_t>(bytes.size() - 1));
            }
            return;
        case OpusSound: return DecodeOpus({data + 1, bytes.size() - 1});
        case CursorImage: {
            if (bytes.size() < 9) return;
            const int width = ReadLittle<std::uint16_t>(data + 1);
            const int height = ReadLittle<std::uint16_t>(data + 3);
            const std::size_t size = static_cast<std::size_t>(width) * height * 4;
            // A 32 by 32 image needs 4096 bytes and so a message of 4105. The sides are bounded
            // before the size is compared, which limits an image to 262144 bytes.
            if (width == 0 || height == 0 || width > 256 || height > 256 || bytes.size() != 9 + size) {
                return Log(LogLevel::Warn, "a cursor image of the wrong size");
            }
            Cursor cursor;
            {
                std::lock_guard hold(_lock);
                _cursor.width = width;
                _cursor.height = height;
                _cursor.hotX = ReadLittle<std::int16_t>(data + 5);
                _cursor.hotY = ReadLittle<std::int16_t>(data + 7);
                _cursor.rgba.assign(data + 9, data + 9 + size);
                // The callback gets a copy once the lock is released, so a slow host does not hold
                // up decoding or rendering.
                cursor = _cursor;
            }
            if (_callbacks.callbackCursorMaskData) {
                _callbacks.callbackCursorMaskData(cursor.rgba.data(), static_cast<int32_t>(size), cursor.hotX,
                                                  cursor.hotY);
            }
            return;
        }
        default: Log(LogLevel::Warn, "a binary message of unknown kind");
    }
}

void HighSession::DecodeOpus(std::span<const std::uint8_t> packet) {
    _audioFormat = "opus";
    // Made at the first packet and kept, since Opus carries state from one packet to the next. If
    // it cannot be made, _opus stays empty and the next packet tries again.
    if (!_opus) {
        int failed = 0;
        _opus.reset(opus_decoder_create(SampleRate, 2, &failed));
        if (failed != OPUS_OK) return Log(LogLevel::Error, "no sound decoder: " + std::string(opus_strerror(failed)));
    }
    _sound.resize(static_cast<std::size_t>(MaxOpusFrames) * 2);
    const int frames = opus_decode_float(_opus.get(), packet.data(), static_cast<opus_int32>(packet.size()),
                                         _sound.data(), MaxOpusFrames, 0);
    if (frames < 0)
        return Log(LogLevel::Warn, "a sound packet that does not decode: " + std::string(opus_strerror(frames)));
    if (_callbacks.callbackPCMData) {
        // Frames count per channel: a 20 ms packet gives 960, which are 1920 floats or 7680 bytes.
        _callbacks.callbackPCMData(_sound.data(), static_cast<int32_t>(frames * 2 * sizeof(float)));
    }
}

void HighSession::OpusFree::operator()(OpusDecoder* decoder) const {
    opus_decoder_destroy(decoder);
}

void HighSession::DecodeLoop(std::stop_token stop) {
    pthread_setname_np(pthread_self(), "pc-decode");  // So that a profile and the benchmark tell its time apart.
    std::unique_ptr<VideoDecoder> decoder;
    int width = 0, height = 0;
    int visibleWidth = 0, visibleHeight = 0;
    while (!stop.stop_requested()) {
        std::string unit;
        {
            std::unique_lock hold(_lock);
            // False only when a stop was requested and nothing is queued.
            if (!_wake.wait(hold, stop, [this] { return !_packets.empty(); })) return;
            unit = std::move(_packets.front());
            _packets.pop_front();
        }
        // Past the kind, so offsets are one less than in the message: frame number at 0, capture
        // time at 4, coded unit at 12.
        const auto* data = reinterpret_cast<const std::uint8_t*>(unit.data()) + 1;
        if (static_cast<std::uint8_t>(unit[0]) == VisibleSize) {
            visibleWidth = ReadLittle<std::int32_t>(data);
            visibleHeight = ReadLittle<std::int32_t>(data + 4);
            continue;
        }
        const VideoCodec codec = unit[0] == VideoH265 ? VideoCodec::H265 : VideoCodec::H264;
        if (!decoder || decoder->Codec() != codec) {
            decoder = std::make_unique<VideoDecoder>(codec, _callbacks.hardAccel != 0);
            _h265 = codec == VideoCodec::H265;
        }
        const std::int64_t start = NowUs();
        Picture decoded;
        if (!decoder->Decode({data + 12, unit.size() - 13}, decoded)) {
            // A unit that yields neither picture nor error does not count. Testing for equality
            // reports a run of bad units once.
            if (!decoder->LastError().empty() && ++_badUnits == BadUnitsBeforeError) {
                Fail("the PC sends pictures that do not decode: " + decoder->LastError());
            }
            continue;
        }
        // Padding is at most a row and a column; a picture of any other size is from before the change.
        if (const int padW = decoded.width - visibleWidth, padH = decoded.height - visibleHeight;
            padW >= 0 && padW <= 1 && padH >= 0 && padH <= 1) {
            // With a visible size of 1919 by 1079, a decoded 1920 by 1080 is cut to it, while a
            // 2560 by 1440 picture keeps its own size.
            decoded.width = visibleWidth;
            decoded.height = visibleHeight;
        }
        decoded.frameNo = ReadLittle<std::uint32_t>(data);
        decoded.captureUs = ReadLittle<std::int64_t>(data + 4);
        _badUnits = 0;
        _decodeDelay = static_cast<int>((NowUs() - start) / 1000);
        _lastFrameNo = static_cast<int>(decoded.frameNo);
        ++_frames;
        const bool resized = decoded.width != width || decoded.height != height;
        width = decoded.width;
        height = decoded.height;
        {
            // A dropped picture goes back to the decoder unconverted.
            std::lock_guard hold(_lock);
            if (_waiting.size() == MaxWaitingPictures) {
                ++_dropped;
                _waiting.pop_front();
            }
            _waiting.push_back(std::move(decoded));
        }
        // Asked outside _lock, which Render takes itself. The first picture counts as resized too,
        // since the size starts at 0.
        if (resized) _requestRender(PA_UDE_HIGH_CREATE);
        AskToRender();
    }
}

void HighSession::MetricsLoop(std::stop_token stop) {
    pthread_setname_np(pthread_self(), "pc-metrics");
    std::mutex idle;
    std::condition_variable_any tick;
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        // Stepped from the last due time rather than from now, so the time spent on a round does
        // not add up to a drift.
        next += std::chrono::milliseconds(_metricsInterval);
        {
            std::unique_lock hold(idle);
            // Nothing notifies this condition; the wait ends when the time is up or a stop is
            // requested.
            if (tick.wait_until(hold, stop, next, [] { return false; }); stop.stop_requested()) return;
        }
        if (!_connected) {
            if (std::chrono::microseconds(NowUs() - _openedUs) > HelloTimeout) Fail("the PC does not answer");
            continue;
        }
        // Pings go out once an interval: a PC that answers none of several is gone.
        const auto silence =
            std::max<std::chrono::microseconds>(SilenceTimeout, 4 * std::chrono::milliseconds(_metricsInterval));
        // With an interval of 1000 ms the limit is 8 seconds; with 5000 ms it is 20, so that
        // several pings can go out first.
        if (std::chrono::microseconds(NowUs() - _heardUs) > silence) {
            Fail("the PC stopped answering");
            return;
        }
        Send(json{{"type", "ping"}, {"t", NowUs()}}.dump());
        ReportMetrics();
    }
}

void HighSession::ReportMetrics() {
    if (!_callbacks.callbackStreamMetricsUpdate || _closing) return;
    const double seconds = _metricsInterval / 1000.0;
    const PAString_t video{4, _h265 ? "h265" : "h264"};
    // Read once, so that text and length agree even if the sound's format changes meanwhile.
    const char* const audioFormat = _audioFormat;
    const PAString_t audio{static_cast<int32_t>(std::strlen(audioFormat)), audioFormat};
    PAHighStreamMetrics_t metrics{};
    metrics.videoFormat = &video;
    metrics.audioFormat = &audio;
    metrics.frameNo = _lastFrameNo;
    // Taking and clearing a counter in one step loses nothing that is counted in between; each
    // report covers the time since the last.
    metrics.fps = static_cast<int>(_frames.exchange(0) / seconds);
    metrics.jumpFrame = _dropped.exchange(0);
    // Bits per second: 2500000 bytes in an interval of 1000 ms make 20000000.
    metrics.bandwidth = static_cast<int32_t>(static_cast<double>(_bytes.exchange(0)) * 8 / seconds);
    metrics.netDelay = _netDelay;
    metrics.aveNetDelay = _netDelay;
    metrics.decodeDelay = _decodeDelay;
    metrics.allDelay = _allDelay;
    _callbacks.callbackStreamMetricsUpdate(&metrics);
}

void HighSession::Render(int32_t evt) {
    if (evt == PA_UDE_HIGH_CREATE || evt == PA_UDE_HIGH_RESET) return;  // The texture follows the picture's size.
    if (evt != PA_UDE_HIGH_RENDER) return;
    // Cleared before the queue is read: a picture queued from here on asks again. Cleared
    // afterwards, its request could be swallowed and it would lie waiting.
    _asked = false;
    bool more = false;
    Picture picture;
    {
        std::lock_guard hold(_lock);
        // Nothing new to draw: the texture keeps its last picture.
        if (_waiting.empty()) return;
        picture = std::move(_waiting.front());
        _waiting.pop_front();
        more = !_waiting.empty();
        _drawnCursor = _cursor;  // Copied, so that the PC's next cursor may come while this picture goes up.
    }
    if (more) AskToRender();  // The next one, in the next frame.
    const Cursor& c = _drawnCursor;
    // The image is placed so that its hot spot lies on the pointer: x 100 with a hot spot of 5
    // starts at 95. It points into _drawnCursor, which this method uses without a lock, so calls
    // must not overlap.
    const Overlay cursor{
        .rgba = c.rgba.data(), .width = c.width, .height = c.height, .left = c.x - c.hotX, .top = c.y - c.hotY};
    bool created = false;
    try {
        created = _picture.Upload(picture, c.visible && !c.rgba.empty() ? &cursor : nullptr);
    } catch (const std::runtime_error& error) {
        return Fail(error.what());
    }
    // Before the update callback, so that the host has the new texture when it is told of a new
    // picture.
    if (created && _callbacks.callbackTexturePointer) {
        _callbacks.callbackTexturePointer(reinterpret_cast<void*>(static_cast<std::uintptr_t>(_picture.Texture())),
                                          _picture.Width(), _picture.Height());
    }
    // From capture on the PC to here, in milliseconds, by the clocks of both machines; a capture
    // time of 0 leaves the last value.
    if (picture.captureUs > 0) _allDelay = static_cast<int>((NowUs() - picture.captureUs) / 1000);
    if (_callbacks.callbackTextureUpdate) _callbacks.callbackTextureUpdate();
}

}  // namespace platform::tarnwire
