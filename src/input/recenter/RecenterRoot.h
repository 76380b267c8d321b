#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// Offers to bring the picture back when the user has looked away from one that can move.
class RecenterRoot final : public Component {
public:
    explicit RecenterRoot(SceneObject& text) : _text(text) {}

private:
    void Awake() override;
    void Update() override;

    static bool NeedShow();
    void Reconsider();
    void ShowORHideText(bool show);
    void ResetScreenPosAndPlayUI();

    Ref<SceneObject> _text;
    float _showTimer = 0;
};

/// The template of the prompt, with a canvas of its own, for a child of "SceneRoot". It hides itself.
void BuildRecenterRoot(SceneObject& root);

}  // namespace RidizuZO
