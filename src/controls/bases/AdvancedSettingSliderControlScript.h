#pragma once

#include "controls/bases/BaseSliderControlScript.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

/// A slider of the advanced settings. While it is held the play panel stays up, and while it is dragged everything but
/// its own row fades away, so that the user sees what it does to the picture.
class AdvancedSettingSliderControlScript : public BaseSliderControlScript,
                                           public IPointerDownHandler,
                                           public IPointerUpHandler {
public:
    void SetEnable(AdvancedSettingStyle style);

    void OnPointerDown(const PointerEvent&) override { SetHeld(true); }
    void OnPointerUp(const PointerEvent&) override { SetHeld(false); }

protected:
    using BaseSliderControlScript::BaseSliderControlScript;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;

    /// Shows the setting in force without applying it: whenever the row appears, and for each new medium.
    virtual void Refresh() {}
    /// At the start and the end of a drag, which come in pairs. An override calls this first.
    virtual void HandleDrag(bool endDrag);

    /// `Enable` or `Disable`.
    void SetUsable(bool isUsable) {
        SetEnable(isUsable ? AdvancedSettingStyle::Enable : AdvancedSettingStyle::Disable);
    }
    bool IsUsable() const { return _style == AdvancedSettingStyle::Enable; }

private:
    void SetHeld(bool isHeld);
    void SetDragging(bool isDragging);

    AdvancedSettingStyle _style = AdvancedSettingStyle::Enable;
    bool _isHeld = false;
    bool _isDragging = false;
};

}  // namespace RidizuZO
