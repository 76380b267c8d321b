/*
 * Turns the receiver library's JSON messages into steps of the player and the shell. Listener
 * parses a message on the calling thread and queues Connect or End for the main thread. Connect
 * writes the stream description to SdpFile and loads a record that points to it. That fixed path
 * is also how IsMirrorCurrent later recognises the mirror, so no flag has to be kept in step with
 * the player.
 */
#include "pcserver/cast/AirPlayReceiver.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "media/records/CastRecords.h"
#include "platform/core/FileIo.h"
#include "platform/native/airplay/Airplay.h"
#include "platform/system/Folders.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO::AirPlayReceiver {
namespace {

using Json = nlohmann::json;

bool IsMirrorCurrent(const VideoPlayerCtrl& player) {
    const MediaPtr& current = player.CurrentMediaFileInfo();
    return current && current->PathOrUrl == SdpFile();
}

/// The SDP as the player reads it: ASCII, with "?" for anything else.
std::string Ascii(const std::string& text) {
    // "é" is the bytes C3 A9: C3 gives the "?", and A9, a continuation byte, is dropped.
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            out += text[at];
        } else if ((byte & 0xc0) != 0x80) {
            out += '?';  // One mark for each character, at its first byte.
        }
    }
    return out;
}

void Connect(const Json& message) {
    auto* player = VideoPlayerCtrl::Singleton();
    auto* shell = InterfaceAnimation::Singleton();
    if (!player || !shell) return;
    const VideoplayerState state = player->CurrentState();
    // A repeated "Connected" neither rewrites the description nor restarts a mirror that is
    // opening or playing. In another state, such as paused, it loads the stream afresh.
    if (IsMirrorCurrent(*player) && (state == VideoplayerState::Loading || state == VideoplayerState::PLAYING)) return;
    const auto url = message.find("URL");
    if (url == message.end() || !url->is_string()) return LogHelper::Warning("AirPlay Connected without a stream");
    LogHelper::Info("AirPlay Connected, CurrentState: {}", EnumName(state));
    // Must come before Load, since the record holds only the path of this file. Each connection
    // replaces the previous description.
    platform::files::Replace(SdpFile(), Ascii(url->get<std::string>()));
    auto record = std::make_shared<AirPlayVideoFileInfo>();
    record->PathOrUrl = SdpFile();
    record->SetFileName("AirPlay");
    shell->Load(record, false, false, SceneModelNames::Lobby);
}

void End() {
    auto* player = VideoPlayerCtrl::Singleton();
    auto* shell = InterfaceAnimation::Singleton();
    // Goes home only if the mirror is still current, so a late "Destroyed" does not close another
    // video that was opened meanwhile.
    if (!player || !shell || !IsMirrorCurrent(*player) || shell->IsInHomeInterface()) return;
    LogHelper::Info("AirPlay Disconnect, CurrentState: {}", EnumName(player->CurrentState()));
    shell->BackToHome(true);
}

}  // namespace

int StartServer(const std::string& name) {
    return airplay_start_server(name.c_str(), nullptr, &Listener);
}

int StopServer() {
    return airplay_stop_server();
}

std::string SdpFile() {
    return platform::folders::Private() / "airplay" / "airplay_video.sdp";
}

int SetStreamingReady() {
    return raop_rtp_mirror_set_client_streaming_ready();
}

void AirPlayFillAudioBuffer(std::span<float> samples) {
    // The count is of single floats, two for each stereo frame.
    fill_audio_buffer(samples.data(), static_cast<std::int32_t>(samples.size()));
}

// 0 means that a step was queued, not that the player has opened anything; an unknown action gives
// 0 too.
std::int32_t Listener(const char* message, std::int32_t length) noexcept {
    if (message == nullptr || length <= 0) return -1;
    try {
        // With exceptions switched off, malformed text gives a discarded value, which fails the
        // is_object test below.
        Json parsed = Json::parse(std::string_view(message, static_cast<std::size_t>(length)), nullptr, false);
        const auto action = parsed.is_object() ? parsed.find("Action") : parsed.end();
        if (!parsed.is_object() || action == parsed.end() || !action->is_string()) return -1;
        auto* queue = UIThread::Singleton();
        if (!queue) return -1;
        // Copied before `parsed` is moved into the task, because `action` points into it.
        const std::string name = action->get<std::string>();
        if (name == "Connected") {
            queue->Enqueue([parsed = std::move(parsed)] { Connect(parsed); });
        } else if (name == "Destroyed") {
            queue->Enqueue([] { End(); });
        } else {
            // The receiver acts only on a connection's start and end; any other event is told once and changes nothing.
            queue->Enqueue([name] { LogHelper::Warning("Action '{}' not implemented", name); });
        }
        return 0;
    } catch (...) {
        // An exception must not leave a noexcept function, which would end the program.
        return -1;
    }
}

}  // namespace RidizuZO::AirPlayReceiver
