#pragma once

#include "controls/bases/IResetInterface.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

// The radio buttons of the projection menu. The screen holds their values, and they follow it. What the user chooses
// is stored with the medium, which then opens that way.

namespace RidizuZO {

class TextureCategoryScript final : public GroupSpriteButtonBehaviour<TextureCategory> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void Awake() override;
    TextureCategory GetCurrentType() override;
    void SetCurrentType() override;
};

/// A cubemap has no angle but 360 degrees.
class TextureAngleTypeScript final : public GroupSpriteButtonBehaviour<TextureAngleType> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void Awake() override;
    void SetButtonStatus() override;
    TextureAngleType GetCurrentType() override;
    void SetCurrentType() override;
};

/// A cubemap is never packed top and bottom.
class TextureDirectionScript final : public GroupSpriteButtonBehaviour<TextureDirection> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void Awake() override;
    void SetButtonStatus() override;
    TextureDirection GetCurrentType() override;
    void SetCurrentType() override;
};

/// Forces the shape of the flat screen, and is disabled for any other.
class SetVideoRatio final : public GroupSpriteButtonBehaviour<VideoRatio>, public IResetInterface {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

    void Reset() override;

private:
    void Awake() override;
    void SetButtonStatus() override;
    VideoRatio GetCurrentType() override;
    void SetCurrentType() override;
};

/// Makes the medium a plain, flat one.
class ResetTextureType final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
