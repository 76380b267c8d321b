#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/native/player/PlayerTypes.h"

namespace platform {

/// Whether that many channels can be a sound field of the first order or above, with or without a head-locked pair.
bool CanBeAmbisonic(int channels);

/// Whether such a field is followed by the pair.
bool HasHeadLockedPair(int channels);

/// The audio tracks that the file marks as ambisonic; mpv cannot tell them from loudspeaker layouts.
/// Blocks, but opens the file only if a track has a fitting number of channels.
std::vector<Track> FindAmbisonicTracks(const std::string& url, std::span<const Track> tracks,
                                       const std::function<bool()>& isCancelled);

/// The value of mpv's option "af" that gives such a track's channels in their own order.
std::string AmbisonicFilters(const Track& track);

}  // namespace platform
