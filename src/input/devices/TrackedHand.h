#pragma once

#include <memory>

#include "foundation/Prelude.h"
#include "platform/headset/InputState.h"
#include "platform/render/Renderer.h"

namespace RidizuZO {

/// One of the user's hands, drawn as a translucent shape around its bones. Its object stands for the wrist.
class TrackedHand final : public Renderer {
public:
    /// `pointerPose` is a child of tracking space, which is kept where the hand aims from.
    TrackedHand(Side side, SceneObject& pointerPose);

    const HandState& State() const;
    SceneObject& PointerPose() const { return *_pointerPose; }

    /// Takes this frame's pointer pose.
    void Follow();

    /// In the world; the wrist's place while the hand has no bones.
    Vector3 BonePosition(HandBone bone) const;

    void SetLocked(bool isLocked);

    /// The tips of the index fingers that are shown, which press the buttons on the palms.
    static std::vector<Vector3> FingerTips();

    void Prepare() override;
    DrawOrder Order() const override;
    void Draw(DrawContext& context) override;

private:
    Vector3 FromWrist(HandBone bone) const;

    Side _side;
    Ref<SceneObject> _pointerPose;
    Mesh _mesh;
    Material _depthOnly;
    Material _material;
};

}  // namespace RidizuZO
