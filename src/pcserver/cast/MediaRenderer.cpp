/*
 * Runs the DLNA renderer: it writes the device name into the description file, starts the native
 * stack on it, and carries out what control points ask. Listener parses each message and queues
 * it; Handle then picks the step on the main thread, acting through the player, the shell or
 * ActionManager events. ReportStatus goes the other way and hands the player's state to the stack.
 * The variables below link the two directions, since a command leaves there what the next report
 * needs.
 */
#include "pcserver/cast/MediaRenderer.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "media/records/CastRecords.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/native/dlna/Dorvane.h"
#include "platform/native/dlna/RendererStatus.h"
#include "platform/system/Folders.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::json;
// Compared as an exact string, trailing slash included; the prefix that a sender chose for it does
// not matter.
constexpr char DublinCore[] = "http://purl.org/dc/elements/1.1/";

// Main thread. A mute remembers the level that it silenced, for the un-mute; the last volume asked for is reported
// back as it was asked, while the level is still the one that it gave.
std::optional<int> LevelBeforeMute;
std::optional<int> DesiredVolume;
// Set by the first accepted address and not cleared again: from then on an idle renderer reports
// "stopped" instead of "no media present".
bool HasCast = false;
// The last track that a control point set could not be played; it hears so until it sets another.
bool HasCastFailed = false;

// A missing shell counts as home, so Play, Pause and Stop do nothing then.
bool IsAtHome() {
    const auto* shell = InterfaceAnimation::Singleton();
    return !shell || shell->IsInHomeInterface();
}

VideoPlayerCtrl* Player() {
    return VideoPlayerCtrl::Singleton();
}

bool IsCastCurrent() {
    const auto* player = Player();
    return player && player->CurrentMediaFileInfo() && player->CurrentMediaFileInfo()->Is<DlnaCastVideoFileInfo>();
}

// A missing key and a value that is not a string both give "". A DesiredVolume sent as the JSON
// number 30 is therefore ignored, while "30" is read.
std::string TextOf(const Json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// The namespace that an element's prefix stands for, from the declarations on it and its ancestors.
std::string NamespaceOf(pugi::xml_node element) {
    const std::string_view name = element.name();
    const auto colon = name.find(':');
    const std::string attribute =
        colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
    // Walks outwards, so the nearest declaration wins, as XML scoping demands. For "dc:title" it
    // looks for "xmlns:dc", for a plain "title" for "xmlns". An undeclared prefix gives "".
    for (pugi::xml_node node = element; node; node = node.parent()) {
        if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) return declared.value();
    }
    return "";
}

void SetAVTransportURI(const Json& message) {
    LogHelper::Info("MediaRenderer Listener SetAVTransportURI");
    auto record = std::make_shared<DlnaCastVideoFileInfo>();
    record->PathOrUrl = TextOf(message, "CurrentURI");
    record->IsFromThisMachine = message.value("IsFromThisMachine", false);
    // Metadata that does not parse costs only the title; the cast still opens.
    if (const std::string metadata = TextOf(message, "CurrentURIMetaData"); !metadata.empty()) {
        try {
            if (const auto title = MediaRenderer::CastTitle(metadata)) record->SetFileName(*title);
        } catch (const std::runtime_error& error) {
            LogHelper::Warning("Load CastVideMetaData Xml Failed : {}", error.what());
        }
    }
    // An empty or refused address returns before the flags change, so the current video stays and
    // an earlier failure is still reported.
    if (record->PathOrUrl.empty()) return;
    // Anyone on the network may cast: an address of another kind would open a file or a device of the headset's own.
    if (!MediaRenderer::IsAllowedCastAddress(record->PathOrUrl)) {
        return LogHelper::Warning("MediaRenderer refuses to open {}", record->PathOrUrl);
    }
    HasCast = true;
    HasCastFailed = false;
    InterfaceAnimation::Singleton()->Load(record, false, false, SceneModelNames::Lobby);
}

// Controllers send Play right after SetAVTransportURI, and again when unsure; so Play only ever starts, Pause only
// ever pauses, and neither acts while the cast is still opening.
void Play() {
    LogHelper::Info("MediaRenderer Listener Play or Pause");
    if (IsAtHome()) return;
    auto* player = Player();
    if (player->CurrentState() == VideoplayerState::PAUSED) player->PlayPause();
}

void Pause() {
    LogHelper::Info("MediaRenderer Listener Play or Pause");
    if (IsAtHome()) return;
    if (Player()->CurrentState() == VideoplayerState::PLAYING) Player()->PlayPause();
}

void Stop() {
    LogHelper::Info("MediaRenderer Listener Stop");
    if (!IsAtHome()) Player()->StopCast();
}

// A target of "0:01:30" seeks to 90 seconds; one that does not parse leaves the position alone.
void Seek(const Json& message) {
    LogHelper::Info("MediaRenderer Seek");
    const auto seconds = MediaRenderer::ParseTimeSpan(TextOf(message, "Target"));
    if (!seconds) return;
    LogHelper::Info("MediaRenderer pos: {}", *seconds);
    Player()->Seek(*seconds);
}

void SetMute(const Json& message) {
    LogHelper::Info("MediaRenderer SetMute");
    const std::string wanted = strings::ToLower(TextOf(message, "DesiredMute"));
    // Anything but these three words mutes, a missing value included.
    if (wanted == "0" || wanted == "false" || wanted == "no") {
        // Taking the level also clears it, so a second un-mute raises nothing.
        if (const auto level = std::exchange(LevelBeforeMute, std::nullopt)) {
            ActionManager::OnListenerCastVolumeValueChanged.Raise(*level);
        }
        return;
    }
    // Only the first mute stores the level. A repeated one would read the silenced level, and the
    // un-mute would then restore silence.
    if (!LevelBeforeMute) LevelBeforeMute = Player()->GetAndroidVolume();
    ActionManager::OnListenerCastVolumeValueChanged.Raise(0);
}

void SetVolume(const Json& message) {
    LogHelper::Info("MediaRenderer SetVolume");
    if (!message.contains("DesiredVolume")) return;
    const std::string text = TextOf(message, "DesiredVolume");
    int volume = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
    // The whole text must be a number: "50%" is refused.
    if (error != std::errc() || end != text.data() + text.size()) return;
    // Scales 0 to 100 down to 0 to 15 and cuts off the fraction: 50 gives 7.5 and so level 7.
    // ReportStatus repeats this formula to recognise the level, so the two must change together.
    const int level = static_cast<int>(static_cast<float>(volume) * 0.15f);
    DesiredVolume = volume;
    // A new volume ends the mute, so a later un-mute does not bring back the older level.
    LevelBeforeMute.reset();
    ActionManager::OnListenerCastVolumeValueChanged.Raise(level);
}

/// Contrast and brightness: a value from 0 to 1 moves the slider, which applies it without storing it.
void SetTone(const Json& message, const char* key, const char* logText, Event<float>& changed) {
    const std::string text = TextOf(message, key);
    LogHelper::Info(fmt::runtime(logText), text);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a negated range so that NaN, which from_chars accepts and which fails every
    // comparison, is refused too.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1)) return;
    changed.Raise(value);
}

void Handle(const Json& message) {
    // Checked once here, so that the steps below may use the player and the shell without testing
    // them again.
    if (!Player() || !InterfaceAnimation::Singleton()) return;
    const std::string action = TextOf(message, "Action");
    if (action == "SetAVTransportURI") return SetAVTransportURI(message);
    if (action == "Play") return Play();
    if (action == "Pause") return Pause();
    if (action == "Stop") return Stop();
    if (action == "Seek") return Seek(message);
    if (action == "SetMute") return SetMute(message);
    if (action == "SetVolume") return SetVolume(message);
    if (action == "SetContrast") {
        return SetTone(message, "DesiredContrast", "MediaRenderer Listener SetContrast:{}",
                       ActionManager::OnListenerContrastValueChanged);
    }
    if (action == "SetBrightness") {
        return SetTone(message, "DesiredBrightness", "MediaRenderer Listener SetBrightness:{}",
                       ActionManager::OnListenerLuminanceValueChanged);
    }
    // Controllers send more than a renderer must answer (SetPlayMode, Next, ...): each such action is told once in
    // the log and changes nothing.
    LogHelper::Warning("Action '{}' not implemented", action);
}

DorvaneTransportState TransportState(VideoplayerState state) {
    switch (state) {
        case VideoplayerState::PLAYING: return DorvanePlaying;
        case VideoplayerState::PAUSED: return DorvanePausedPlayback;
        case VideoplayerState::Loading: return DorvaneTransitioning;
        // Every other state, a playing error included, counts as stopped; ReportStatus tells the
        // error separately.
        default: return DorvaneStopped;
    }
}

}  // namespace

std::filesystem::path MediaRenderer::DescriptionInstallDir() {
    return platform::folders::Private() / "MediaRenderer";
}

std::filesystem::path MediaRenderer::DescriptionFile() {
    return DescriptionInstallDir() / "description.xml";
}

// Returns -1 for a description that is missing or unreadable, else the native stack's own result,
// 0 meaning started.
int MediaRenderer::StartCastingWithDeviceName(const std::string& deviceName) {
    const std::filesystem::path file = DescriptionFile();
    // Tested before the running renderer is stopped, so a missing file leaves that one as it was.
    if (!platform::files::IsFile(file)) {
        LogHelper::Error("DescriptionFile not found");
        return -1;
    }
    // A failure here is only logged, because there may have been no renderer to stop.
    if (::DisableMediaRenderer() != 0) LogHelper::Warning("MediaRenderer not yet started");

    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    // local-name() matches the element whatever its prefix. The first match in document order is
    // the outermost device, so devices nested in it keep their names.
    pugi::xml_node device = parsed ? document.select_node("//*[local-name()='device']").node() : pugi::xml_node();
    pugi::xml_node name = device.child("friendlyName");
    if (device && !name) name = device.append_child("friendlyName");
    // pugixml passes a null node through child() and text(), so this one test covers a failed
    // parse, a missing device and a failed append.
    if (!name || !name.text().set(deviceName.c_str())) {
        LogHelper::Error("MediaRenderer description is unreadable: {}", file.string());
        return -1;
    }
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    platform::files::Replace(file, text.str());

    // Registered before the renderer is enabled, so that no action can arrive without a listener.
    if (const int registered = set_output_handler(&Listener); registered != 0) {
        LogHelper::Error("MediaRenderer RegisterListener failed");
        return registered;
    }
    const int started = ::EnableMediaRenderer(file.c_str());
    if (started != 0) LogHelper::Error("MediaRenderer start failed");
    return started;
}

void MediaRenderer::TellCastFailed() {
    // Sends nothing itself; the next ReportStatus passes the failure on.
    HasCastFailed = true;
}

int MediaRenderer::StopCasting() {
    return ::DisableMediaRenderer();
}

// 0 means that the message was queued; whether its action is known or succeeds shows only later,
// in Handle.
std::int32_t MediaRenderer::Listener(const char* message, std::int32_t length) noexcept {
    if (message == nullptr || length <= 0) return -1;
    try {
        Json parsed = Json::parse(std::string_view(message, static_cast<std::size_t>(length)), nullptr, false);
        if (!parsed.is_object()) {
            LogHelper::Warning("MediaRenderer Listener got no action: {}", std::string_view(message, length));
            return -1;
        }
        auto* queue = UIThread::Singleton();
        if (!queue) return -1;
        // The task owns the parsed copy and so does not depend on the caller's buffer.
        queue->Enqueue([parsed = std::move(parsed)] { Handle(parsed); });
        return 0;
    } catch (...) {
        return -1;
    }
}

void MediaRenderer::ReportStatus() {
    const auto* player = Player();
    if (!player) return;
    const int level = player->GetAndroidVolume();
    DorvaneRendererStatus status{HasCast ? DorvaneStopped : DorvaneNoMediaPresent, 0, 0, 0, 0, DorvaneStatusOk};
    // After a request for 50 the level is 7, and 50 is reported rather than 47. Once the user
    // moves the level to 8, the formulas no longer agree and 53 is reported.
    status.volume = DesiredVolume && static_cast<int>(static_cast<float>(*DesiredVolume) * 0.15f) == level
                        ? *DesiredVolume
                        : static_cast<int>(std::lround(level * 100.0 / 15));
    // Raising the level by hand ends the reported mute even though the remembered level is still
    // there.
    status.muted = LevelBeforeMute && level == 0 ? 1 : 0;
    // The error is latched, so it is still reported after the player has left the error state.
    if (IsCastCurrent() && player->CurrentState() == VideoplayerState::PLAYINGERROR) HasCastFailed = true;
    if (HasCastFailed) {
        status.transportStatus = DorvaneErrorOccurred;
    } else if (IsCastCurrent()) {
        status.transportState = TransportState(player->CurrentState());
        // While the cast is opening, position and duration stay 0.
        if (status.transportState == DorvanePlaying || status.transportState == DorvanePausedPlayback) {
            status.position = player->CurrentPositionDouble();
            status.duration = static_cast<double>(player->Duration());
        }
    }
    set_renderer_status(&status);
}

// Reads [days.]hours:minutes[:seconds[.fraction]] into seconds, without a sign. "1.02:03:04.5"
// gives 86400 + 7200 + 180 + 4.5 = 93784.5.
std::optional<double> MediaRenderer::ParseTimeSpan(std::string_view text) {
    // Nine digits keep the products below well within long long. A tenth is left unread and fails
    // the next check, as every leftover character does.
    const auto number = [&](std::size_t& at, std::size_t digitsAtMost = 9) -> std::optional<long long> {
        const std::size_t start = at;
        long long value = 0;
        while (at < text.size() && at - start < digitsAtMost && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
        }
        return at > start ? std::optional(value) : std::nullopt;
    };
    text = strings::Trim(text);
    std::size_t at = 0;
    auto first = number(at);
    if (!first) return std::nullopt;
    if (at == text.size()) return static_cast<double>(*first) * 86400;  // A bare number counts days.
    long long days = 0;
    // A dot after the first number shows that it was days, so the hours must still follow.
    if (text[at] == '.') {
        days = *first;
        ++at;
        first = number(at);
        if (!first) return std::nullopt;
    }
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    ++at;
    const auto minutes = number(at);
    // Hours stop at 23: a full day is "1.00:00:00", and "24:00:00" is refused.
    if (!minutes || *first > 23 || *minutes > 59) return std::nullopt;
    double seconds = 0;
    if (at < text.size() && text[at] == ':') {
        ++at;
        const auto whole = number(at);
        if (!whole || *whole > 59) return std::nullopt;
        seconds = static_cast<double>(*whole);
        if (at < text.size() && text[at] == '.') {
            ++at;
            const std::size_t start = at;
            const auto fraction = number(at, 7);
            if (!fraction) return std::nullopt;
            // Divides by the number of digits read, so that leading zeros count: ".05" is 5 over
            // 100. An eighth digit is refused at the end.
            seconds += static_cast<double>(*fraction) / std::pow(10.0, static_cast<double>(at - start));
        }
    }
    if (at != text.size()) return std::nullopt;
    return static_cast<double>(days * 86400 + *first * 3600 + *minutes * 60) + seconds;
}

// Throws std::runtime_error for text that is not XML, which SetAVTransportURI catches. Absent
// means that it parsed but holds no title in the Dublin Core namespace.
std::optional<std::string> MediaRenderer::CastTitle(const std::string& metadata) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(metadata.data(), metadata.size());
    if (!parsed) throw std::runtime_error(parsed.description());
    for (const pugi::xpath_node& found : document.select_nodes("//*[local-name()='title']")) {
        if (NamespaceOf(found.node()) == DublinCore) return std::string(found.node().text().get());
    }
    return std::nullopt;
}

bool MediaRenderer::IsAllowedCastAddress(std::string_view address) {
    const std::string lower = strings::ToLower(address);
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("rtsp://");
}

}  // namespace RidizuZO
