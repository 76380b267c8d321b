#pragma once

#include <memory>

#include "foundation/SceneSingleton.h"
#include "platform/native/player/PlayerTypes.h"

namespace platform {
class Material;
}

namespace RidizuZO {

/// Shows the native player's subtitle texture: at its place on the flat screen, or in front of the viewer while the
/// picture surrounds them. Main thread only.
class SubtitleUpdateScript final : public SceneSingleton<SubtitleUpdateScript> {
public:
    struct Slots {
        Ref<SceneObject> subtitleLeft;  ///< Both eyes see this one, unless each has its own.
        Ref<SceneObject> subtitleRight;
        Ref<SceneObject> subtitleVRObj;  ///< The parent that turns with the head.
        std::shared_ptr<Material> material;
    };

    explicit SubtitleUpdateScript(Slots slots) : _slots(std::move(slots)) {}

    /// Normal at every start.
    SubtitleSizeItem TextSizeType() const { return _textSizeType; }
    void SetTextSizeType(SubtitleSizeItem size);

    /// Fits the subtitle to the flat screen, after that has changed its size.
    void CalculateSubtitleScale(bool isCurve);

private:
    void SingletonAwake() override;
    void OnEnable() override;
    void LateUpdate() override;

    void OnAngleTypeChanged(TextureAngleType angleType);
    bool UpdateEexternalImgSub();
    void CalculateSubtitlePos(bool isCurve);
    void FollowHead();
    void ShowPlanes(bool show);

    Slots _slots;
    SubtitleSizeItem _textSizeType = SubtitleSizeItem::Normal;
    SubtitleLayout _layout;
    float _offsetScale = 1;  // How much larger than the screen's own scale the picture on show is drawn.
};

/// Adds the subtitle display to "TextureMesh", whose screen it finds through `VideoTextureManager`.
void BuildSubtitles(SceneObject& textureMesh);

}  // namespace RidizuZO
