#pragma once

#include <optional>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class CanvasRaycaster;
class Graphic;

/// What is on a canvas, flattened: the one walk over its objects that both drawing and ray casting work from. The
/// pointers in it hold until the canvas next changes.
class CanvasContents {
public:
    /// All the masks above a graphic, in the space of the innermost.
    struct Clip {
        Matrix4 maskFromCanvas;
        Rect bounds;
        Rect rounded;  ///< Counts only with a radius.
        float radius = 0;

        bool Contains(Vector3 canvasPoint) const;
    };

    static constexpr int NoClip = -1;

    struct Visible {
        const Graphic* graphic;
        Rect rect;
        Matrix4 canvasFromLocal;
        float alpha;
        int clip;
    };

    struct Target {
        SceneObject* object;
        const CanvasRaycaster* caster;
        Rect rect;
        Matrix4 localFromCanvas;
        int clip;
    };

    /// Starts afresh from the canvas's object.
    void Collect(SceneObject& root);

    /// Both in drawing order.
    const std::vector<Visible>& Visibles() const { return _visibles; }
    const std::vector<Target>& Targets() const { return _targets; }
    const Clip* ClipAt(int index) const { return index == NoClip ? nullptr : &_clips[index]; }

    /// Goes up with each `Collect`.
    std::size_t Revision() const { return _revision; }

private:
    /// What an object takes over from its ancestors.
    struct Inherited {
        Matrix4 canvasFromLocal;
        float alpha = 1;
        bool takesRays = true;
        int clip = NoClip;
        const CanvasRaycaster* caster = nullptr;
    };

    void Visit(SceneObject& object, Inherited state);
    void AddGraphic(const Graphic& graphic, const Rect& rect, const Inherited& state);
    int AddClip(const Rect& rect, float radius, const Inherited& state);

    std::vector<Visible> _visibles;
    std::vector<Target> _targets;
    std::vector<Clip> _clips;
    std::vector<std::pair<SceneObject*, Inherited>> _overlays;
    std::size_t _revision = 0;
};

}  // namespace platform
