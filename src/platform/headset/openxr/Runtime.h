#pragma once

#include <string>

#include "platform/headset/openxr/Api.h"

namespace platform::openxr {

inline constexpr XrViewConfigurationType Stereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
inline constexpr const char* EglExtension = "XR_MNDX_egl_enable";

/// The connection to the system's runtime, and what its headset can do.
class Runtime {
public:
    /// Throws std::runtime_error, with one line for the user, when there is no runtime or no headset.
    explicit Runtime(const std::string& appName);

    XrInstance Instance() const { return _instance.get(); }
    XrSystemId System() const { return _system; }
    const XrSystemProperties& Properties() const { return _properties; }
    bool TracksHands() const { return _tracksHands; }

    /// The same for both eyes.
    XrViewConfigurationView EyeLimits() const;
    /// The one that the runtime prefers comes first.
    std::vector<XrEnvironmentBlendMode> BlendModes() const;

    /// Of the extensions that we can use, each that the runtime offers is on.
    bool Has(std::string_view extension) const;
    /// A function of an extension that is on.
    template <class Function>
    Function Load(const char* name) const {
        PFN_xrVoidFunction function = nullptr;
        Check(xrGetInstanceProcAddr(Instance(), name, &function), "find a function of its own");
        return reinterpret_cast<Function>(function);
    }

    XrPath Path(const std::string& text) const;

private:
    void CreateInstance(const std::string& appName);
    void FindHeadset();

    std::vector<const char*> _extensions;
    Handle<XrInstance> _instance{nullptr, xrDestroyInstance};
    XrSystemId _system = XR_NULL_SYSTEM_ID;
    XrSystemProperties _properties{XR_TYPE_SYSTEM_PROPERTIES};
    bool _tracksHands = false;
};

}  // namespace platform::openxr
