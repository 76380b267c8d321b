/*
 * Sends this member's playback choices to the room object as commands and rebuilds the room's
 * video list as records. InitPlaybackBridge has to run first, since it creates the network manager
 * that the client calls use and subscribes to the player's events. The subscribed handlers check
 * the member's right; the Set methods behind them only send, so a direct call to one of those
 * skips the check. With no network manager or no room object, the calls do nothing.
 */
#include "rooms/MultiPlayerManager.h"

#include <filesystem>

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "input/devices/VrControllerManager.h"
#include "media/records/LocalRecords.h"
#include "media/records/YoutubeRecords.h"
#include "platform/headset/CameraRig.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "platform/ui/text/Localization.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/room/RoomBehaviour.h"
#include "rooms/room/ZorvixNetworkAuthenticator.h"
#include "rooms/room/ZorvixNetworkManager.h"

// The bridge between the player and the room: what a member with the right chooses goes to the room object, and
// what the room holds comes back as records.

namespace RidizuZO {

ZorvixNetworkManager* MultiPlayerManager::NetworkManager() const {
    return _networkManager.Get();
}

bool MultiPlayerManager::IsRoomClientActive() const {
    const ZorvixNetworkManager* network = NetworkManager();
    return network && network->IsClientActive();
}

void MultiPlayerManager::StartRoomClient(const std::string& address, const std::string& token) {
    // Kept even when there is no manager to start the client with.
    _roomClient = {.address = address, .clientToken = token};
    ZorvixNetworkManager* network = NetworkManager();
    if (!network) return;
    // The token must be in place before StartClient, so that the connection begins with it and not
    // with an earlier one.
    if (ZorvixNetworkAuthenticator* authenticator = network->RoomAuthenticator()) authenticator->clientToken = token;
    // An address that is none leaves the client inactive, and the client check resets the state.
    network->StartClient(address);
}

void MultiPlayerManager::StopRoomClient() {
    if (ZorvixNetworkManager* network = NetworkManager()) network->StopClient();
}

void MultiPlayerManager::InitPlaybackBridge() {
    SceneObject& holder = Object().AddChild("ZorvixNetworkManager", [](SceneObject& object) {
        object.Add<ZorvixNetworkAuthenticator>();
        object.Add<ZorvixNetworkManager>();
    });
    _networkManager = holder.Get<ZorvixNetworkManager>();

    OnCurrentMediaFileInfoChanged.Subscribe(this, &MultiPlayerManager::OnVideoInfoChanged);
    ActionManager::OnVideoplayerStateChanged.Subscribe(this, &MultiPlayerManager::OnVideoPlayStateChanged);
    // The player has to exist by now for its speed changes to be heard; the two subscriptions
    // above do not depend on it.
    if (auto* player = VideoPlayerCtrl::Singleton()) {
        player->OnVideoPlaybackSpeedChanged.Subscribe(this, &MultiPlayerManager::SetSyncVideoPlaybackSpeed);
    }
}

RoomBehaviour* MultiPlayerManager::GetRoomBehaviour() {
    // The search by name runs only while the kept reference is empty. Null means that no room
    // object is in the scene, and callers have to test for it.
    if (!_roomBehaviour) {
        SceneObject* room = platform::Scene::Current().Find("Room(Clone)");
        _roomBehaviour = room ? room->Get<RoomBehaviour>() : nullptr;
    }
    return _roomBehaviour.Get();
}

void MultiPlayerManager::OnVideoInfoChanged(const MediaPtr& video) {
    // Clearing the current video raises a null one, which is not passed on, so the room keeps its
    // last address.
    if (video && CanChangeVideoSource()) SetVideoUrlInRoom(video->PathOrUrl, video->FormatedName);
}

void MultiPlayerManager::OnVideoPlayStateChanged(VideoplayerState state) {
    // Only playing and paused are shared with the room; other player states stay local.
    if (state != VideoplayerState::PLAYING && state != VideoplayerState::PAUSED) return;
    if (CanChangeVideoPlay()) SetVideoPlayPause(state);
}

void MultiPlayerManager::SetSyncVideoPlaybackSpeed(int speedIndex) {
    if (CanChangeVideoPlay()) SetVideoPlaybackSpeed(speedIndex);
}

void MultiPlayerManager::SetVideoUrlInRoom(const std::string& url, const std::string& name) {
    if (RoomBehaviour* room = GetRoomBehaviour()) {
        room->SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{.videoUrl = url, .videoName = name});
    }
}

void MultiPlayerManager::SetVideoPlayPause(VideoplayerState state) {
    if (RoomBehaviour* room = GetRoomBehaviour()) {
        // The state travels as a plain number, so both ends must number VideoplayerState in the
        // same way.
        room->SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, static_cast<std::int32_t>(state));
    }
}

void MultiPlayerManager::SetVideoPlaybackSpeed(int speedIndex) {
    if (RoomBehaviour* room = GetRoomBehaviour())
        room->SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, speedIndex);
}

void MultiPlayerManager::SetVideoList(const std::vector<SyncVideoInfo>& list) {
    if (RoomBehaviour* room = GetRoomBehaviour()) room->SendCommand(&RoomBehaviour::CmdSetCurrentVideoList, list);
}

// The opposite direction of SetVideoPlaybackSpeed: it tells local listeners and sends no command.
void MultiPlayerManager::SetCurrentVideoPlaybackSpeed(int speedIndex) {
    OnRoomVideoPlaybackSpeedChanged.Raise(speedIndex);
}

void MultiPlayerManager::SetSyncVideoList(const RecordList& videos) {
    if (!CanChangeVideoSource()) return;
    std::vector<SyncVideoInfo> list;
    list.reserve(videos.size());
    for (const RecordPtr& record : videos) {
        // Only address and name are sent. The other fields of the record do not reach the room,
        // which is why GetCurrentVideoList has to build new records.
        list.push_back({.videoUrl = record->PathOrUrl, .videoName = record->FormatedName});
    }
    SetVideoList(list);
}

RecordList MultiPlayerManager::GetCurrentVideoList() const {
    RecordList records;
    // GetRoomBehaviour is not const because it may fill its kept reference; the cast allows that
    // from a const method.
    auto* room = const_cast<MultiPlayerManager*>(this)->GetRoomBehaviour();
    if (!room) return records;
    records.reserve(room->CurrentPlayVideoList.size());
    for (const SyncVideoInfo& video : room->CurrentPlayVideoList) {
        // The synced entries hold no type, so each becomes a Youtube record. Without a room the
        // method has already returned an empty list.
        auto record = std::make_shared<YoutubeVideoFileInfo>();
        record->PathOrUrl = video.videoUrl;
        record->VideoType = VideoType::Youtube;
        record->SetFileName(video.videoName);
        record->FormatedName = video.videoName;
        records.push_back(std::move(record));
    }
    return records;
}

const RecordList& MultiPlayerManager::RoomVideoList() const {
    // Rebuilt on each call, so the returned reference shows new contents after the next call. Copy
    // the list if it must stay the same.
    _roomVideoList = GetCurrentVideoList();
    return _roomVideoList;
}

RecordPtr MultiPlayerManager::PictureFileInfo() const {
    const std::filesystem::path address = platform::folders::Data() / "default_image.png";
    auto picture = std::make_shared<LocalPictureFileInfo>();
    picture->PathOrUrl = address.string();
    picture->SetFileName("Multiplayer Default Video");
    // The play panel shows the formatted name, which is the user's to read.
    picture->FormatedName = platform::localization::Lookup("Multiplayer Default Video"_term);
    LogHelper::Info("testInfo.PathOrUrl: {}", picture->PathOrUrl);
    return picture;
}

void MultiPlayerManager::SetCameraAndControllerPos(float x, float y, float z) {
    // The rig takes the point as its position and the controllers take it as their offset, so the
    // two move together. Either may be absent and is then skipped.
    if (auto* rig = platform::CameraRig::Current()) rig->Object().SetPosition({x, y, z});
    if (auto* controllers = VrControllerManager::Singleton()) controllers->SetControllerPosOffset({x, y, z});
}

}  // namespace RidizuZO
