#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class CanvasGroup;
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
    /// Takes the new alpha of these groups, while nothing else has changed since the last `Collect`, by walking their
    /// own objects alone: a fade then costs what the faded part holds. False when it cannot, as for a group that holds
    /// an overlay, and then `Collect` must follow.
    bool Refade(std::span<const CanvasGroup* const> groups);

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

    /// Where a group's graphics lie among the visibles, and what its object took over, for `Refade`.
    struct Group {
        SceneObject* object;
        Inherited state;
        std::size_t first, last;  ///< Its visibles, as a range of indices.
        int enter, exit;          ///< In the order of the walk, which nests.
        bool holdsOverlays;
        std::size_t walk;  ///< The last walk that went through it.
    };

    void Visit(SceneObject& object, Inherited state);
    void AddGraphic(const Graphic& graphic, const Rect& rect, const Inherited& state);
    int AddClip(const Rect& rect, float radius, const Inherited& state);

    std::vector<Visible> _visibles;
    std::vector<Target> _targets;
    std::vector<Clip> _clips;
    std::vector<std::pair<SceneObject*, Inherited>> _overlays;
    std::unordered_map<const CanvasGroup*, Group> _groups;
    std::size_t _clipsCollected = 0;  // By the last `Collect`: each `Refade` adds its group's clips again.
    int _steps = 0;                   // Of the last `Collect`, for `Group::enter` and `exit`.
    std::size_t _walks = 0;           // For `Group::walk`.
    bool _isRefading = false;
    std::size_t _revision = 0;
};

}  // namespace platform
