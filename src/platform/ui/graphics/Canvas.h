#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class CanvasContents;
class CanvasGroup;
class CanvasRenderer;

/// The root of an interface in the world: it draws the graphics on and below its object, in a few batches, facing
/// along -z. Scale the object to set the size of a canvas unit. Main thread.
///
/// It repeats no work while nothing on it changes, and moving the canvas as a whole is no change. A canvas inside
/// another one is simply a part of the outer one. For the pointer to hit it, add a `CanvasRaycaster`.
class Canvas final : public Component {
public:
    struct Options {
        /// Among canvases, a higher one is drawn later.
        int sortingOrder = 0;
        /// Whether the room and the screen can hide it. Controllers and hands always can.
        bool isDepthTested = false;
    };

    Canvas();
    explicit Canvas(Options options);
    ~Canvas() override;

    int SortingOrder() const { return _options.sortingOrder; }

    /// The graphics as they are now, in drawing order.
    const CanvasContents& Contents();

    /// The outermost canvas on or above an object.
    static Canvas* RootOf(const SceneObject& object);

    /// Tells the canvas that draws an object, if any does, that the object's look or place has changed.
    static void Invalidate(const SceneObject& object);
    /// Tells it that only the alpha of a group has changed, which costs it only the walk of the group's objects.
    static void Refade(const CanvasGroup& group);

private:
    void OnAdded() override;
    void OnEnable() override;
    void OnDisable() override;

    Options _options;
    std::unique_ptr<CanvasContents> _contents;
    Ref<CanvasRenderer> _renderer;
    bool _isStale = true;
    std::vector<const CanvasGroup*> _faded;  // Since the contents were last brought up to date, while not stale.
};

}  // namespace platform
