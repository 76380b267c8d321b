#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "rooms/avatar/BodyStream.h"

namespace RidizuZO {

/// A member's avatar, as the headset platform's avatar system gives one: a local entity records the user's body
/// from the headset, a remote one plays the stream that it is given.
///
/// Its body is a head and two hands (AvatarModel.h) under the children "Joint Head", "Joint LeftHand" and
/// "Joint RightHand" of its object, in the object's space. Loading a user's avatar takes a frame, as the platform's
/// does, and ends with `OnSkeletonLoaded`. A remote avatar moves smoothly to each pose that it applies, over the
/// playback delay. Main thread.
class AvatarEntity : public Component {
public:
    enum class StreamLod { Low, Medium, High };
    enum class View { FirstPerson, ThirdPerson };

    /// The sets of features of the platform's presets.
    static constexpr int LocalFeatures = 1398;
    static constexpr int RemoteFeatures = 38;

    /// Whose avatar this is. Set before `LoadUser`.
    std::uint64_t userId = 0;

    void SetIsLocal(bool isLocal) { _isLocal = isLocal; }
    bool IsLocal() const { return _isLocal; }
    void SetFeatures(int features) { _features = features; }
    /// A first-person avatar is not drawn: the user sees their own controllers instead.
    void SetActiveView(View view);

    /// Builds the joints, hidden until a user's avatar is loaded.
    void CreateEntity();
    bool IsCreated() const { return _head != nullptr; }

    /// Whether the platform user has an avatar: the answer comes in a later frame.
    class AvatarQuery {
    public:
        bool IsDone() const;
        bool HasAvatar() const { return _hasAvatar; }

    private:
        friend class AvatarEntity;
        std::int64_t _answerFrame = 0;
        bool _hasAvatar = false;
    };
    static AvatarQuery UserHasAvatar(std::uint64_t platformUserId);

    /// Loads the avatar of `userId`; `OnSkeletonLoaded` follows in a later frame.
    void LoadUser();
    bool IsSkeletonLoaded() const { return _isSkeletonLoaded; }

    /// The user's body now, from the headset: for a local avatar.
    std::vector<std::uint8_t> RecordStreamData(StreamLod lod) const;
    /// False for a packet that is not sound; the avatar then keeps its pose.
    bool ApplyStreamData(std::span<const std::uint8_t> packet);
    void SetPlaybackDelay(float seconds) { _playbackDelay = seconds; }

    SceneObject* Head() const { return _head.Get(); }
    /// The seated body below the head, which turns with the head about the vertical only.
    SceneObject* Body() const { return _body.Get(); }
    SceneObject* Hand(Side side) const { return (side == Side::Left ? _leftHand : _rightHand).Get(); }

protected:
    /// The skeleton is loaded. Derived entities call this base first.
    virtual void OnSkeletonLoaded() {}
    void Update() override;

private:
    void ShowBody();
    void MoveBody(float blend);

    bool _isLocal = false;
    int _features = RemoteFeatures;
    View _view = View::ThirdPerson;
    Ref<SceneObject> _head, _leftHand, _rightHand, _body;
    std::int64_t _loadFrame = -1;  // The frame in which the loading ends; -1 while none is under way.
    bool _isSkeletonLoaded = false;

    std::optional<BodyPose> _from, _to;
    float _playbackDelay = 0.04f;
    float _blend = 1;
};

/// The pose of a body from the headset's input, in tracking space. A hand on a controller that stands for a mouse
/// cursor rests below the head and points along the cursor's ray; an unseen hand is absent.
BodyPose BodyFromInput(const InputState& input);

}  // namespace RidizuZO
