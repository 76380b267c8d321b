#pragma once

// The renderer's view of the player, which the app hands to the DLNA library. The renderer answers the query actions
// of control points (GetTransportInfo, GetPositionInfo, GetVolume, GetMute, GetMediaInfo) from the last status given,
// and events a change of state, volume or mute to the subscribers of LastChange.

#include <cstdint>

extern "C" {

/// The AVTransport states, in the words that go on the wire.
enum DorvaneTransportState : std::int32_t {
    DorvaneNoMediaPresent = 0,
    DorvaneStopped = 1,
    DorvanePlaying = 2,
    DorvanePausedPlayback = 3,
    DorvaneTransitioning = 4,
};

/// The AVTransport's TransportStatus: whether the track that the control point set could be played. A control point
/// hears of a failure only through it, since the actions that set and start the track were answered before.
enum DorvaneTransportStatus : std::int32_t {
    DorvaneStatusOk = 0,
    DorvaneErrorOccurred = 1,
};

struct DorvaneRendererStatus {
    std::int32_t transportState;   // A DorvaneTransportState.
    std::int32_t volume;           // 0 to 100.
    std::int32_t muted;            // 0 or 1.
    double position;               // Seconds into the track.
    double duration;               // Seconds; 0 while unknown.
    std::int32_t transportStatus;  // A DorvaneTransportStatus.
};

/// Any thread, as often as the caller likes: a status equal to the last one costs a comparison. Null is ignored.
void set_renderer_status(const DorvaneRendererStatus* status);
}
