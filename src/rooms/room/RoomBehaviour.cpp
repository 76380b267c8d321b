#include "rooms/room/RoomBehaviour.h"

#include <cmath>

#include <fmt/format.h>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "media/VideoFileManager.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/room/ZorvixNetworkManager.h"
#include "shell/InterfaceAnimation.h"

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
    _alignSeeks = 0;
    _positionPending = true;
    _positionReceivedAt = platform::Clock::Now();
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
    if (asEntering) {
        interface->Load(record, FadesIn(), true, rooms->scene, &RoomBehaviour::ShowPanelUI);
    } else if (!isOpen) {
        // The member who chose it has it open already, and is not sent back to its start.
        interface->Load(record, false, false, SceneModelNames::Lobby);
    }
}

void RoomBehaviour::ShowPanelUI() {
    auto* interface = InterfaceAnimation::Singleton();
    if (!interface) return;
    interface->SetIsPlayUIShow(true);
    if (!interface->IsInterfaceDirShow()) interface->ShowOrHideDirInPlay();
}

void RoomBehaviour::OnVideoInfoChanged(const SyncVideoInfo& before, const SyncVideoInfo& now) {
    if (!_entered) return;  // Entering opens what the room plays.
    console::Error("oldURL:" + before.videoUrl);
    console::Error("newURL:" + now.videoUrl);
    OpenRoomVideo(false);
    _alignSeeks = 0;
    _positionPending = true;
}

void RoomBehaviour::OnCurrentPosChanged(double, double) {
    _positionPending = true;
    _positionReceivedAt = platform::Clock::Now();
}

void RoomBehaviour::OnCurrentVideoStateChanged(std::int32_t before, std::int32_t now) {
    const auto* rooms = MultiPlayerManager::Singleton();
    if (!_entered || !rooms || rooms->IsOwner) return;
    console::Error(fmt::format("oldState:{}", static_cast<VideoplayerState>(before)));
    console::Error(fmt::format("newState:{}", static_cast<VideoplayerState>(now)));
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
    if (rooms->CanChangeVideoPlay()) {
        _timer += platform::Clock::DeltaTime();
        if (_timer < Interval) return;
        if (player->CurrentMediaFileInfo())
            SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, player->CurrentPosition());
        _timer = 0;
        return;
    }
    if (_entered && !rooms->IsOwner) FollowRoom();
}

void RoomBehaviour::FollowRoom() {
    auto& player = *VideoPlayerCtrl::Singleton();
    const SyncVideoInfo& video = _videoInfo;
    const MediaPtr& media = player.CurrentMediaFileInfo();
    // Until the room's video is open and has loaded, what the room wants waits.
    if (!media || video.videoUrl.empty() || media->PathOrUrl != video.videoUrl) return;
    const VideoplayerState state = player.CurrentState();
    if (!IsPlayingOrPaused(state)) return;

    // The speed control hears of the room's speed, but it may not be built yet when a member enters.
    const int speedIndex = CurrentPlaybackSpeedIndex();
    if (speedIndex >= 0 && speedIndex < int(ConstValue::VideoPlaybackSpeedDic.size()) &&
        player.CurrentVideoPlaybackSpeedIndex() != speedIndex) {
        player.SetPlaybackSpeed(speedIndex);
    }

    const VideoplayerState wanted = CurrentState();
    if (_toggledFrom && (state != *_toggledFrom || platform::Clock::Now() - _toggledAt > 2)) _toggledFrom.reset();
    if (IsPlayingOrPaused(wanted) && state != wanted && !_toggledFrom) {
        _toggledFrom = state;
        _toggledAt = platform::Clock::Now();
        player.PlayPause();
    }

    if (!_positionPending) return;
    _positionPending = false;
    // The owner's position is a second old at most; while the room plays, it has moved on since.
    const double elapsed = wanted == VideoplayerState::PLAYING ? platform::Clock::Now() - _positionReceivedAt : 0;
    const double speed = ConstValue::VideoPlaybackSpeedDic.at(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, CurrentPlaybackSpeedIndex())), 0,
                                ConstValue::VideoPlaybackSpeedDic.size() - 1));
    const double target = _currentPos + elapsed * speed;
    // A video that has just loaded is put where the room is; after that, only a guest 5 s away seeks. A seek while
    // playing lands as late as it took, so the next few learn by how much to aim ahead.
    const double behind = target - player.CurrentPosition();
    if (_alignSeeks < MaxAlignSeeks) {
        if (std::abs(behind) < AlignThreshold) {
            _alignSeeks = MaxAlignSeeks;
            return;
        }
        // A paused room's position is hit exactly, and that ends it.
        const bool playing = wanted == VideoplayerState::PLAYING;
        if (_alignSeeks > 0 && playing) _seekLead += behind;
        _alignSeeks = playing ? _alignSeeks + 1 : MaxAlignSeeks;
        const double aim = target + (playing ? _seekLead : 0);
        LogHelper::Info("VideoPlayerCtrl MultiPlayer Seek, Pos: {0}", aim);
        return player.Seek(std::max(0.0, aim));
    }
    if (std::abs(player.CurrentPosition() - _currentPos) >= SeekThreshold) {
        LogHelper::Info("VideoPlayerCtrl MultiPlayer Seek, Pos: {0}", target);
        player.Seek(target);
    }
}

}  // namespace RidizuZO
