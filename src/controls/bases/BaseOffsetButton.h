#pragma once

#include "platform/ui/graphics/Text.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// A button that shifts the sound or the subtitles against the picture by its own step, in seconds. The one whose
/// step is 0 clears the offset, and does so too for each new medium.
class BaseOffsetButton : public SpriteButtonBehaviour {
public:
    BaseOffsetButton(float offset, Text& curOffsetText) : _curOffsetText(curOffsetText), _offset(offset) {}

    /// Shows an offset and applies it.
    void SetUIAndVideoOffset(float value);

protected:
    /// An override calls this first.
    void Awake() override;

    virtual void SetCurVideoOffset(float value) = 0;
    virtual float GetCurVideoOffset() = 0;

    bool IsResetButton() const { return _offset == 0; }
    void ClearOffset() { SetUIAndVideoOffset(0); }

private:
    void OnButtonClicked() override;

    Ref<Text> _curOffsetText;
    float _offset;
};

}  // namespace RidizuZO
