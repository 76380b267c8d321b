#pragma once

#include "shell/theme/Place.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {

/// Turns passthrough on and off, and shows which it is.
class PassThroughButton : public SpriteButtonWithTipBehaviour {
protected:
    /// A button that is not available is grey, and its tip says why.
    virtual bool IsAvailable() const { return true; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonEntered() override;
    void OnButtonClicked() override;

    void ShowState();
};

/// The one in the scene menu. The real room cannot show behind a compositor layer.
class PassTMoveableButton final : public PassThroughButton {
    bool IsAvailable() const override;
};

/// The icon button for either.
SpriteButton& PassThroughIconButton(Node parent, std::string name, const Place& place = {});

}  // namespace RidizuZO
