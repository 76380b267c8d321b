#pragma once

#include "platform/headset/openxr/Runtime.h"

/// The calls whose types come from EGL, GLX and X11, whose headers stay in this one file.
namespace platform::openxr {

/// A session that draws with the calling thread's OpenGL context, which may be EGL's or GLX's.
Handle<XrSession> CreateSessionForCurrentContext(const Runtime& runtime);

/// The OpenGL names of a swap chain's images.
std::vector<uint32_t> TexturesOf(XrSwapchain swapchain);

}  // namespace platform::openxr
