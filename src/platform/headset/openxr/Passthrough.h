#pragma once

#include "platform/headset/openxr/Session.h"

namespace platform::openxr {

/// The real room behind our pictures: by a blend mode where the runtime has one for it, and else by a layer of its
/// cameras' view, where it has that.
class Passthrough {
public:
    Passthrough(const Runtime& runtime, const Session& session);

    bool IsSupported() const { return _canBlend || _cameraLayer; }
    /// The cameras run only while it is on.
    void Switch(bool on);
    bool IsOn() const { return _isOn; }

    XrEnvironmentBlendMode BlendMode() const;
    /// To go below all others; or null.
    const XrCompositionLayerBaseHeader* BottomLayer() const;

private:
    void OpenCameras(const Session& session);

    const Runtime& _runtime;
    XrEnvironmentBlendMode _usualMode;
    bool _canBlend;
    bool _isOn = false;
    Handle<XrPassthroughFB> _cameras{nullptr, nullptr};
    Handle<XrPassthroughLayerFB> _cameraLayer{nullptr, nullptr};
    XrCompositionLayerPassthroughFB _layer{XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_FB};
};

}  // namespace platform::openxr
