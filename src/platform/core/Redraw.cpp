#include "platform/core/Redraw.h"

#include <atomic>

namespace platform::redraw {
namespace {

std::atomic<bool> requested = true;  // The first frame is always drawn.
thread_local bool isDrawing = false;

}  // namespace

void Request() {
    if (isDrawing) return;
    requested.store(true, std::memory_order_relaxed);
}

bool Take() {
    return requested.exchange(false, std::memory_order_relaxed);
}

Drawing::Drawing() {
    isDrawing = true;
}

Drawing::~Drawing() {
    isDrawing = false;
}

}  // namespace platform::redraw
