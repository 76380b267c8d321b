#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace platform {

/// Fades or switches off everything on and below its object. Groups nest; a disabled one counts for nothing.
class CanvasGroup final : public Component {
public:
    explicit CanvasGroup(float alpha = 1) : _alpha(alpha) {}

    /// What is faded out is not drawn, but the pointer still hits it.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

    /// When off, the pointer passes through.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { Change(_blocksRaycasts, blocks); }

    /// When off, sliders and scrollbars do not react.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }

    bool IgnoresParentGroups() const { return _ignoresParentGroups; }
    void SetIgnoresParentGroups(bool ignores) { Change(_ignoresParentGroups, ignores); }

    /// Whether every group that applies to an object is interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    void OnEnable() override { Repaint(); }
    void OnDisable() override { Repaint(); }
    void Repaint() const;

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) Repaint();
    }

    float _alpha;
    bool _blocksRaycasts = true;
    bool _isInteractable = true;
    bool _ignoresParentGroups = false;
};

Tween TweenAlpha(CanvasGroup& group, float goal, float seconds);

}  // namespace platform
