#pragma once

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/player/PlayerTypes.h"

namespace RidizuZO {

/// The tracks of the open file as the native player last reported them, and what each is called.
class TrackLists {
public:
    // Any thread.
    void Replace(std::span<const platform::Track> tracks);
    /// A list that arrives one track at a time: `BeginIncoming`, `AddIncoming` for each, then `TakeIncoming`.
    void BeginIncoming();
    void AddIncoming(platform::Track track);
    std::vector<platform::Track> TakeIncoming();
    void Clear();
    /// Whether `Replace` was called since the last time that this was.
    bool TakeChange();
    /// `type` is "audio", "video" or "sub".
    std::vector<platform::Track> OfType(std::string_view type) const;

    // Main thread.
    /// Has the track that will be added from this address shown by another name. The first name stays.
    void NameAddedTrack(const std::string& address, const std::string& label) { _addedLabels.emplace(address, label); }
    std::string LabelOf(const platform::Track& track) const;

private:
    mutable std::mutex _lock;  // Guards the next three.
    std::vector<platform::Track> _tracks;
    bool _trackChanged = false;
    std::vector<platform::Track> _incoming;

    std::map<std::string, std::string> _addedLabels;
};

}  // namespace RidizuZO
