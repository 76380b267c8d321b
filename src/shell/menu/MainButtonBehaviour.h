#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Sprite.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// A button of the play panel's main row, for an `IconButton` whose selection it keeps. The two that open a panel,
/// Dir and Cinema, deselect each other, and while one is selected Back acts as a click on it.
///
/// An override of any of its hooks calls the one here too.
class MainButtonBehaviour : public SpriteButtonWithTipBehaviour {
public:
    /// Without a `hoverSprite` it keeps the icon that it was built with.
    explicit MainButtonBehaviour(MainButtonClickType clickType, Sprite hoverSprite = {})
        : _hoverSprite(std::move(hoverSprite)), _clickType(clickType) {}

    void SetDeselect();

    static inline Event<MainButtonClickType> OnMainButtonClick;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnButtonEntered() override;
    void OnButtonExited() override;
    void OnButtonClicked() override;

    /// Clicks and Back presses that follow a click this closely, in seconds, are ignored.
    static constexpr double ClickGuard = 0.1;
    /// By `Clock::Now`. Subclasses set it when they take a click.
    static inline double _lastClickTime = -ClickGuard;

    Sprite _normalSprite;
    Sprite _hoverSprite;
    Ref<Image> _image;
    bool _isSelected = false;

private:
    bool OpensPanel() const;
    void SetSelected(bool isSelected);
    bool OnBackButtonClick();

    MainButtonClickType _clickType;
};

}  // namespace RidizuZO
