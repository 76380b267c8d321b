#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

/// Has the image of its object show another sprite while the pointer is on it.
class SwitchButtonImageSprite final : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    SwitchButtonImageSprite(Sprite normal, Sprite hover)
        : _normalSprite(std::move(normal)), _hoverSprite(std::move(hover)) {}

    void OnPointerEnter(const PointerEvent&) override { _buttonImage->SetSprite(_hoverSprite); }
    void OnPointerExit(const PointerEvent&) override { _buttonImage->SetSprite(_normalSprite); }

private:
    void Awake() override { _buttonImage = Object().Require<Image>(); }
    void OnEnable() override { _buttonImage->SetSprite(_normalSprite); }

    Sprite _normalSprite;
    Sprite _hoverSprite;
    Ref<Image> _buttonImage;
};

}  // namespace RidizuZO
