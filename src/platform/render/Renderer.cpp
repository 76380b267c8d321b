/*
 * Keeps the list of enabled renderers, which All hands out as a view that enabling or disabling
 * one may invalidate, and requests a redraw at each change.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Redraw.h"

namespace platform {
namespace {

std::vector<Renderer*> enabledRenderers;

}  // namespace

std::span<Renderer* const> Renderer::All() {
    return enabledRenderers;
}

void Renderer::OnEnable() {
    enabledRenderers.push_back(this);
    redraw::Request();
}

void Renderer::OnDisable() {
    std::erase(enabledRenderers, this);
    redraw::Request();
}

}  // namespace platform
