#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/player/Mpv.h"
#include "platform/native/player/PlayerTypes.h"

namespace platform {

class SubtitleOutput;
class VideoOutput;

/// The player's state machine: it turns requests into mpv's commands, and mpv's events into the reports that
/// PlayerCallbacks promises.
///
/// Requests may come from any thread. They and the events are handled one at a time on the session's own thread, which
/// alone touches the state. mpv is never waited for to end a file: the end is reported at once, and whatever mpv
/// still says of that file is ignored.
class Session {
public:
    Session(Mpv& mpv, const PlayerCallbacks& callbacks, VideoOutput& video, SubtitleOutput& subtitles);
    ~Session();

    void Load(std::string url, double start, ControlFlags flags);
    void Stop();
    void Command(std::vector<std::string> words);

private:
    /// What is known of a file between its load and its end.
    struct File {
        enum class Stage { Requested, Opening, Loaded, Showing };

        std::string url;
        bool isOutsideOnly = false;
        std::int64_t entryId = 0;
        Stage stage = Stage::Requested;
        std::vector<std::vector<std::string>> heldCommands;
        std::map<std::string, std::int64_t> reported;
        std::string subtitleText;
        std::optional<std::vector<Track>> tracks;
        std::vector<Track> ambisonicTracks;
        std::set<MpvPlayErrorEvent> errors;
    };

    void Post(std::function<void()> request);
    void Run(const std::stop_token& stop);
    bool HasReached(File::Stage stage) const { return _file && _file->stage >= stage; }

    void Begin(const std::string& url, double start, ControlFlags flags);
    void End(FileEnd how);

    void OnEvent(const mpv_event& event);
    void OnEndFile(const mpv_event_end_file& end);
    void OnProperty(const mpv_event_property& property);
    void KeepToOtherMachines();
    void PrepareDecoders();
    void OnLoaded();

    void Report(const std::string& name, std::int64_t value);
    void ReportSize();
    void ReportSubtitleText(const std::string& text);
    void ReportDuration();
    void ReportPause();
    void ReportTracks();
    void ReportLostDecoders();
    void FollowAudioTrack();
    void ShapeSoundFor(std::int64_t trackId);
    void FollowSubtitleTrack();

    Mpv& _mpv;
    const PlayerCallbacks& _callbacks;
    VideoOutput& _video;
    SubtitleOutput& _subtitles;

    std::optional<File> _file;
    std::string _lastUrl;
    std::optional<std::string> _ambisonicFilters;  // Absent while the sound is mixed down.

    std::atomic<int> _endsWaiting = 0;  // Queued requests that will end the file; they cut short a look into it.
    std::mutex _lock;
    std::deque<std::function<void()>> _requests;  // Guarded by _lock.
    std::jthread _thread;
};

}  // namespace platform
