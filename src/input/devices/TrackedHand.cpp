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

/// Where a tube passes, how thick it is there, and which way it runs.
struct Ring {
    Vector3 center;
    float radius;
    Vector3 direction;
};

/// A smooth tube through these rings, with a round cap at either end.
MeshData Tube(std::vector<Ring> rings) {
    for (size_t i = 0; i < rings.size(); ++i) {
        rings[i].direction =
            Normalized(rings[std::min(i + 1, rings.size() - 1)].center - rings[i > 0 ? i - 1 : 0].center);
    }
    const Ring first = rings.front(), last = rings.back();
    for (const Vector2& cap : {Vector2(0.5f, 0.87f), Vector2(0.87f, 0.5f), Vector2(1, 0)}) {
        rings.insert(rings.begin(),
                     {first.center - first.direction * first.radius * cap.x, first.radius * cap.y, first.direction});
        rings.push_back({last.center + last.direction * last.radius * cap.x, last.radius * cap.y, last.direction});
    }

    // Fingers bend about the wrist's z axis, so that axis keeps the rings from twisting.
    const int spans = static_cast<int>(rings.size()) - 1;
    return shapes::Surface({Segments, spans}, [&](Vertex& vertex) {
        const Ring& ring = rings[RoundToInt(vertex.uv.y * static_cast<float>(spans))];
        const Quaternion around = LookRotation(ring.direction, axis::Forward) * Euler(0, 0, -360 * vertex.uv.x);
        vertex.position = ring.center + around * axis::Up * ring.radius;
    });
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
        std::vector<Ring> rings;
        for (const HandBone joint : joints) {
            const float along = static_cast<float>(rings.size()) / static_cast<float>(joints.size() - 1);
            rings.push_back({FromWrist(joint), joint == Wrist ? WristRadius : Lerp(rootRadius, tipRadius, along)});
        }
        hand.Add(Tube(std::move(rings)));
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
