#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/enums/PlaybackEnums.h"
#include "platform/net/replica/NetworkBehaviour.h"
#include "rooms/room/SyncVideoInfo.h"

namespace RidizuZO {

/// What the members of a room watch together: the video, its position, whether it plays, its speed and the room's
/// list. The room server holds it; the owner changes it through commands (and, in a room where anyone may, any
/// member the video and the list), and every member's player follows it.
///
/// A guest's player is steered towards the room's state once it has loaded the room's video: the state and the speed
/// are set, not toggled, the video is put where the room is, also for a member who joins a paused room, and from then
/// on the position is taken again only when it is 5 s or more away. The owner reports its position once a second.
/// Main thread only.
class RoomBehaviour final : public platform::net::NetworkBehaviour {
public:
    static constexpr float Interval = 1;
    /// A guest this far from the owner seeks; nearer, it plays on.
    static constexpr double SeekThreshold = 5;
    /// A guest whose room video has just loaded is put at the room's position unless it is this near already.
    static constexpr double AlignThreshold = 0.1;
    static constexpr int MaxAlignSeeks = 3;

    RoomBehaviour();

    const SyncVideoInfo& VideoInfo() const { return _videoInfo; }
    double CurrentPos() const { return _currentPos; }
    VideoplayerState CurrentState() const { return static_cast<VideoplayerState>(_currentState.Value()); }
    int CurrentPlaybackSpeedIndex() const { return _currentPlaybackSpeedIndex; }
    platform::net::SyncList<SyncVideoInfo> CurrentPlayVideoList{this};

    // Commands; the server takes each only from a member that may send it, and drops the rest.
    void CmdSetCurrentVideoList(platform::net::NetworkConnection& sender, std::vector<SyncVideoInfo> list);
    void CmdSetCurrentVideoUrl(platform::net::NetworkConnection& sender, SyncVideoInfo video);
    void CmdSetVideoCurrentPos(platform::net::NetworkConnection& sender, double position);
    void CmdSetVideoPlayPause(platform::net::NetworkConnection& sender, std::int32_t state);
    void CmdSetVideoPlaybackSpeed(platform::net::NetworkConnection& sender, std::int32_t speedIndex);

    /// Shows the play panel, and the browser over it.
    static void ShowPanelUI();

private:
    void OnStartClient() override;
    void Update() override;

    void OnVideoInfoChanged(const SyncVideoInfo& before, const SyncVideoInfo& now);
    void OnCurrentPosChanged(double before, double now);
    void OnCurrentVideoStateChanged(std::int32_t before, std::int32_t now);
    void OnPlaySpeedChanged(std::int32_t before, std::int32_t now);

    bool MayChangePlayback(const platform::net::NetworkConnection& sender) const;
    bool MayChangeSource(const platform::net::NetworkConnection& sender) const;
    void FollowRoom();
    void OpenRoomVideo(bool asEntering);

    platform::net::SyncVar<SyncVideoInfo> _videoInfo{this, {}, &RoomBehaviour::OnVideoInfoChanged};
    platform::net::SyncVar<double> _currentPos{this, 0.0, &RoomBehaviour::OnCurrentPosChanged};
    platform::net::SyncVar<std::int32_t> _currentState{this, static_cast<std::int32_t>(VideoplayerState::PLAYING),
                                                       &RoomBehaviour::OnCurrentVideoStateChanged};
    platform::net::SyncVar<std::int32_t> _currentPlaybackSpeedIndex{this, 0, &RoomBehaviour::OnPlaySpeedChanged};
    float _timer = 0;

    // A guest's headset.
    bool _entered = false;
    bool _positionPending = false;    // The room's position is still to be compared with the player's.
    int _alignSeeks = MaxAlignSeeks;  // Seeks made to put the room's video where the room is; the last ends it.
    double _seekLead = 0;             // How far ahead a seek while playing aims, as the last ones landed late.
    double _positionReceivedAt = 0;
    std::optional<VideoplayerState> _toggledFrom;  // A toggle was asked for, and the player has not answered yet.
    double _toggledAt = 0;
};

}  // namespace RidizuZO
