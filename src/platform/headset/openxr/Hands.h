#pragma once

#include "platform/headset/openxr/HandReader.h"
#include "platform/headset/openxr/Session.h"

namespace platform::openxr {

/// The runtime's two hand trackers. Where it has none, no hand is ever connected.
class Hands {
public:
    Hands(const Runtime& runtime, const Session& session);

    /// Once in each frame.
    HandState Read(Side side, const Pose& head);

private:
    const Session& _session;
    PFN_xrLocateHandJointsEXT _locateJoints = nullptr;
    std::vector<Handle<XrHandTrackerEXT>> _trackers;  // By side, or empty.
    Sided<HandReader> _readers{HandReader(Side::Left), HandReader(Side::Right)};
};

}  // namespace platform::openxr
