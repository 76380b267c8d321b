#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/enums/PlaybackEnums.h"
#include "platform/net/replica/NetworkBehaviour.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/room/SyncVideoInfo.h"

namespace RidizuZO {

/// What the members of a room watch together: the video, its position, whether it plays, its speed and the room's
/// list. The room server holds it; the owner changes it through commands (and, in a room where anyone may, any
/// member the video and the list), and every member's player follows it.
///
/// A guest's player is steered towards the room's state once it has loaded the room's video: the state and the speed
/// are set, not toggled, and the video is put where the room is now, the link's delay allowed for: on joining, on each
/// new video, after the room pauses, plays on or jumps, and after a player that ran out is opened again. A video that
/// opens while the room's position is known (on joining, on opening again) starts there: it opens paused a little
/// ahead of the room, and plays on as the room comes by, so that the guest never plays from the start and then jumps.
/// From then on the position is taken again only when it has drifted 5 s or more away. The owner reports its position
/// once a second, and at once when its player pauses, plays on or jumps; only a position of the room's video is
/// reported. Main thread only.
///
/// A report tells where the owner was when it sent it. One that the link held back, as it sends again what it lost and
/// what was queued behind that, tells of a moment further back than its arrival: where the room is now is taken from
/// the report of the last few seconds that puts it furthest on. One that puts it further back only by as much as a
/// report can be late is one of those; further back than that, the owner went back. Soon after a change of the room's,
/// a report that puts the room further on than the guest was put by puts the guest there again.
class RoomBehaviour final : public platform::net::NetworkBehaviour {
public:
    static constexpr float Interval = 1;
    /// For this long after its player pauses, plays on, jumps or begins a video, the owner reports more often.
    static constexpr float QuickInterval = 0.25f;
    static constexpr double QuickWhile = 3;
    /// A guest this far from the owner seeks; nearer, it plays on.
    static constexpr double SeekThreshold = 5;
    /// A guest that is being put where the room is stops once it is this near.
    static constexpr double AlignThreshold = 0.12;
    static constexpr int MaxAlignSeeks = 4;
    /// While a seek is under way the player gives its aim as its position, which tells nothing of where it will play:
    /// where it stands is judged only once it plays on from there. A seek that has not landed after this long is
    /// waited for no more: the settling starts over from wherever the player then is, seeking again if that is not
    /// where the room is.
    static constexpr double SeekPatience = 10;
    /// The most by which a seek while playing aims ahead, and the most that the link's delay is taken to be.
    static constexpr double MaxSeekLead = 1.5;
    static constexpr double MaxLinkDelay = 0.5;
    /// How far ahead of the room a guest's video opens, to be there before the room is; and how long a player that
    /// opened there is waited for to come to rest.
    static constexpr double CueLead = 1.5;
    static constexpr double CuePatience = 10;
    /// How long a report speaks for the room's position, and how much later than the others a report may come and
    /// still be taken for a late one: beyond that, the owner went back.
    static constexpr double ReportLifetime = 5;
    static constexpr double LateReport = 1.5;
    /// A server silent this long is not answering, and the member is told so until it answers again: the room's voices
    /// and changes wait for it meanwhile.
    static constexpr double SilentServer = 2;
    /// A server that answers again after such a silence first passes on what it had taken in before it stood still,
    /// which may be reports of long ago, and the rest follows within a round trip or two: for this long a guest plays
    /// on as it did, and then goes by what it holds.
    static constexpr double AnsweredGrace = 1;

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

    /// Shows the play panel, and the browser over it to a member who may pick the room's films.
    static void ShowPanelUI();

private:
    void OnStartClient() override;
    void OnStopClient() override;
    void Update() override;

    void OnVideoInfoChanged(const SyncVideoInfo& before, const SyncVideoInfo& now);
    void OnCurrentPosChanged(double before, double now);
    void OnCurrentVideoStateChanged(std::int32_t before, std::int32_t now);
    void OnPlaySpeedChanged(std::int32_t before, std::int32_t now);

    bool MayChangePlayback(const platform::net::NetworkConnection& sender) const;
    bool MayChangeSource(const platform::net::NetworkConnection& sender) const;
    void ReportPosition();
    /// Tells the member while the room's server says nothing.
    void ShowIfServerSilent();
    void FollowRoom();
    void OpenRoomVideo(bool asEntering);
    /// The guest is to be put where the room is, from the next position on.
    void Settle();
    /// Where the owner's player is now, as far as the reports and the link tell.
    double RoomPositionNow() const;
    /// The room's speed, and the least time that a report takes from the owner's player to this one.
    double RoomSpeed() const;
    double LinkDelay() const;
    /// Takes in a position that the room reported, as it arrives.
    void TakeReport(double position);
    /// The reports so far tell of what the room did before a pause, a playing on or a new video.
    void ForgetReports();
    /// Of the reports of the room's present run, the position less the arrival of the one that came soonest.
    double SoonestOrigin() const;
    /// A guest's start of the room's video, as it opens: where the room is by the time the player is there.
    std::optional<VideoPlayerCtrl::StartPoint> StartOf(const MediaFileInfo& media);
    /// A player that opened paused at its cue plays on once the room is there. False while that is still to come.
    bool PlayFromCue(VideoPlayerCtrl& player, VideoplayerState state);

    platform::net::SyncVar<SyncVideoInfo> _videoInfo{this, {}, &RoomBehaviour::OnVideoInfoChanged};
    platform::net::SyncVar<double> _currentPos{this, 0.0, &RoomBehaviour::OnCurrentPosChanged};
    platform::net::SyncVar<std::int32_t> _currentState{this, static_cast<std::int32_t>(VideoplayerState::PLAYING),
                                                       &RoomBehaviour::OnCurrentVideoStateChanged};
    platform::net::SyncVar<std::int32_t> _currentPlaybackSpeedIndex{this, 0, &RoomBehaviour::OnPlaySpeedChanged};
    float _timer = 0;

    // The owner's headset: what it last reported, to tell a jump or a pause from playing on.
    double _reportedPos = -1;
    double _reportedAt = 0;
    VideoplayerState _reportedState = VideoplayerState::CLOSED;
    double _changedAt = -100;

    // A guest's headset.
    struct SeekMade {
        double aim;  // Where it went, and when.
        double at;
        double from;  // Where the player was then.
    };
    bool _entered = false;
    bool _positionKnown = false;    // The room's position is one of its present video.
    bool _positionPending = false;  // The room's position is still to be compared with the player's.
    bool _settling = false;         // The player is being put where the room is.
    int _alignSeeks = 0;            // Seeks made while settling; the last ends it.
    double _seekLead = 0;           // How far ahead a seek while playing aims, as the last ones landed late.
    bool _leadMeasured = false;
    std::optional<SeekMade> _lastSeek;  // A seek while playing whose landing is still to be measured.
    double _positionReceivedAt = 0;
    struct Report {
        double origin;  // The report's position less its arrival on the clock, at the room's speed: the larger, the
        double at;      // sooner it came. And when it came.
    };
    std::vector<Report> _reports;     // Of the room's present run while it plays, the last few seconds of them.
    std::int64_t _reportFrame = -1;   // The frame in which the last report came.
    double _runBegan = -100;          // When the room last paused, played on, jumped or changed its video.
    double _putOrigin = 0;            // The origin that the player was last measured against.
    double _reopenedAt = -100;        // When a player that ran out was last opened again.
    bool _playedSinceOpened = false;  // The player has played or rested at the room's video since it was last opened.
    bool _serverSilent = false;       // The server has said nothing for longer than `SilentServer`.
    double _answeredAt = -100;        // When it last answered again after that.
    std::string _videoBefore;  // The room's video before the present one, which a guest's player no longer plays.
    std::optional<VideoplayerState> _toggledFrom;  // A toggle was asked for, and the player has not answered yet.
    double _toggledAt = 0;
    struct Cue {
        double position;  // Where the player was opened paused, ahead of the room, and when.
        double at;
    };
    std::optional<Cue> _cue;
};

}  // namespace RidizuZO
