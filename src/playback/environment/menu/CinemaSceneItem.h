#pragma once

#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace RidizuZO {

/// Takes the user to one environment. It is greyed in a room, whose environment is everyone's.
class CinemaSceneItem final : public GroupSpriteButtonBehaviour<SceneModelNames> {
public:
    CinemaSceneItem(SceneModelNames scene, Image& sceneImage, Text& sceneText);

private:
    void OnEnable() override;
    SceneModelNames GetCurrentType() override;
    void SetCurrentType() override;

    Routine TakePicture();

    Ref<Image> _sceneImage;
    Ref<Text> _sceneText;
};

}  // namespace RidizuZO
