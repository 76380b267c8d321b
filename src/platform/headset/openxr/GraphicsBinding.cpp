/*
 * Starts an OpenXR session on the OpenGL context that is current on the calling thread, and lists
 * the textures behind a swap chain. The session call first asks the runtime for its OpenGL
 * requirements, then describes the context through EGL or GLX and chains that description into the
 * session's create info. Both descriptions look up the framebuffer config by the id that the
 * context itself reports, so the context has to be current before the call.
 */
#include "platform/headset/openxr/GraphicsBinding.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

using PFNEGLGETPROCADDRESSPROC = __eglMustCastToProperFunctionPointerType (*)(const char*);

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <openxr/openxr_platform.h>

namespace platform::openxr {
namespace {

XrGraphicsBindingEGLMNDX CurrentEglBinding() {
    // Captures nothing, so it converts to the plain function pointer that the binding holds.
    const auto procAddress = [](const char* name) { return eglGetProcAddress(name); };
    XrGraphicsBindingEGLMNDX binding{.type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX,
                                     .getProcAddress = procAddress,
                                     .display = eglGetCurrentDisplay(),
                                     .context = eglGetCurrentContext()};
    EGLint id = 0, found = 0;
    eglQueryContext(binding.display, binding.context, EGL_CONFIG_ID, &id);
    // The context only tells its config's id, and this search turns the id into a handle. EGL
    // ignores other attributes once an id is given, so room for one result is enough.
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    eglChooseConfig(binding.display, wanted, &binding.config, 1, &found);
    return binding;
}

XrGraphicsBindingOpenGLXlibKHR CurrentGlxBinding() {
    XrGraphicsBindingOpenGLXlibKHR binding{.type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR,
                                           .xDisplay = glXGetCurrentDisplay(),
                                           .glxDrawable = glXGetCurrentDrawable(),
                                           .glxContext = glXGetCurrentContext()};
    // An EGL context also ends here if the runtime lacks the EGL extension, since GLX then has no
    // current context.
    if (!binding.glxContext) throw std::runtime_error("this OpenXR runtime needs an X11 display");
    int id = 0, screen = 0, found = 0, visual = 0;
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_FBCONFIG_ID, &id);
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_SCREEN, &screen);
    const int wanted[] = {GLX_FBCONFIG_ID, id, None};
    // XFree releases the array that GLX allocated, but not the configs it lists, so the one copied
    // out stays usable.
    const std::unique_ptr<GLXFBConfig[], int (*)(void*)> configs(
        glXChooseFBConfig(binding.xDisplay, screen, wanted, &found), XFree);
    if (found > 0) {
        binding.glxFBConfig = configs[0];
        glXGetFBConfigAttrib(binding.xDisplay, binding.glxFBConfig, GLX_VISUAL_ID, &visual);
        binding.visualid = uint32_t(visual);
    }
    return binding;
}

}  // namespace

Handle<XrSession> CreateSessionForCurrentContext(const Runtime& runtime) {
    // A runtime refuses a session to whoever has not asked this.
    XrGraphicsRequirementsOpenGLKHR requirements{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
    const auto ask = runtime.Load<PFN_xrGetOpenGLGraphicsRequirementsKHR>("xrGetOpenGLGraphicsRequirementsKHR");
    Check(ask(runtime.Instance(), runtime.System(), &requirements), "say which OpenGL it needs");

    // Generic because the two bindings are unrelated types. The binding is a temporary of the
    // caller's expression, which lives until the session has been created.
    const auto create = [&](const auto& binding) {
        return Create(xrCreateSession, xrDestroySession, runtime.Instance(),
                      {.type = XR_TYPE_SESSION_CREATE_INFO, .next = &binding, .systemId = runtime.System()},
                      "start a session");
    };
    // The order matters: epoxy has to find an EGL library before an EGL function may be called
    // through it.
    const bool isEgl = runtime.Has(EglExtension) && epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT;
    return isEgl ? create(CurrentEglBinding()) : create(CurrentGlxBinding());
}

std::vector<uint32_t> TexturesOf(XrSwapchain swapchain) {
    // OpenXR takes the images of every graphics API through one base header and tells them apart
    // by `type`, which `blank` supplies.
    const auto list = [&](uint32_t capacity, uint32_t* count, XrSwapchainImageOpenGLKHR* images) {
        return xrEnumerateSwapchainImages(swapchain, capacity, count,
                                          reinterpret_cast<XrSwapchainImageBaseHeader*>(images));
    };
    std::vector<uint32_t> textures;
    const XrSwapchainImageOpenGLKHR blank{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR};
    for (const auto& image : Enumerate(blank, "list a swap chain's images", list)) textures.push_back(image.image);
    return textures;
}

}  // namespace platform::openxr
