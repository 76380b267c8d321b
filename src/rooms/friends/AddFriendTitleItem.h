#pragma once

#include "platform/scene/Tween.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class LayoutElement;
}

namespace RidizuZO {

/// The header of a section of the Add Friends tab, which folds the section down to itself and unfolds it again. It
/// sits in the section's content, whose holder, the header's grandparent, has the layout element that gives the
/// section its height and cuts off what does not fit. Its child "Image" is the fold arrow. Main thread.
class AddFriendTitleItem final : public SpriteButtonBehaviour {
public:
    static constexpr float ArrowSeconds = 0.1f;
    static constexpr float FoldSeconds = 0.3f;

    /// Turns the arrow in `iconSeconds`, and moves the holder's height to the content's or to its minimum in
    /// `layoutSeconds`.
    void ExpandItem(bool expand, float iconSeconds, float layoutSeconds);
    /// An unfolded section takes its content's height at once, as after its tiles came or went.
    void UpdateItemHeight();
    bool IsExpanded() const { return _expand; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    float ContentHeight() const;

    bool _expand = true;
    Ref<SceneObject> _icon;
    Ref<platform::LayoutElement> _layoutElement;
    Tween _iconTween;
    Tween _heightTween;
};

}  // namespace RidizuZO
