#pragma once

#include "platform/ui/layout/Insets.h"
#include "platform/ui/layout/RectTransform.h"

namespace platform {

class Painter;

/// Something that a canvas draws in its object's rectangle, and that the pointer can hit. Main thread.
///
/// Parents are drawn before their children, and earlier siblings before later ones. A disabled graphic is neither
/// drawn nor hit; a transparent one is still hit. Setting a value that it already has costs nothing.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { Change(_color, color); }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    /// Off at first, so that decoration never gets in the way of a control.
    bool IsRaycastTarget() const { return _isRaycastTarget; }
    void SetRaycastTarget(bool isTarget) { Change(_isRaycastTarget, isTarget); }

    /// Extends what the pointer can hit beyond the rectangle, for things that are thin.
    const Insets& HitMargin() const { return _hitMargin; }
    void SetHitMargin(const Insets& margin) { Change(_hitMargin, margin); }

    /// A graphic that is not maskable ignores every mask above it.
    bool IsMaskable() const { return _isMaskable; }
    void SetMaskable(bool isMaskable) { Change(_isMaskable, isMaskable); }

    /// Called by the canvas when anything on it has changed.
    virtual void Paint(Painter& painter, const Rect& rect) const = 0;

protected:
    void OnAdded() override { RectOf(*this); }
    void OnEnable() override { Repaint(); }
    void OnDisable() override { Repaint(); }

    void Repaint() const;

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Repaint();
    }

private:
    Color _color = Color::White();
    Insets _hitMargin;
    bool _isRaycastTarget = false;
    bool _isMaskable = true;
};

Tween TweenColor(Graphic& graphic, Color goal, float seconds);
Tween TweenAlpha(Graphic& graphic, float goal, float seconds);

}  // namespace platform
