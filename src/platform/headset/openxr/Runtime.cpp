/*
 * Connects to the OpenXR runtime in a fixed order: it collects the usable extensions, creates the
 * instance with them, then looks for a headset and reads its properties. Each step needs the one
 * before it, and a failure in any of them throws out of the constructor. The later queries use the
 * instance and system found there.
 */
#include "platform/headset/openxr/Runtime.h"

#include <fmt/format.h>
#include <openxr/openxr_reflection.h>

#include "platform/headset/QuietDrivers.h"

namespace platform::openxr {
namespace {

constexpr const char* OpenGlExtension = "XR_KHR_opengl_enable";

constexpr const char* WantedExtensions[] = {
    OpenGlExtension,
    EglExtension,
    XR_EXT_HAND_TRACKING_EXTENSION_NAME,
    XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME,
    XR_FB_PASSTHROUGH_EXTENSION_NAME,
    XR_KHR_COMPOSITION_LAYER_COLOR_SCALE_BIAS_EXTENSION_NAME,
    XR_KHR_COMPOSITION_LAYER_CYLINDER_EXTENSION_NAME,
    XR_KHR_COMPOSITION_LAYER_EQUIRECT2_EXTENSION_NAME,
    layer_settings::Extension,
    user_presence::Extension,
};

// The list macro expands to one comparison for each result that the OpenXR headers define; a
// result outside that list comes out as its number.
std::string NameOf(XrResult result) {
#define NAME_IF_EQUAL(name, value) \
    if (result == (value)) return #name;
    XR_LIST_ENUM_XrResult(NAME_IF_EQUAL)
#undef NAME_IF_EQUAL
        return std::to_string(result);
}

std::vector<XrExtensionProperties> OfferedExtensions() try {
    // The pack stands for the capacity, count and array that end the parameters of OpenXR's
    // enumerating functions.
    return Enumerate(XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES}, "list its extensions",
                     [](auto... list) { return xrEnumerateInstanceExtensionProperties(nullptr, list...); });
} catch (const Error&) {
    throw std::runtime_error("no OpenXR runtime is installed, or none is set as the active one");
}

}  // namespace

// `action` completes a sentence, so callers pass a verb phrase: "find a headset" gives "the OpenXR
// runtime cannot find a headset (XR_ERROR_...)".
Error::Error(XrResult result, std::string_view action)
    : std::runtime_error(fmt::format("the OpenXR runtime cannot {} ({})", action, NameOf(result))), _result(result) {}

Runtime::Runtime(const std::string& appName) {
    const QuietDrivers quiet;
    for (const XrExtensionProperties& offered : OfferedExtensions()) {
        const auto wanted = std::ranges::find(WantedExtensions, std::string_view(offered.extensionName));
        // Keeps the pointer from our own static table, not the one into `offered`, whose list is
        // gone after the loop while `_extensions` is read for as long as the runtime lives.
        if (wanted != std::end(WantedExtensions)) _extensions.push_back(*wanted);
    }
    if (!Has(OpenGlExtension)) throw std::runtime_error("the OpenXR runtime does not work with OpenGL");
    CreateInstance(appName);
    FindHeadset();
}

void Runtime::CreateInstance(const std::string& appName) {
    XrInstanceCreateInfo info{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                              .applicationInfo = {.apiVersion = XR_MAKE_VERSION(1, 0, 0)},
                              .enabledExtensionCount = uint32_t(_extensions.size()),
                              .enabledExtensionNames = _extensions.data()};
    // `copy` writes no terminator. The initializer has zeroed the array, so stopping one short of
    // its size keeps the last zero: a name of 200 bytes is cut to 127.
    appName.copy(info.applicationInfo.applicationName, XR_MAX_APPLICATION_NAME_SIZE - 1);
    XrInstance instance = XR_NULL_HANDLE;
    Check(xrCreateInstance(&info, &instance), "be reached; is it running?");
    _instance.reset(instance);
}

void Runtime::FindHeadset() {
    const XrSystemGetInfo info{.type = XR_TYPE_SYSTEM_GET_INFO, .formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    Check(xrGetSystem(Instance(), &info, &_system), "find a headset");

    XrSystemHandTrackingPropertiesEXT hands{XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT};
    // The structure may be chained only when its extension is on. Otherwise `hands` keeps its
    // zeroes, and hand tracking reads as absent.
    if (Has(XR_EXT_HAND_TRACKING_EXTENSION_NAME)) _properties.next = &hands;
    Check(xrGetSystemProperties(Instance(), _system, &_properties), "describe the headset");
    // `hands` is a local, and `_properties` outlives it and is handed out by `Properties`, so the
    // pointer must not stay.
    _properties.next = nullptr;
    _tracksHands = hands.supportsHandTracking;
}

XrViewConfigurationView Runtime::EyeLimits() const {
    return Enumerate(
               XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW}, "show a picture to each eye",
               [&](auto... list) { return xrEnumerateViewConfigurationViews(Instance(), _system, Stereo, list...); })
        .at(0);
}

std::vector<XrEnvironmentBlendMode> Runtime::BlendModes() const {
    return Enumerate(XR_ENVIRONMENT_BLEND_MODE_OPAQUE, "list its blend modes", [&](auto... list) {
        return xrEnumerateEnvironmentBlendModes(Instance(), _system, Stereo, list...);
    });
}

bool Runtime::Has(std::string_view extension) const {
    // Compares the text, not the pointers, because the name searched for is a `string_view`.
    return std::ranges::find(_extensions, extension) != _extensions.end();
}

XrPath Runtime::Path(const std::string& text) const {
    XrPath path = XR_NULL_PATH;
    Check(xrStringToPath(Instance(), text.c_str(), &path), "name an input");
    return path;
}

}  // namespace platform::openxr
