// The choice of tracks, subtitles from elsewhere, and the two delays.

#include "playback/player/VideoPlayerCtrl.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/records/ShareRecords.h"
#include "media/records/SubtitlesAndAudioTracksInfo.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/cast/AirPlayReceiver.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/PropertyCache.h"
#include "playback/player/TrackLists.h"

namespace RidizuZO {
namespace {

// Fills the audio and subtitle menus from the track list, applies and stores the choice, and
// brings in subtitles that lie outside the film. UpdateStreamTrackList adds the entries and then
// picks a track through the two setters, which both end in SelectTrack. That method sends the
// choice to the player and writes it to the record and the library, from which the next opening
// takes it. GetMatchSubTitles finds outside subtitles by the kind of source and adds them by
// command; the PC server's need a routine that waits for an answer. The delays are sums sent on as
// player options.
constexpr int SubtitlesOff = -1;
constexpr int PcServerPort = 8018;

void AddEntry(ScrollViewType list, int id, const std::string& type, const std::string& label) {
    VideoFileManager& lists = *VideoFileManager::Singleton();
    // The lists are gone through again whenever the tracks change, so entries already there must
    // not be added twice.
    if (lists.IsSubtitleOrAudioInList(list, id)) return;
    lists.AddVideoFileInfo(list, std::make_shared<SubtitlesAndAudioTracksInfo>(id, type, label));
}

std::string PathOnPc(const VideoFileInfo& video) {
    constexpr std::string_view Key = "path=";
    const auto* node = video.As<QuillcastNewVideoInfo>();
    if (node && node->localfs_path) return *node->localfs_path;
    // Without a path in the record, all that follows the key up to the end of the address is
    // decoded: path=D%3A%2Fa.mkv gives D:/a.mkv. An address without the key gives an empty path,
    // which the caller takes as failure.
    const std::size_t key = video.PathOrUrl.find(Key);
    return key == std::string::npos ? "" : strings::PercentDecode(video.PathOrUrl.substr(key + Key.size()));
}

}  // namespace

void VideoPlayerCtrl::UpdateStreamTrackList() {
    LogHelper::Debug("SubtitlesAndAudioTrackTab UpdateStreamTrackList");
    if (IsCurrent(AirPlayReceiver::SdpFile())) {
        AirPlayReceiver::SetStreamingReady();
        _sound->StartAirPlay();
    }

    const std::vector<Track> sounds = _tracks->OfType("audio");
    LogHelper::Info("UpdateStreamTrackList audioTrack, kvp.Value.Count :{}", sounds.size());
    for (const Track& track : sounds)
        AddEntry(ScrollViewType::AudioTracks, track.id, track.type, _tracks->LabelOf(track));

    const std::vector<Track> subtitles = _tracks->OfType("sub");
    LogHelper::Info("UpdateStreamTrackList subTrack, kvp.Value.Count :{}", subtitles.size());
    // Off is offered only beside real subtitles, and comes first.
    if (!subtitles.empty()) AddEntry(ScrollViewType::Subtitles, SubtitlesOff, "sub", "Off");
    int defaultSubtitle = SubtitlesOff;
    for (const Track& track : subtitles) {
        AddEntry(ScrollViewType::Subtitles, track.id, track.type, _tracks->LabelOf(track));
        // If several tracks are marked as default, the last one wins.
        if (track.is_default) defaultSubtitle = track.id;
    }

    const MediaPtr media = _currentMediaFileInfo;
    // A stored 0 means that nothing was chosen yet. A stored -1 is the user's Off and is kept, so
    // the test is for 0 and not for a positive id. Without a choice or a default, subtitles stay
    // off.
    if (!subtitles.empty()) SetCurSubtitleId(media->SubtitleTrack != 0 ? media->SubtitleTrack : defaultSubtitle);
    // Audio has no Off: any stored id below 1 falls back to the first track.
    if (!sounds.empty()) SetCurAudioTrackId(media->AudioTrack >= 1 ? media->AudioTrack : sounds.front().id);
}

void VideoPlayerCtrl::SetCurSubtitleId(int id) {
    // Stored and announced before SelectTrack, so listeners hear of the id even if that method
    // turns it down.
    _curSubtitleId = id;
    OnCurSubtitleIdChanged.Raise(id);
    SelectTrack(id, "sub");
    ZorvixPlayerClearSubModeBuf(_curSubtitleId);
}

void VideoPlayerCtrl::SetCurAudioTrackId(int id) {
    _curAudioTrackId = id;
    OnCurAudioTrackIdChanged.Raise(id);
    SelectTrack(id, "audio");
}

void VideoPlayerCtrl::SelectTrack(int trackId, const std::string& trackType) {
    LogHelper::Debug("VideoPlayerCtrl SelectTrack type : {}, id : {}", trackType, trackId);
    // Ids count from 1 within a type, so with 3 subtitles an id of 4 is refused. The signed size
    // matters: against an unsigned one, -1 would turn into a huge number and Off would be refused.
    if (!_currentMediaFileInfo || trackId > std::ssize(_tracks->OfType(trackType))) return;
    SetOptionString(trackType, trackId == SubtitlesOff ? "no" : fmt::to_string(trackId));
    // Clears the line on show, which would otherwise stay in the cache after the subtitles are
    // switched off.
    if (trackId == SubtitlesOff) _properties->SetSubtitleText("");

    const bool isSubtitle = trackType == "sub";
    MediaFileInfo& media = *_currentMediaFileInfo;
    (isSubtitle ? media.SubtitleTrack : media.AudioTrack) = trackId;
    const auto column = isSubtitle ? DBVideoTableColumn::SubtitleTrack : DBVideoTableColumn::AudioTrack;
    DataBaseManager::Singleton()->UpdateVideoColumn(media.PathOrUrl, column, trackId);

    // Reads back what the player really chose. A mismatch is only logged, and Off is left out
    // because it has no id to compare.
    const std::int64_t chosen = GetPropertyInt(isSubtitle ? "sid" : "aid");
    if (trackId >= 0 && chosen != trackId) {
        LogHelper::Warning("Setting {} {} failed, current {}:{}.", isSubtitle ? "Subtitle" : "AudioTrack", trackId,
                           isSubtitle ? "subtitle" : "audio track", chosen);
    }
}

void VideoPlayerCtrl::GetMatchSubTitles(const VideoFileInfo& video) {
    if (!_currentMediaFileInfo) return;
    UrlList addresses;
    switch (video.VideoType) {
        case VideoType::DLNA:
        case VideoType::SMB:
        case VideoType::USB:
            addresses = DataBaseManager::Singleton()->SelectVideoSubtitleTrack(_currentMediaFileInfo->PathOrUrl);
            break;
        case VideoType::WebDav:
            // The library keeps a subtitle's address as it keeps the film's, plain: the player opens it as it opens
            // the film, escaped and with the server's login.
            addresses = DataBaseManager::Singleton()->SelectVideoSubtitleTrack(_currentMediaFileInfo->PathOrUrl);
            if (const auto* film = video.As<WebDavVideoFileInfo>()) {
                for (std::string& address : addresses) {
                    WebDavVideoFileInfo subtitle;
                    subtitle.PathOrUrl = address;
                    subtitle.User = film->User;
                    subtitle.Password = film->Password;
                    address = subtitle.GetPlayUrl();
                }
            }
            break;
        case VideoType::Quillcast:
            if (auto* server = OldQuillcastManager::Singleton();
                server && server->QuillcastVideoSubtitleDic.contains(video.PathOrUrl)) {
                addresses = server->QuillcastVideoSubtitleDic.at(video.PathOrUrl);
            }
            break;
        // This answer comes over the network, so the routine adds the subtitles itself and the
        // list here stays empty. It gets a snapshot, since it runs on after the reference to the
        // video may have ended.
        case VideoType::newQuillcast: StartRoutine(AddPcServerSubtitles(Snapshot(video))); break;
        default: break;
    }
    // With "auto" the player adds the subtitle without switching to it.
    for (const std::string& address : addresses) DoMpvCommand(true, {"sub-add", address, "auto"});
}

Routine VideoPlayerCtrl::AddPcServerSubtitles(VideoPtr video) {
    const std::string path = PathOnPc(*video);
    if (path.empty()) co_return LogHelper::Error("Get localfs_path failed:{}", video->PathOrUrl);
    const std::string& name = video->FileName();
    // Cuts off the name and keeps the slash: D:/films/a.mkv gives D:/films/. If the path does not
    // end in the name, it is sent whole.
    const std::string folder = path.ends_with(name) ? path.substr(0, path.size() - name.size()) : path;
    const auto server =
        fmt::format("http://{}:{}", HelperScript::ExtractIPAddress(video->PathOrUrl).value_or(""), PcServerPort);

    // Remembered before the wait. The add command goes to whatever film is open, so an answer that
    // comes after a change of film would give it the wrong subtitles.
    const int load = _loadsBegun;
    try {
        const nlohmann::ordered_json question{{"video_path", path}, {"dir_path", folder}};
        auto reply = NewQuillcastManager::FetchNodeInfoSync(server + "/scan_subtitle", question.dump());
        co_await Until([&] { return IsReady(reply); });
        if (!IsLive(load)) co_return;
        const std::optional<std::string> found = reply.get();
        if (!found) co_return;
        for (const auto& file : nlohmann::ordered_json::parse(*found)) {
            // An entry without a type is skipped, but a subtitle without a path throws and ends
            // the loop; those added before it stay.
            if (file.value("file_type", "") != "subtitle") continue;
            const std::string escaped = strings::PercentEncode(file.at("localfs_path").get<std::string>());
            DoMpvCommand(true, {"sub-add", server + "/file?path=" + escaped, "auto"});
        }
    } catch (const std::exception& error) {
        LogHelper::Warning("Get newQuillcast Video Subtitle Exception {}", error.what());
    }
}

std::string VideoPlayerCtrl::SubtitleText() const {
    return _properties->SubtitleText();
}

void VideoPlayerCtrl::SetTextSubtitleBackColor(std::string_view colour) {
    // A view need not end in a null, so a string is made for the call and lives until it returns.
    ZorvixPlayerSetTextSubBackColor(std::string(colour).c_str());
}

void VideoPlayerCtrl::SetSubtitleOffsetTime(float seconds) {
    // Stores the new value and compares it with the old in one step, so an unchanged delay is not
    // sent again.
    if (std::exchange(_subtitleOffsetTime, seconds) != seconds) SetOptionString("sub-delay", fmt::to_string(seconds));
}

void VideoPlayerCtrl::SetAudioTrackOffsetTime(float seconds) {
    if (std::exchange(_audioTrackOffsetTime, seconds) != seconds) SetAudioTrackDelay();
}

void VideoPlayerCtrl::SetIsBluetoothOn(bool isOn) {
    _isBluetoothOn = isOn;
    SetAudioTrackDelay();
}

void VideoPlayerCtrl::SetAudioTrackDelay() {
    // The Bluetooth figure is in milliseconds and the option in seconds. With an offset of 0.5 and
    // a figure of 200, the player gets 0.7.
    const float bluetooth = _isBluetoothOn ? static_cast<float>(BlueToothAudioDelayTime) / 1000 : 0;
    SetOptionString("audio-delay", fmt::to_string(_audioTrackOffsetTime + bluetooth));
}

Routine VideoPlayerCtrl::SetAudioTrackDelayLater() {
    co_await Delay(2);
    // Works from the values as they are after the wait, not as they were at the call.
    SetAudioTrackDelay();
}

}  // namespace RidizuZO
