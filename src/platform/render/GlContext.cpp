/*
 * Remembers, per thread, the context that was last made current, so that Current can answer
 * without asking the driver; MakeCurrent and Release update it only once Bind has returned.
 */
#include "platform/render/GlContext.h"

#include <string_view>

#include <epoxy/gl.h>

namespace platform {
namespace {

thread_local GlContext* current = nullptr;

}  // namespace

GlContext::~GlContext() {
    if (current == this) current = nullptr;
}

GlContext* GlContext::Current() {
    return current;
}

void GlContext::MakeCurrent() {
    Bind(true);
    current = this;
}

void GlContext::Release() {
    Bind(false);
    current = nullptr;
}

std::string_view GlContext::RendererName() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

bool GlContext::IsSoftware() const {
    const std::string_view renderer = RendererName();
    // Looked for inside the name, since drivers add details such as the LLVM version.
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace platform
