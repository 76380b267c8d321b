/*
 * Keeps a canvas's flattened contents and refreshes them on demand. Invalidate and Refade do no
 * more than mark the enabled canvases around an object. Contents then runs the layout and picks
 * the cheapest refresh: none, new alphas for the faded groups, or a full Collect.
 */
#include "platform/ui/graphics/Canvas.h"

#include <algorithm>

#include "platform/ui/drawing/CanvasRenderer.h"
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/layout/RectTransform.h"

namespace platform {
namespace {

std::vector<Canvas*> enabledCanvases;

}  // namespace

Canvas::Canvas() : Canvas(Options{}) {}

Canvas::Canvas(Options options) : _options(options), _contents(std::make_unique<CanvasContents>()) {}

Canvas::~Canvas() = default;

const CanvasContents& Canvas::Contents() {
    LayoutPass::Run();
    if (!_faded.empty() && !_isStale && IsActiveAndEnabled() && !_contents->Refade(_faded)) _isStale = true;
    _faded.clear();
    // Invalidate passes over a disabled canvas, so its contents are collected on each call instead
    // of relying on the flag.
    if (_isStale || !IsActiveAndEnabled()) {
        _contents->Collect(Object());
        _isStale = false;
    }
    return *_contents;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* outer = object.Parent() ? RootOf(*object.Parent()) : nullptr;
    return outer ? outer : object.Get<Canvas>();
}

void Canvas::Invalidate(const SceneObject& object) {
    if (!object.IsActive()) return;
    for (Canvas* canvas : enabledCanvases) canvas->_isStale = canvas->_isStale || object.IsWithin(canvas->Object());
}

void Canvas::Refade(const CanvasGroup& group) {
    if (!group.Object().IsActive()) return;
    for (Canvas* canvas : enabledCanvases) {
        // A stale canvas needs no note of the fade, since Collect reads the alphas anew.
        if (canvas->_isStale || !group.Object().IsWithin(canvas->Object())) continue;
        if (std::ranges::find(canvas->_faded, &group) == canvas->_faded.end()) canvas->_faded.push_back(&group);
    }
}

void Canvas::OnAdded() {
    RectOf(*this);
    _renderer = Object().Add<CanvasRenderer>(*this, _options);
}

void Canvas::OnEnable() {
    // Changes made while it was disabled were not marked, so nothing kept from before counts.
    _isStale = true;
    _faded.clear();
    enabledCanvases.push_back(this);
    _renderer->SetEnabled(true);
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
    if (_renderer) _renderer->SetEnabled(false);
}

}  // namespace platform
