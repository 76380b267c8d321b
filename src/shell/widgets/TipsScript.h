#pragma once

#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/scene/Tween.h"

namespace platform {
class CanvasGroup;
class LayoutGroup;
class Text;
}  // namespace platform

namespace RidizuZO {

/// The hover label: the full name of a tile whose own is cut, or the time under the pointer on the seek bar. The
/// middle of its lower edge is at the position given. Main thread.
class TipsScript final : public SceneSingleton<TipsScript> {
public:
    /// After a moment, above the reticle and turned as `enterTrans` is.
    void ShowNameTips(const std::string& text, SceneObject& enterTrans);

    /// In the world.
    void ShowTimeTips(const std::string& text, Vector3 position, Quaternion rotation);
    void UpdateTimeTips(const std::string& text, Vector3 position);

    void HideTips();

    /// Kept by the file tiles: whether the pointer is on one.
    bool isInFileItemRange = false;

private:
    void SingletonAwake() override;

    void Open(const std::string& text, float padding);
    Tween Fade(bool isShow);

    Ref<Text> _text;
    Ref<CanvasGroup> _canvasGroup;
    Ref<LayoutGroup> _layoutGroup;
    Tween _tweener;
};

void BuildHoverLabel(SceneObject& label);

}  // namespace RidizuZO
