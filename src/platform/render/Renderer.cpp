#include "platform/render/Renderer.h"

namespace platform {
namespace {

std::vector<Renderer*> enabledRenderers;

}  // namespace

std::span<Renderer* const> Renderer::All() {
    return enabledRenderers;
}

void Renderer::OnEnable() {
    enabledRenderers.push_back(this);
}

void Renderer::OnDisable() {
    std::erase(enabledRenderers, this);
}

}  // namespace platform
