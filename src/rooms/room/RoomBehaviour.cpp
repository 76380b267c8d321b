#include "rooms/room/RoomBehaviour.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "media/VideoFileManager.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/net/replica/NetworkClient.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/room/ZorvixNetworkManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {

using platform::net::CommandSenders;
using platform::net::NetworkConnection;
namespace console = platform::console;

namespace {

/// A video of the room, as the YouTube resolver takes it: never played from its address as it stands.
std::shared_ptr<YoutubeVideoFileInfo> RoomRecord(const SyncVideoInfo& video) {
    auto record = std::make_shared<YoutubeVideoFileInfo>();
    record->PathOrUrl = video.videoUrl;
    record->VideoType = VideoType::Youtube;
    record->SetFileName(video.videoName);
    record->FormatedName = video.videoName;
    return record;
}

bool IsPlayingOrPaused(VideoplayerState state) {
    return state == VideoplayerState::PLAYING || state == VideoplayerState::PAUSED;
}

bool FadesIn() {
    const auto* scenes = SceneManager::Singleton();
    return !(scenes && scenes->IsPassthrough());
}

}  // namespace

RoomBehaviour::RoomBehaviour() {
    RegisterCommand("CmdSetCurrentVideoList", &RoomBehaviour::CmdSetCurrentVideoList, CommandSenders::Anyone);
    RegisterCommand("CmdSetCurrentVideoUrl", &RoomBehaviour::CmdSetCurrentVideoUrl, CommandSenders::Anyone);
    RegisterCommand("CmdSetVideoCurrentPos", &RoomBehaviour::CmdSetVideoCurrentPos, CommandSenders::Anyone);
    RegisterCommand("CmdSetVideoPlayPause", &RoomBehaviour::CmdSetVideoPlayPause, CommandSenders::Anyone);
    RegisterCommand("CmdSetVideoPlaybackSpeed", &RoomBehaviour::CmdSetVideoPlaybackSpeed, CommandSenders::Anyone);
}

// The server's side.

bool RoomBehaviour::MayChangePlayback(const NetworkConnection& sender) const {
    const auto* manager = ZorvixNetworkManager::Singleton();
    return manager && manager->IsOwnerConnection(sender.connectionId());
}

bool RoomBehaviour::MayChangeSource(const NetworkConnection& sender) const {
    const auto* manager = ZorvixNetworkManager::Singleton();
    return MayChangePlayback(sender) || (manager && manager->AllConnDic.contains(sender.connectionId()) &&
                                         manager->_roomStreamingType == static_cast<int>(StreamingType::Anyone));
}

void RoomBehaviour::CmdSetCurrentVideoList(NetworkConnection& sender, std::vector<SyncVideoInfo> list) {
    if (!MayChangeSource(sender)) return;
    CurrentPlayVideoList.Clear();
    for (SyncVideoInfo& video : list) CurrentPlayVideoList.Add(std::move(video));
}

void RoomBehaviour::CmdSetCurrentVideoUrl(NetworkConnection& sender, SyncVideoInfo video) {
    if (!MayChangeSource(sender)) return;
    if (auto* manager = ZorvixNetworkManager::Singleton()) manager->currentVideoTitle = video.videoName;
    // The position of the video before is none of the new one's; its owner reports it once it plays.
    if (video.videoUrl != _videoInfo.Value().videoUrl) _currentPos = 0.0;
    _videoInfo = std::move(video);
}

void RoomBehaviour::CmdSetVideoCurrentPos(NetworkConnection& sender, double position) {
    if (!MayChangePlayback(sender) || !std::isfinite(position) || position < 0) return;
    _currentPos = position;
}

void RoomBehaviour::CmdSetVideoPlayPause(NetworkConnection& sender, std::int32_t state) {
    // Only the two states that the owner sends mean anything to the guests.
    const bool known = state == static_cast<std::int32_t>(VideoplayerState::PLAYING) ||
                       state == static_cast<std::int32_t>(VideoplayerState::PAUSED);
    if (!MayChangePlayback(sender) || !known) return;
    _currentState = state;
}

void RoomBehaviour::CmdSetVideoPlaybackSpeed(NetworkConnection& sender, std::int32_t speedIndex) {
    const bool known =
        speedIndex >= 0 && speedIndex < static_cast<std::int32_t>(ConstValue::VideoPlaybackSpeedDic.size());
    if (!MayChangePlayback(sender) || !known) return;
    _currentPlaybackSpeedIndex = speedIndex;
}

// A member's side.

void RoomBehaviour::OnStartClient() {
    auto* rooms = MultiPlayerManager::Singleton();
    if (!rooms) return;
    rooms->CheckMicrophonePermission();
    // What the room holds now is where it is: the video that opens for a guest starts there.
    _positionKnown = true;
    _positionPending = true;
    _positionReceivedAt = platform::Clock::Now();
    _runBegan = _positionReceivedAt;
    if (auto* player = VideoPlayerCtrl::Singleton(); player && !rooms->CanChangeVideoPlay()) {
        player->StartingPoint = [self = Ref<RoomBehaviour>(*this)](const MediaFileInfo& media) {
            return self ? self->StartOf(media) : std::nullopt;
        };
    }
    OpenRoomVideo(true);
    rooms->SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
    rooms->FinishCreateRoom();
    if (rooms->CanChangeVideoPlay()) {
        if (const auto* player = VideoPlayerCtrl::Singleton()) {
            SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, player->CurrentVideoPlaybackSpeedIndex());
        }
    } else {
        rooms->SetCurrentVideoPlaybackSpeed(_currentPlaybackSpeedIndex);
    }
    _entered = true;
    Settle();
}

void RoomBehaviour::OnStopClient() {
    if (auto* player = VideoPlayerCtrl::Singleton()) player->StartingPoint = nullptr;
    _cue.reset();
}

std::optional<VideoPlayerCtrl::StartPoint> RoomBehaviour::StartOf(const MediaFileInfo& media) {
    const SyncVideoInfo& video = _videoInfo;
    const auto* rooms = MultiPlayerManager::Singleton();
    _cue.reset();
    if (!rooms || rooms->CanChangeVideoPlay() || video.videoUrl.empty() || media.PathOrUrl != video.videoUrl ||
        !_positionKnown) {
        return std::nullopt;
    }
    // A paused room is met where it rests.
    if (CurrentState() == VideoplayerState::PAUSED) return VideoPlayerCtrl::StartPoint{_currentPos, true};
    if (CurrentState() != VideoplayerState::PLAYING) return std::nullopt;
    const double position = RoomPositionNow() + CueLead;
    LogHelper::Info("MultiPlayer opens {0} paused at {1}, ahead of the room", video.videoUrl, position);
    _cue = Cue{.position = position, .at = platform::Clock::Now()};
    return VideoPlayerCtrl::StartPoint{position, true};
}

bool RoomBehaviour::PlayFromCue(VideoPlayerCtrl& player, VideoplayerState state) {
    const double now = platform::Clock::Now();
    // A room that paused, or a player that did not come to rest at its cue, is followed as any other.
    if (CurrentState() != VideoplayerState::PLAYING || now - _cue->at > CuePatience) {
        _cue.reset();
        return true;
    }
    const double position = player.CurrentPosition();
    // A paused open says that it plays before it says that it rests, and a busy machine may keep the second a while:
    // only a player that has moved on from its cue plays.
    if (state == VideoplayerState::PLAYING) {
        if (position > _cue->position + AlignThreshold) _cue.reset();
        return !_cue;
    }
    const double target = RoomPositionNow();
    if (target < position) return false;
    LogHelper::Info("MultiPlayer plays on from {0}, the room at {1}", position, target);
    _cue.reset();
    _toggledFrom = state;
    _toggledAt = now;
    player.PlayPause();
    return false;
}

void RoomBehaviour::Settle() {
    _settling = true;
    _alignSeeks = 0;
    _lastSeek.reset();
}

double RoomBehaviour::RoomSpeed() const {
    return ConstValue::VideoPlaybackSpeedDic.at(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, CurrentPlaybackSpeedIndex())), 0,
                                ConstValue::VideoPlaybackSpeedDic.size() - 1));
}

double RoomBehaviour::LinkDelay() const {
    // The report took the owner's way to the server and then ours; the owner's is taken to be like ours.
    const auto* identity = Identity();
    if (auto* client = identity ? identity->Client() : nullptr; client && client->Connection()) {
        return std::min(MaxLinkDelay, client->Transport().RoundTripOf(client->Connection()->connectionId()) / 1000.0);
    }
    return 0;
}

double RoomBehaviour::SoonestOrigin() const {
    double origin = _reports.front().origin;
    for (const Report& report : _reports) origin = std::max(origin, report.origin);
    return origin;
}

double RoomBehaviour::RoomPositionNow() const {
    if (CurrentState() != VideoplayerState::PLAYING) return _currentPos;
    const double now = platform::Clock::Now();
    if (_reports.empty()) return _currentPos + (now - _positionReceivedAt + LinkDelay()) * RoomSpeed();
    return SoonestOrigin() + (now + LinkDelay()) * RoomSpeed();
}

void RoomBehaviour::ForgetReports() {
    const double now = platform::Clock::Now();
    _reports.clear();
    _runBegan = now;
    if (CurrentState() != VideoplayerState::PLAYING) {
        // A paused room rests where it says, once it says so.
        _positionPending = _positionKnown && _reportFrame == platform::Clock::FrameCount();
        return;
    }
    // A report that came with the change, in the same frame, is of the room as it plays on; else the next one is.
    if (_reportFrame == platform::Clock::FrameCount()) {
        _reports.push_back({_currentPos - _positionReceivedAt * RoomSpeed(), _positionReceivedAt});
    } else {
        _positionPending = false;
    }
}

void RoomBehaviour::TakeReport(double position) {
    const double now = platform::Clock::Now();
    _reportFrame = platform::Clock::FrameCount();
    if (CurrentState() != VideoplayerState::PLAYING) return _reports.clear();
    const double speed = RoomSpeed();
    const double origin = position - now * speed;
    std::erase_if(_reports, [&](const Report& report) { return report.at < now - ReportLifetime; });
    if (!_reports.empty()) {
        const double late = (SoonestOrigin() - origin) / speed;
        if (std::abs(late) > LateReport) {
            // Further back than a report can be late, the owner went back; further on than one can have been, it
            // jumped ahead or the reports before were held back longer than that.
            _reports.clear();
            _runBegan = now;
        } else if (late > AlignThreshold) {
            LogHelper::Debug("MultiPlayer takes the report of {0:.3f} for one {1:.3f} s late", position, late);
        }
    }
    _reports.push_back({origin, now});
    // A guest put where a late report said goes where this one says, while the change is fresh.
    const double gain = (SoonestOrigin() - _putOrigin) / speed;
    if (_entered && !_settling && gain > AlignThreshold && now - _runBegan < 2 * ReportLifetime) {
        LogHelper::Info("MultiPlayer hears that the room is {0:.3f} s further on than it was put", gain);
        Settle();
    }
}

void RoomBehaviour::OpenRoomVideo(bool asEntering) {
    auto* interface = InterfaceAnimation::Singleton();
    auto* rooms = MultiPlayerManager::Singleton();
    auto* videos = VideoFileManager::Singleton();
    if (!interface || !rooms || !videos) return;
    const SyncVideoInfo& video = _videoInfo;
    if (video.videoUrl.empty()) {
        if (!asEntering) return;
        const RecordPtr picture = rooms->PictureFileInfo();
        videos->SetCurrentPlayList({picture});
        return interface->Load(picture, FadesIn(), true, rooms->scene, &RoomBehaviour::ShowPanelUI);
    }
    const auto* player = VideoPlayerCtrl::Singleton();
    const bool isOpen =
        player && player->CurrentMediaFileInfo() && player->CurrentMediaFileInfo()->PathOrUrl == video.videoUrl;
    const auto record = RoomRecord(video);
    LogHelper::Info("LoadMultiPlayer YoutubeVideo url: {0},name: {1}", video.videoUrl, video.videoName);
    videos->AddVideoFile2PlayList(ScrollViewType::PubRooms, record);
    if (asEntering || !isOpen) _playedSinceOpened = false;
    if (asEntering) {
        interface->Load(record, FadesIn(), true, rooms->scene, &RoomBehaviour::ShowPanelUI);
    } else if (!isOpen) {
        // The member who chose it has it open already, and is not sent back to its start.
        interface->Load(record, false, false, SceneModelNames::Lobby);
    }
}

void RoomBehaviour::ShowPanelUI() {
    auto* interface = InterfaceAnimation::Singleton();
    auto* rooms = MultiPlayerManager::Singleton();
    if (!interface || !rooms) return;
    interface->SetIsPlayUIShow(true);
    // The browser is for whoever picks the room's films; a guest who may not is shown the film, not a list over it.
    const bool picksFilms = rooms->IsOwner || rooms->AnyoneMayChangeVideo;
    if (picksFilms && !interface->IsInterfaceDirShow()) interface->ShowOrHideDirInPlay();
}

void RoomBehaviour::OnVideoInfoChanged(const SyncVideoInfo& before, const SyncVideoInfo& now) {
    if (!_entered) return;  // Entering opens what the room plays.
    console::Error("oldURL:" + before.videoUrl);
    console::Error("newURL:" + now.videoUrl);
    // Until the owner reports a position of the new video, the one the room holds is not of it: the new video starts
    // at its beginning, as the owner's does.
    _positionKnown = false;
    _positionPending = false;
    _reports.clear();
    _runBegan = platform::Clock::Now();
    _videoBefore = before.videoUrl == now.videoUrl ? std::string() : before.videoUrl;
    OpenRoomVideo(false);
    Settle();
}

void RoomBehaviour::OnCurrentPosChanged(double, double now) {
    // The server's own start of a new video, before its owner has played any of it.
    if (!_positionKnown && now == 0) return;
    _positionKnown = true;
    _positionPending = true;
    _positionReceivedAt = platform::Clock::Now();
    TakeReport(now);
}

void RoomBehaviour::OnCurrentVideoStateChanged(std::int32_t before, std::int32_t now) {
    const auto* rooms = MultiPlayerManager::Singleton();
    if (!_entered || !rooms || rooms->IsOwner) return;
    console::Error(fmt::format("oldState:{}", static_cast<VideoplayerState>(before)));
    console::Error(fmt::format("newState:{}", static_cast<VideoplayerState>(now)));
    // Paused or playing on, the owner's player stands somewhere that the next report tells.
    ForgetReports();
    Settle();
}

void RoomBehaviour::OnPlaySpeedChanged(std::int32_t before, std::int32_t now) {
    auto* rooms = MultiPlayerManager::Singleton();
    if (!_entered || !rooms || rooms->IsOwner) return;
    console::Error(fmt::format("oldSpeed:{}", before));
    console::Error(fmt::format("newSpeed:{}", now));
    rooms->SetCurrentVideoPlaybackSpeed(now);
}

void RoomBehaviour::Update() {
    if (!isClient()) return;
    const auto* rooms = MultiPlayerManager::Singleton();
    auto* player = VideoPlayerCtrl::Singleton();
    if (!rooms || !player) return;
    ShowIfServerSilent();
    if (rooms->CanChangeVideoPlay()) return ReportPosition();
    if (_entered && !rooms->IsOwner) FollowRoom();
}

void RoomBehaviour::ShowIfServerSilent() {
    const auto* identity = Identity();
    auto* client = identity ? identity->Client() : nullptr;
    if (!client || !client->Connection() || !_entered) return;
    const double silence = client->Transport().SilenceOf(client->Connection()->connectionId()) / 1000.0;
    if (silence > SilentServer) {
        _serverSilent = true;
    } else if (std::exchange(_serverSilent, false)) {
        _answeredAt = platform::Clock::Now();
        LogHelper::Info("MultiPlayer: the room's server answers again");
    }
    auto* tips = TipsManager::Singleton();
    // One toast after the other while it lasts; the one that shows when the server answers again fades as usual.
    if (silence > SilentServer && tips) {
        tips->ShowTipsWithNoKillSeq("Rooms Server Not Answering"_term, TipsManager::TipLevel::Warning);
    }
}

void RoomBehaviour::ReportPosition() {
    const auto& player = *VideoPlayerCtrl::Singleton();
    const double now = platform::Clock::Now();
    _timer += platform::Clock::DeltaTime();
    // Only a position of the room's video, once it plays: one of a video still loading, or of the one before, would
    // send the guests there.
    const MediaPtr& media = player.CurrentMediaFileInfo();
    const VideoplayerState state = player.CurrentState();
    const SyncVideoInfo& video = _videoInfo;
    const bool reportable =
        media && !video.videoUrl.empty() && media->PathOrUrl == video.videoUrl && IsPlayingOrPaused(state);
    const double position = reportable ? player.CurrentPosition() : 0;
    // A pause, a resumption or a jump is told at once rather than at the next beat.
    bool changed = false;
    if (reportable && _reportedPos >= 0) {
        const double speed = ConstValue::VideoPlaybackSpeedDic.at(
            std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, player.CurrentVideoPlaybackSpeedIndex())), 0,
                                    ConstValue::VideoPlaybackSpeedDic.size() - 1));
        const double expected =
            _reportedPos + (_reportedState == VideoplayerState::PLAYING ? (now - _reportedAt) * speed : 0);
        changed = state != _reportedState || std::abs(position - expected) > 0.5;
    }
    // So is the first position of a video that has begun to play (0 is the server's own start of a video).
    if (reportable && _reportedPos < 0 && position > 0) changed = true;
    if (changed) _changedAt = now;
    // For a while after a change the beat is quicker: a report that the link holds back, as it sends again what it
    // lost, comes late, and a guest goes by the one that came soonest.
    const bool quick = state == VideoplayerState::PLAYING && now - _changedAt < QuickWhile;
    if (_timer < (quick ? QuickInterval : Interval) && !changed) return;
    if (reportable) {
        SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
        _reportedPos = position;
        _reportedAt = now;
        _reportedState = state;
    } else {
        _reportedPos = -1;
    }
    _timer = 0;
}

void RoomBehaviour::FollowRoom() {
    auto& player = *VideoPlayerCtrl::Singleton();
    const SyncVideoInfo& video = _videoInfo;
    const MediaPtr& media = player.CurrentMediaFileInfo();
    const double now = platform::Clock::Now();
    // What a server that answers again passes on first may be long out of date: only a video that waits at its cue
    // plays on meanwhile, once the room is there.
    const bool answering = now - _answeredAt < AnsweredGrace;
    if (answering && !_cue) return;
    // The room went on to its next video while the one before was still opening, as when a guest comes in during a
    // video's last seconds and the fade into the room outlasts them: the one before, opened last, is not played.
    if (media && !video.videoUrl.empty() && media->PathOrUrl == _videoBefore && now - _reopenedAt > 3) {
        LogHelper::Info("MultiPlayer opens {0}, which the room went on to while {1} opened", video.videoUrl,
                        _videoBefore);
        _reopenedAt = now;
        _videoBefore.clear();
        OpenRoomVideo(false);
        Settle();
        return;
    }
    // Until the room's video is open and has loaded, what the room wants waits.
    if (!media || video.videoUrl.empty() || media->PathOrUrl != video.videoUrl) return;
    const VideoplayerState state = player.CurrentState();
    const VideoplayerState wanted = CurrentState();

    // A player that ran out before the owner's, or whose owner started the video again, opens it again and follows.
    // One that has not played since it was opened is still opening, as while a YouTube video's streams are looked up:
    // opening it again would only start that over.
    if (IsPlayingOrPaused(state)) _playedSinceOpened = true;
    if ((state == VideoplayerState::READY || state == VideoplayerState::CLOSED) && _playedSinceOpened &&
        _positionKnown && IsPlayingOrPaused(wanted) && now - _reopenedAt > 3) {
        const auto duration = static_cast<double>(player.Duration());
        if (duration <= 0 || RoomPositionNow() < duration - 1) {
            LogHelper::Info("MultiPlayer reopens {0} to follow the room", video.videoUrl);
            _reopenedAt = now;
            _playedSinceOpened = false;
            player.Load(media);
            _positionPending = true;
            Settle();
        }
        return;
    }
    if (!IsPlayingOrPaused(state)) return;

    // The speed control hears of the room's speed, but it may not be built yet when a member enters.
    const int speedIndex = CurrentPlaybackSpeedIndex();
    if (speedIndex >= 0 && speedIndex < int(ConstValue::VideoPlaybackSpeedDic.size()) &&
        player.CurrentVideoPlaybackSpeedIndex() != speedIndex) {
        player.SetPlaybackSpeed(speedIndex);
    }

    if (_cue && !PlayFromCue(player, state)) return;
    if (answering) return;

    if (_toggledFrom && (state != *_toggledFrom || now - _toggledAt > 2)) _toggledFrom.reset();
    if (IsPlayingOrPaused(wanted) && state != wanted && !_toggledFrom) {
        _toggledFrom = state;
        _toggledAt = now;
        player.PlayPause();
    }
    if (_toggledFrom || state != wanted) return;  // Where it stands is measured once it plays or rests as the room.

    if (!_positionKnown || !_positionPending) return;
    _positionPending = false;
    const bool playing = wanted == VideoplayerState::PLAYING;
    const double speed = RoomSpeed();
    const double target = RoomPositionNow();
    _putOrigin = _reports.empty() ? _currentPos - _positionReceivedAt * speed : SoonestOrigin();
    const double position = player.CurrentPosition();

    // A seek still under way gives its aim as the position, and one not taken yet the place before it, going on from
    // there: the player has left it once it has played on past the aim and, after a seek back, is no longer where it
    // would have gone on to. Until then the next report is waited for.
    if (_lastSeek && playing) {
        constexpr double Moved = 0.02;
        const double since = now - _lastSeek->at;
        const bool back = _lastSeek->from > _lastSeek->aim;
        const bool left =
            position > _lastSeek->aim + Moved && (!back || position < _lastSeek->from + since * speed - AlignThreshold);
        if (!left && since < SeekPatience) return;
        if (!left) {
            LogHelper::Info(
                "MultiPlayer waits no more for its seek: its player has not played on from {0:.3f} in "
                "{1:.1f} s, and is at {2:.3f}",
                _lastSeek->aim, since, position);
            _lastSeek.reset();  // Nor does it tell how late a seek lands.
            _alignSeeks = 0;    // The settling starts over from where the player is.
        }
    }

    // A seek while playing lands as late as it took: the player's own position since tells by how much, whatever the
    // room's reports were worth.
    if (_lastSeek && playing) {
        const double lag = _lastSeek->aim + (now - _lastSeek->at) * speed - position;
        if (std::abs(lag) < 2 * MaxSeekLead) {
            _seekLead = std::clamp(_leadMeasured ? (_seekLead + lag) / 2 : lag, 0.0, MaxSeekLead);
            _leadMeasured = true;
        }
    }
    _lastSeek.reset();

    const double behind = target - position;
    const auto seek = [&] {
        const double aim = std::max(0.0, target + (playing ? _seekLead : 0));
        LogHelper::Info("VideoPlayerCtrl MultiPlayer Seek, Pos: {0}", aim);
        player.Seek(aim);
        if (playing) _lastSeek = SeekMade{aim, now, position};
    };
    if (_settling) {
        if (std::abs(behind) < AlignThreshold || _alignSeeks >= MaxAlignSeeks) {
            // From here on only a drift of 5 s or more moves it again.
            LogHelper::Info("MultiPlayer settled at {0:.3f}, {1:.3f} s behind the room; seeks: {2}", position, behind,
                            _alignSeeks);
            _settling = false;
            return;
        }
        ++_alignSeeks;
        seek();
        // A paused room's position is hit exactly, and that ends it.
        if (!playing) _settling = false;
        return;
    }
    if (std::abs(behind) >= SeekThreshold) {
        seek();
        // Where the seek landed is put right at the next report.
        _settling = playing;
        _alignSeeks = 1;
    }
}

}  // namespace RidizuZO
