#include "platform/core/Redraw.h"

#include <atomic>

namespace platform::redraw {
namespace {

std::atomic<bool> requested = true;  // The first frame is always drawn.
std::atomic<bool> isShown = true;
std::atomic<bool> isFilmOnLayer = false;
thread_local bool isDrawing = false;
thread_local bool isFilmFrame = false;

}  // namespace

void Request() {
    if (isDrawing || (isFilmFrame && isFilmOnLayer.load(std::memory_order_relaxed))) return;
    requested.store(true, std::memory_order_relaxed);
}

bool Take() {
    return requested.exchange(false, std::memory_order_relaxed);
}

void SetShown(bool shown) {
    // What was not drawn while nothing was shown must be drawn when something is again.
    if (!isShown.exchange(shown, std::memory_order_relaxed) && shown) Request();
}

bool IsShown() {
    return isShown.load(std::memory_order_relaxed);
}

void SetFilmOnRuntimeLayer(bool isOnLayer) {
    // A film that leaves its layer for the meshes is drawn at once.
    if (isFilmOnLayer.exchange(isOnLayer, std::memory_order_relaxed) != isOnLayer) Request();
}

void Mark(Cause cause, bool isActive) {
    (cause == Cause::Drawing ? isDrawing : isFilmFrame) = isActive;
}

}  // namespace platform::redraw
