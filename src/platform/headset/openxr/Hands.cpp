/*
 * Asks the runtime for the joints of a hand and passes them to that side's reader, which turns
 * them into bones and gestures. Without hand tracking, or if a tracker is refused, the list of
 * trackers stays empty and reading gives a default hand.
 */
#include "platform/headset/openxr/Hands.h"

namespace platform::openxr {

Hands::Hands(const Runtime& runtime, const Session& session) : _session(session) {
    if (!runtime.TracksHands()) return;
    try {
        _locateJoints = runtime.Load<PFN_xrLocateHandJointsEXT>("xrLocateHandJointsEXT");
        // The order gives each tracker its index, by which `Read` picks it.
        for (const XrHandEXT hand : {XR_HAND_LEFT_EXT, XR_HAND_RIGHT_EXT}) {
            _trackers.push_back(Create(
                runtime.Load<PFN_xrCreateHandTrackerEXT>("xrCreateHandTrackerEXT"),
                runtime.Load<PFN_xrDestroyHandTrackerEXT>("xrDestroyHandTrackerEXT"), session.Get(),
                {XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT, nullptr, hand, XR_HAND_JOINT_SET_DEFAULT_EXT}, "track hands"));
        }
    } catch (const Error& refusal) {
        console::Warning(refusal.what());
        // Both or none: `Read` tests only for an empty list before it indexes by side.
        _trackers.clear();
    }
}

HandState Hands::Read(Side side, const Pose& head) {
    if (_trackers.empty()) return {};
    std::array<XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT> joints{};
    XrHandJointLocationsEXT located{
        .type = XR_TYPE_HAND_JOINT_LOCATIONS_EXT, .jointCount = joints.size(), .jointLocations = joints.data()};
    const XrHandJointsLocateInfoEXT info{.type = XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT,
                                         .baseSpace = _session.TrackingSpace(),
                                         .time = _session.Frame().predictedDisplayTime};
    Check(_locateJoints(_trackers[size_t(side)].get(), &info, &located), "locate a hand");
    // Cleared flags still go through the reader, so that it also forgets a pinch that was under
    // way.
    if (!located.isActive) joints = {};
    return _readers[side].Read(joints, head);
}

}  // namespace platform::openxr
