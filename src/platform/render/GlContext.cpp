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

bool GlContext::IsSoftware() const {
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace platform
