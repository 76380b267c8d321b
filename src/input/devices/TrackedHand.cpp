#include "input/devices/TrackedHand.h"

#include "platform/headset/Headset.h"
#include "platform/render/MeshBuilder.h"

namespace RidizuZO {
namespace {

using enum HandBone;

/// A finger with its part of the palm, which tapers from the first radius to the second.
struct Digit {
    std::array<HandBone, 5> joints;
    float rootRadius, tipRadius;
};

constexpr Digit Digits[] = {
    {{Wrist, Thumb1, Thumb2, Thumb3, ThumbTip}, 0.018f, 0.009f},
    {{Wrist, Index1, Index2, Index3, IndexTip}, 0.013f, 0.0075f},
    {{Wrist, Middle1, Middle2, Middle3, MiddleTip}, 0.013f, 0.0075f},
    {{Wrist, Ring1, Ring2, Ring3, RingTip}, 0.013f, 0.007f},
    {{Little0, Little1, Little2, Little3, LittleTip}, 0.012f, 0.0065f},
};
constexpr float WristRadius = 0.021f;
constexpr int Segments = 10;

/// A cone with rounded ends.
void AddBone(MeshBuilder& hand, Vector3 from, float fromRadius, Vector3 to, float toRadius) {
    const float length = glm::distance(from, to);
    const Vector2 outline[] = {{0, -fromRadius},   {fromRadius * 0.7f, -fromRadius * 0.7f},     {fromRadius, 0},
                               {toRadius, length}, {toRadius * 0.7f, length + toRadius * 0.7f}, {0, length + toRadius}};
    const Quaternion upright = LookRotation(to - from) * Euler(90, 0, 0);
    hand.Add(shapes::Lathe(outline, Segments), {.position = from, .angles = EulerAngles(upright)});
}

}  // namespace

TrackedHand::TrackedHand(Side side, SceneObject& pointerPose)
    : _side(side),
      _pointerPose(pointerPose),
      _depthOnly("Hand", {.blend = BlendMode::Alpha}),
      _material("Hand", {.blend = BlendMode::Alpha, .depthWrite = false}) {
    SetLocked(false);
}

const HandState& TrackedHand::State() const {
    return Headset::Current().Hand(_side);
}

void TrackedHand::Follow() {
    if (State().pointerValid) _pointerPose->SetLocalPose(State().pointer);
}

Vector3 TrackedHand::FromWrist(HandBone bone) const {
    const HandState& state = State();
    return state.bones.empty() ? Vector3() : state.pose.Inverse() * state.bones[size_t(bone)].position;
}

Vector3 TrackedHand::BonePosition(HandBone bone) const {
    return Object().TransformPoint(FromWrist(bone));
}

void TrackedHand::SetLocked(bool isLocked) {
    _material.SetFloat("_OutlineOpacity", isLocked ? 0.05f : 0.2f);
    _material.SetFloat("_HandOpacity", isLocked ? 0.15f : 0.6f);
}

std::vector<Vector3> TrackedHand::FingerTips() {
    std::vector<Vector3> tips;
    for (const Renderer* renderer : All()) {
        if (const auto* hand = dynamic_cast<const TrackedHand*>(renderer)) tips.push_back(hand->BonePosition(IndexTip));
    }
    return tips;
}

void TrackedHand::Prepare() {
    MeshBuilder hand;
    for (const auto& [joints, rootRadius, tipRadius] : Digits) {
        const auto radius = [&](size_t joint) {
            return joints[joint] == Wrist ? WristRadius : Lerp(rootRadius, tipRadius, float(joint) / 4);
        };
        for (size_t joint = 1; joint < joints.size(); ++joint) {
            AddBone(hand, FromWrist(joints[joint - 1]), radius(joint - 1), FromWrist(joints[joint]), radius(joint));
        }
    }
    _mesh.SetData(std::move(hand.Data()));
}

DrawOrder TrackedHand::Order() const {
    return {.queue = queue::Transparent, .center = Object().Position()};
}

void TrackedHand::Draw(DrawContext& context) {
    // The first pass finds the outermost surface, so that the bones do not show through each other in the second.
    context.Draw(_mesh.OnGpu(), _depthOnly, Object().WorldFromLocal());
    context.Draw(_mesh.OnGpu(), _material, Object().WorldFromLocal());
}

}  // namespace RidizuZO
