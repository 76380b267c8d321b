#pragma once

#include "controls/bases/PlayMenuButton.h"

namespace RidizuZO {

/// Opens the projection menu. Until its first click ever, a hint below it says what it is for.
class TextureMenuButton final : public PlayMenuButton {
public:
    TextureMenuButton() : PlayMenuButton(SettingPanelType::VideoTextureSetting) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void OnButtonEntered() override;

    Ref<SceneObject> _menuTutorialsGo;
};

/// Keeps the three parts of a layout consistent: each projection family brings back the angle and the packing that it
/// last had in this run. It also shows the family's own angles.
class TextureMenuManager final : public Component {
public:
    TextureMenuManager(SceneObject& normalAngleBox, SceneObject& fisheyeAngleBox)
        : _normalAngleBox(normalAngleBox), _fisheyeAngleBox(fisheyeAngleBox) {}

private:
    void Awake() override;
    void OnEnable() override { SetBoxUnOrActive(); }

    void OnTextureCategoryChanged(TextureCategory category);
    void OnTextureAngleTypeChanged(TextureAngleType angle);
    TextureDirection& DirectionHistory();
    void SetBoxUnOrActive();

    Ref<SceneObject> _normalAngleBox;
    Ref<SceneObject> _fisheyeAngleBox;
    TextureAngleType _normalSelectHistory = TextureAngleType::NoVR;
    TextureAngleType _fishSelectHistory = TextureAngleType::Angle180;
    TextureDirection _selectHistory = TextureDirection::Same;
    TextureDirection _cubemapSelectHistory = TextureDirection::Same;
};

}  // namespace RidizuZO
