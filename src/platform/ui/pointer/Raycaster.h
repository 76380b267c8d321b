#pragma once

#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

/// While it is enabled, lets the pointer hit some part of the scene. A subclass that overrides `OnEnable` or
/// `OnDisable` calls these too. Main thread.
class Raycaster : public Component {
public:
    /// What the ray meets first, over all ray casters: canvases before colliders, then the higher sorting order, then
    /// what is drawn on top within a canvas, then what is nearer. The ray's direction has length 1.
    static PointerHit CastAll(const Ray& ray);

    /// The same for this ray caster alone.
    virtual PointerHit Cast(const Ray& ray) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Hits the graphics on and below its object that are ray-cast targets, within their masks and unless a canvas group
/// lets rays through. The left and bottom edges of a rectangle belong to it, the right and top ones do not.
///
/// It may sit on a canvas or anywhere inside one. A graphic belongs to the nearest one above it, so disabling that
/// one hides its part of the canvas from the pointer.
class CanvasRaycaster : public Raycaster {
public:
    PointerHit Cast(const Ray& ray) override;

    /// Whether a graphic that is seen from behind is passed by.
    bool ignoresReversedGraphics = true;
    /// Colliders on these layers hide the graphics behind them.
    LayerMask blockingLayers;

protected:
    void OnAdded() override;
};

/// Hits the scene's colliders, also from inside. One is enough for the whole scene.
class ColliderRaycaster : public Raycaster {
public:
    explicit ColliderRaycaster(LayerMask layers = ~LayerMask{Layer::IgnoreRaycast}) : _layers(layers) {}

    PointerHit Cast(const Ray& ray) override;

private:
    LayerMask _layers;
};

}  // namespace platform
