#pragma once

#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Sprite.h"

namespace platform {

/// How a picture meets a rectangle of another shape.
enum class ImageFit { Stretch, Contain, Cover };

/// Which part of an image shows while its fill amount is below 1.
enum class FillMethod { FromLeft, FromBottom, Clockwise /* from the top */ };

/// Shows a sprite, tinted by its colour: a rounded box, an icon or a picture. Without one it draws nothing, but can
/// still be a target for the pointer.
class Image : public Graphic {
public:
    explicit Image(Sprite sprite = {}) : _sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return _sprite; }
    bool HasSprite() const { return _sprite.index() != 0; }
    void SetSprite(const Sprite& sprite) { Change(_sprite, sprite); }
    /// A null texture leaves it without a sprite.
    void SetTexture(std::shared_ptr<Texture> texture);

    /// For pictures. `Contain` at first.
    void SetFit(ImageFit fit) { Change(_fit, fit); }

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Clamp01(amount)); }
    void SetFillMethod(FillMethod method) { Change(_fillMethod, method); }

    void Paint(Painter& painter, const Rect& rect) const override;

private:
    Sprite _sprite;
    ImageFit _fit = ImageFit::Contain;
    FillMethod _fillMethod = FillMethod::FromLeft;
    float _fillAmount = 1;
};

Tween TweenFillAmount(Image& image, float goal, float seconds);

}  // namespace platform
