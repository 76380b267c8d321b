#include "platform/native/player/Session.h"

#include <algorithm>
#include <regex>

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/native/player/sound/Ambisonics.h"
#include "platform/native/player/sound/PcmDevice.h"
#include "platform/native/player/subtitles/SubtitleOutput.h"
#include "platform/native/player/subtitles/Utf16Files.h"
#include "platform/native/player/video/VideoOutput.h"
#include "platform/native/smb/SmbStream.h"
#include "platform/net/OutsideRelay.h"
#include "platform/net/RtspRelay.h"

namespace platform {
namespace {

/// Those without a format are read when they change, as they also are for each new file: mpv stays silent about a
/// value that equals the last file's.
constexpr std::pair<const char*, mpv_format> Observed[] = {
    {"time-pos", MPV_FORMAT_DOUBLE},  {"demuxer-cache-duration", MPV_FORMAT_DOUBLE},
    {"sub-delay", MPV_FORMAT_DOUBLE}, {"sub-text", MPV_FORMAT_STRING},
    {"pause", MPV_FORMAT_NONE},       {"duration", MPV_FORMAT_NONE},
    {"track-list", MPV_FORMAT_NONE},
};

bool Has(ControlFlags flags, ControlFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

/// mpv quotes addresses in its complaints, with the login that they may hold.
void Log(const mpv_event_log_message& message) {
    static const std::regex login("://[^/]*@");
    constexpr std::size_t LongestLine = 1000;
    std::string text = std::regex_replace(std::string(message.text).substr(0, LongestLine), login, "://");
    if (text.ends_with('\n')) text.pop_back();
    console::Info(fmt::format("mpv {}: {}", message.prefix, text));
}

/// A scheme that nothing claims: opening it fails.
constexpr char RefusedAddress[] = "refused://";

}  // namespace

Session::Session(Mpv& mpv, const PlayerCallbacks& callbacks, VideoOutput& video, SubtitleOutput& subtitles)
    : _mpv(mpv), _callbacks(callbacks), _video(video), _subtitles(subtitles) {
    for (const auto& [name, format] : Observed) mpv_observe_property(_mpv.Handle(), 0, name, format);
    mpv_hook_add(_mpv.Handle(), 0, "on_preloaded", 0);
    mpv_hook_add(_mpv.Handle(), 0, "on_load", 0);
    mpv_request_log_messages(_mpv.Handle(), "error");
    _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

Session::~Session() {
    ++_endsWaiting;
    _thread.request_stop();
    mpv_wakeup(_mpv.Handle());
}

void Session::Load(std::string url, double start, ControlFlags flags) {
    ++_endsWaiting;
    Post([=, this, url = std::move(url)] {
        --_endsWaiting;
        End(FileEnd::Stopped);
        Begin(url, start, flags);
    });
}

void Session::Stop() {
    ++_endsWaiting;
    Post([this] {
        --_endsWaiting;
        _video.Blank();
        End(FileEnd::Stopped);
    });
}

void Session::Command(std::vector<std::string> words) {
    if (words.empty()) return;
    Post([this, words = std::move(words)] {
        const bool needsFile = words[0] == "sub-add" || words[0] == "audio-add" || words[0] == "seek";
        if (!needsFile || HasReached(File::Stage::Loaded)) {
            _mpv.Command(words);
        } else if (_file) {
            _file->heldCommands.push_back(words);
        }
    });
}

void Session::Post(std::function<void()> request) {
    {
        const std::scoped_lock lock(_lock);
        _requests.push_back(std::move(request));
    }
    mpv_wakeup(_mpv.Handle());
}

void Session::Run(const std::stop_token& stop) {
    const auto takeRequests = [this] {
        const std::scoped_lock lock(_lock);
        return std::exchange(_requests, {});
    };
    while (!stop.stop_requested()) {
        for (const auto& request : takeRequests()) console::Guard(request);
        const mpv_event& event = *mpv_wait_event(_mpv.Handle(), -1);
        console::Guard([&] { OnEvent(event); });
        if (event.event_id == MPV_EVENT_HOOK) {
            mpv_hook_continue(_mpv.Handle(), static_cast<const mpv_event_hook*>(event.data)->id);
        }
    }
    _mpv.CommandAndWait({"stop"});
}

void Session::Begin(const std::string& url, double start, ControlFlags flags) {
    // A file that repeats keeps its last frame until its first is there.
    if (std::exchange(_lastUrl, url) != url) _video.Blank();
    _file = File{.url = url, .isOutsideOnly = Has(flags, ControlFlags::OUTSIDE_ONLY)};
    PcmDevice::Declare();

    const bool usesHardware = !Has(flags, ControlFlags::DISABLE_HWDEC) && !_video.IsSoftware();
    std::map<std::string, std::string> options{{"start", start > 0 ? fmt::format("{:.3f}", start) : "none"},
                                               {"pause", Has(flags, ControlFlags::PAUSE) ? "yes" : "no"},
                                               {"hwdec", usesHardware ? "auto-safe" : "no"},
                                               {"vid", "auto"},
                                               {"aid", "auto"},
                                               {"sid", "no"}};
    // A stream described for this machine is otherwise listened for on every address.
    if (Has(flags, ControlFlags::LOOPBACK_ONLY)) options.emplace("demuxer-lavf-o", "localaddr=127.0.0.1");
    const auto entryId = _mpv.LoadFile(url, options);
    if (!entryId) return End(FileEnd::Failed);
    _file->entryId = *entryId;
}

void Session::End(FileEnd how) {
    if (!_file) return;
    _file.reset();
    _mpv.CommandAndWait({"stop"});  // Also after a natural end: the file may have been a list of others.
    _subtitles.EndFile();
    _callbacks.setSubtitleText("");
    _callbacks.setProperty("eof-reached", static_cast<int>(how));
}

void Session::OnEvent(const mpv_event& event) {
    if (event.event_id == MPV_EVENT_LOG_MESSAGE) return Log(*static_cast<const mpv_event_log_message*>(event.data));
    if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) return OnProperty(*static_cast<mpv_event_property*>(event.data));
    if (event.event_id == MPV_EVENT_HOOK &&
        std::string_view(static_cast<const mpv_event_hook*>(event.data)->name) == "on_load") {
        return KeepToOtherMachines();
    }
    if (event.event_id == MPV_EVENT_START_FILE && _file) {
        // The entries of a file that turns out to be a list get later ids.
        const std::int64_t entryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        if (entryId >= _file->entryId) _file->stage = File::Stage::Opening;
    }
    if (!HasReached(File::Stage::Opening)) return;

    switch (event.event_id) {
        case MPV_EVENT_HOOK: return PrepareDecoders();
        case MPV_EVENT_FILE_LOADED: return OnLoaded();
        case MPV_EVENT_VIDEO_RECONFIG: return ReportSize();
        case MPV_EVENT_PLAYBACK_RESTART:
            _file->stage = File::Stage::Showing;
            ReportSize();
            return ReportLostDecoders();
        case MPV_EVENT_END_FILE: return OnEndFile(*static_cast<const mpv_event_end_file*>(event.data));
        default: return;
    }
}

void Session::OnEndFile(const mpv_event_end_file& end) {
    if (end.reason == MPV_END_FILE_REASON_REDIRECT && end.playlist_insert_num_entries > 0) {
        _file->stage = File::Stage::Requested;
    } else if (end.reason == MPV_END_FILE_REASON_EOF && HasReached(File::Stage::Loaded)) {
        // A share that stopped answering for good ends its stream early, which the demuxer takes for the end.
        End(smb::TakeStreamFailure(_file->url) ? FileEnd::Failed : FileEnd::Ended);
    } else {
        End(end.reason == MPV_END_FILE_REASON_STOP ? FileEnd::Stopped : FileEnd::Failed);
    }
}

void Session::OnProperty(const mpv_event_property& property) {
    const std::string name = property.name;
    const auto number = [&] { return *static_cast<const double*>(property.data); };
    const auto text = [&] { return property.data != nullptr ? *static_cast<const char* const*>(property.data) : ""; };

    if (name == "sub-delay" && property.data != nullptr) return _subtitles.SetDelay(number());
    if (!HasReached(File::Stage::Loaded)) return;

    if (property.format == MPV_FORMAT_DOUBLE) {
        if (name == "time-pos") {
            _subtitles.SetPosition(number());
            // mpv does not always announce the first text of a subtitle that is added while the film plays.
            ReportSubtitleText(_mpv.GetString("sub-text").value_or(""));
        }
        _callbacks.setPropertyOnDouble(name, std::max(number(), 0.0));
    } else if (name == "sub-text") {
        ReportSubtitleText(text());
    } else if (name == "pause") {
        ReportPause();
    } else if (name == "duration") {
        ReportDuration();
    } else if (name == "track-list") {
        ReportTracks();
        FollowAudioTrack();
        FollowSubtitleTrack();
        if (HasReached(File::Stage::Showing)) ReportLostDecoders();
    }
}

/// Each entry that mpv is about to open, the file itself and those of a list that it turns out to be, goes to
/// another machine. HTTP goes through the relay, which resolves and checks each request and redirect; RTSP, which
/// no HTTP proxy carries, through a relay of its own that does the same; anything else fails.
void Session::KeepToOtherMachines() {
    if (!_file || !_file->isOutsideOnly) return;
    const std::string address = _mpv.GetString("stream-open-filename").value_or("");
    std::string scheme = address.substr(0, address.find("://"));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string& relay = OutsideRelay::Instance().Address();
    if ((scheme == "http" || scheme == "https") && address.find("://") != std::string::npos && !relay.empty()) {
        _mpv.Set("file-local-options/http-proxy", relay);
        return;
    }
    if (scheme == "rtsp") {
        if (auto relayed = RtspRelay::Instance().Address(address)) {
            // Media interleaved on the one connection: over UDP, the server would name where it comes from.
            _mpv.Set("file-local-options/rtsp-transport", "tcp");
            _mpv.Set("stream-open-filename", *relayed);
            return;
        }
    }
    console::Warning("The player refuses to open an address that could lead to this machine");
    _mpv.Set("stream-open-filename", RefusedAddress);
}

/// The tracks are known, and mpv waits for us before it opens their decoders.
void Session::PrepareDecoders() {
    ReplaceUtf16Subtitles(_mpv);
    const std::vector<Track> tracks = _mpv.GetTracks();
    const auto video = std::ranges::find(tracks, "video", &Track::type);
    _mpv.Set("vf", _video.FiltersFor(video != tracks.end() ? video->rotation : 0));

    _file->ambisonicTracks = FindAmbisonicTracks(_file->url, tracks, [this] { return _endsWaiting > 0; });
    // mpv cannot take what FFmpeg's own Opus decoder makes of ambisonic sound.
    _mpv.Set("ad", _file->ambisonicTracks.empty() ? "" : "libopus");
    ShapeSoundFor(1);
}

void Session::OnLoaded() {
    _file->stage = File::Stage::Loaded;
    ReportDuration();
    ReportTracks();
    ReportSize();
    _callbacks.setProperty("eof-reached", static_cast<int>(FileEnd::Playing));
    ReportPause();
    FollowAudioTrack();
    for (const auto& words : std::exchange(_file->heldCommands, {})) _mpv.Command(words);
}

void Session::ReportSubtitleText(const std::string& text) {
    // The player's copy is kept in step at every report, so that nothing that cleared it on its side outlasts a frame.
    _callbacks.setSubtitleText(text);
    if (text == _file->subtitleText) return;
    _file->subtitleText = text;
    _subtitles.SetText(_mpv.GetString("sub-text-ass").value_or(""));  // mpv announces no change of this one.
}

void Session::Report(const std::string& name, std::int64_t value) {
    const auto [last, isNew] = _file->reported.try_emplace(name, value);
    if (isNew || std::exchange(last->second, value) != value) _callbacks.setProperty(name, value);
}

void Session::ReportSize() {
    auto width = _mpv.GetInt("video-out-params/dw");
    auto height = _mpv.GetInt("video-out-params/dh");
    if (!width || !height) return;
    if (_mpv.GetInt("video-out-params/rotate").value_or(0) % 180 == 90) std::swap(width, height);

    const std::string pixels =
        _mpv.GetString("video-params/hw-pixelformat").value_or(_mpv.GetString("video-params/pixelformat").value_or(""));
    _video.SetPixelFormat(pixels);
    _subtitles.SetVideoSize(static_cast<int>(*width), static_cast<int>(*height));
    Report("width", *width);
    Report("height", *height);
}

void Session::ReportDuration() {
    if (const auto seconds = _mpv.GetDouble("duration")) Report("duration", static_cast<std::int64_t>(*seconds));
}

void Session::ReportPause() {
    Report("pause", _mpv.GetString("pause") == "yes" ? 1 : 0);
}

void Session::ReportTracks() {
    // A loaded file has a track, so none means that it is closing.
    std::vector<Track> tracks = _mpv.GetTracks();
    if (tracks.empty() || tracks == _file->tracks) return;
    _file->tracks = std::move(tracks);
    Report("track-list/count", std::ssize(*_file->tracks));
    _callbacks.loadTracks(*_file->tracks);
}

/// mpv answers a failed decoder by playing on without its track.
void Session::ReportLostDecoders() {
    const auto check = [&](const char* type, const char* selection, MpvPlayErrorEvent error) {
        const bool exists = _file->tracks && std::ranges::count(*_file->tracks, type, &Track::type) > 0;
        if (exists && _mpv.GetString(selection) == "no" && _file->errors.insert(error).second) {
            _callbacks.setVideoError(error);
        }
    };
    check("video", "vid", MpvPlayErrorEvent::VideoError);
    check("audio", "aid", MpvPlayErrorEvent::AudioError);
}

void Session::FollowAudioTrack() {
    if (const auto id = _mpv.GetInt("aid")) ShapeSoundFor(*id);
}

/// An ambisonic track keeps all its channels; any other is mixed down.
void Session::ShapeSoundFor(std::int64_t trackId) {
    const auto track = std::ranges::find(_file->ambisonicTracks, trackId, &Track::id);
    const auto filters = track != _file->ambisonicTracks.end() ? std::optional(AmbisonicFilters(*track)) : std::nullopt;
    if (std::exchange(_ambisonicFilters, filters) == filters) return;
    _mpv.Set("audio-channels", filters ? "auto" : "stereo");
    _mpv.Set("af", filters.value_or(""));
}

void Session::FollowSubtitleTrack() {
    if (!_file->tracks) return;
    const auto id = _mpv.GetInt("sid");
    const auto isChosen = [&](const Track& track) { return track.type == "sub" && track.id == id; };
    const auto track = std::ranges::find_if(*_file->tracks, isChosen);
    _subtitles.SetTrack(_file->url, track != _file->tracks->end() ? std::optional(*track) : std::nullopt);
}

}  // namespace platform
