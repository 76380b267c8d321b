#pragma once

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Event.h"

namespace RidizuZO {

class RoomInfo;

NAMED_ENUM(PlayerEnterRoomStatus, OutRoom, Entering, InRoom, Exiting);

/// Whether the user is in a room with others, and what the room lets them do. They start outside any. Main thread.
class MultiPlayerManager final : public SceneSingleton<MultiPlayerManager> {
public:
    PlayerEnterRoomStatus EnterRoomStatus() const { return _enterRoomStatus; }
    void SetEnterRoomStatus(PlayerEnterRoomStatus status) {
        if (std::exchange(_enterRoomStatus, status) != status) OnEnterRoomStatusChanged.Raise(status);
    }
    Event<PlayerEnterRoomStatus> OnEnterRoomStatusChanged;

    /// Leaves the room and stops the room client.
    void ExitRoom() { SetEnterRoomStatus(PlayerEnterRoomStatus::OutRoom); }
    /// The user wants to go home from a room, and is to be asked whether to leave it.
    Event<> OnShowExitRoomPanel;

    bool IsInRoom() const { return _enterRoomStatus == PlayerEnterRoomStatus::InRoom; }
    /// Both are false outside a room.
    bool CanChangeVideoPlay() const { return IsInRoom() && IsOwner; }
    bool CanChangeVideoSource() const { return IsInRoom() && (IsOwner || AnyoneMayChangeVideo); }
    bool IsOwner = false;
    bool AnyoneMayChangeVideo = false;

    /// For a guest, with the index of the speed: on entering, and whenever the owner changes it.
    Event<int> OnRoomVideoPlaybackSpeedChanged;

    /// What the room plays.
    const RecordList& RoomVideoList() const { return _roomVideoList; }
    void SetSyncVideoList(const RecordList& videos) {
        if (CanChangeVideoSource()) _roomVideoList = videos;
    }

    /// The player has begun a YouTube record.
    Event<MediaPtr> OnCurrentMediaFileInfoChanged;

    /// These pass the user's wish on to the room client.
    void TryJoinRoom(const RoomInfo& room) const { OnJoinRoomRequested.Raise(room); }
    void TryChangeRoom(const RoomInfo& room) const { OnChangeRoomRequested.Raise(room); }
    Event<const RoomInfo&> OnJoinRoomRequested;
    Event<const RoomInfo&> OnChangeRoomRequested;

private:
    PlayerEnterRoomStatus _enterRoomStatus = PlayerEnterRoomStatus::OutRoom;
    RecordList _roomVideoList;
};

}  // namespace RidizuZO
