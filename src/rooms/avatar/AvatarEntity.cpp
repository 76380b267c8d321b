#include "rooms/avatar/AvatarEntity.h"

#include "platform/core/Clock.h"
#include "platform/headset/Headset.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "rooms/avatar/AvatarModel.h"

namespace RidizuZO {
namespace {

/// Where a hand rests beside a body whose controller is a mouse: right or left, below and in front of the head.
constexpr Vector3 CursorHandOffset{0.18f, -0.32f, 0.32f};

Pose Blend(const Pose& from, const Pose& to, float t) {
    return {Lerp(from.position, to.position, t), Lerp(from.rotation, to.rotation, t)};
}

/// A hand that was not seen before appears where it is now.
BodyPose Blend(const BodyPose& from, const BodyPose& to, float t) {
    BodyPose between = to;
    between.head = Blend(from.head, to.head, t);
    for (const Side side : BothSides) {
        if (from.hands[side] && to.hands[side]) between.hands[side] = Blend(*from.hands[side], *to.hands[side], t);
    }
    return between;
}

}  // namespace

bool AvatarEntity::AvatarQuery::IsDone() const {
    return Clock::FrameCount() >= _answerFrame;
}

AvatarEntity::AvatarQuery AvatarEntity::UserHasAvatar(std::uint64_t platformUserId) {
    AvatarQuery query;
    query._answerFrame = Clock::FrameCount() + 1;
    // Every user of this platform has the avatar that is made in code; only a user who is no one has none.
    query._hasAvatar = platformUserId != 0;
    return query;
}

void AvatarEntity::SetActiveView(View view) {
    _view = view;
    if (_isSkeletonLoaded) ShowBody();
}

void AvatarEntity::CreateEntity() {
    if (IsCreated()) return;
    const auto make = [this](const char* name) -> Ref<SceneObject> {
        SceneObject& joint = Object().AddChild(name);
        joint.SetActive(false);
        return joint;
    };
    _head = make("Joint Head");
    _leftHand = make("Joint LeftHand");
    _rightHand = make("Joint RightHand");
    _body = make("Body");
}

void AvatarEntity::LoadUser() {
    if (!IsCreated()) CreateEntity();
    _loadFrame = Clock::FrameCount() + 1;
}

void AvatarEntity::Update() {
    if (_loadFrame >= 0 && Clock::FrameCount() >= _loadFrame) {
        _loadFrame = -1;
        const Color colour = avatar::ColorOf(userId);
        const auto material = Material::Lit();
        _head->Add<MeshRenderer>(avatar::MakeHead(colour), material);
        _leftHand->Add<MeshRenderer>(avatar::MakeHand(Side::Left, colour), material);
        _rightHand->Add<MeshRenderer>(avatar::MakeHand(Side::Right, colour), material);
        _body->Add<MeshRenderer>(avatar::MakeBody(colour), material);
        _isSkeletonLoaded = true;
        ShowBody();
        OnSkeletonLoaded();
    }
    if (_to && _blend < 1) {
        _blend = _playbackDelay > 0 ? std::min(1.0f, _blend + Clock::DeltaTime() / _playbackDelay) : 1;
        MoveBody(_blend);
    }
}

void AvatarEntity::ShowBody() {
    const bool drawn = _view == View::ThirdPerson && _to.has_value();
    _head->SetActive(drawn);
    _body->SetActive(drawn);
    for (const Side side : BothSides) Hand(side)->SetActive(drawn && _to->hands[side].has_value());
}

void AvatarEntity::MoveBody(float blend) {
    const BodyPose now = Blend(_from.value_or(*_to), *_to, blend);
    _head->SetLocalPose(now.head);
    // The body sits upright below the head, however the head tilts.
    _body->SetLocalPose({now.head.position, Euler(0, EulerAngles(now.head.rotation).y, 0)});
    for (const Side side : BothSides) {
        if (now.hands[side]) Hand(side)->SetLocalPose(*now.hands[side]);
    }
}

std::vector<std::uint8_t> AvatarEntity::RecordStreamData(StreamLod /*lod*/) const {
    // Every level of detail carries the same three poses; there is no finer body to send.
    return bodystream::Write(BodyFromInput(Headset::Current().Input()));
}

bool AvatarEntity::ApplyStreamData(std::span<const std::uint8_t> packet) {
    const auto pose = bodystream::Read(packet);
    if (!pose) return false;
    // The new movement starts where the last one had got to.
    if (_to) _from = Blend(_from.value_or(*_to), *_to, _blend);
    _to = pose;
    _blend = _from ? 0 : 1;
    if (_isSkeletonLoaded) {
        ShowBody();
        MoveBody(_blend);
    }
    return true;
}

BodyPose BodyFromInput(const InputState& input) {
    BodyPose body{.head = input.head};
    for (const Side side : BothSides) {
        const ControllerState& controller = input.controllers[side];
        const HandState& hand = input.hands[side];
        if (hand.connected && hand.tracked) {
            body.hands[side] = hand.pose;
        } else if (controller.connected && controller.isCursor) {
            Vector3 offset = CursorHandOffset;
            if (side == Side::Left) offset.x = -offset.x;
            const Quaternion level = Euler(0, EulerAngles(input.head.rotation).y, 0);
            body.hands[side] = Pose{input.head.position + level * offset, controller.pose.rotation};
        } else if (controller.connected && controller.positionTracked) {
            body.hands[side] = controller.pose;
        }
    }
    return body;
}

}  // namespace RidizuZO
