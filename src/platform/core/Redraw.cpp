#include "platform/core/Redraw.h"

#include <atomic>

namespace platform::redraw {
namespace {

std::atomic<bool> requested = true;  // The first frame is always drawn.
std::atomic<bool> isShown = true;
thread_local bool isDrawing = false;

}  // namespace

void Request() {
    if (isDrawing) return;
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

Drawing::Drawing() {
    isDrawing = true;
}

Drawing::~Drawing() {
    isDrawing = false;
}

}  // namespace platform::redraw
