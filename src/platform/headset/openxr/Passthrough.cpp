/*
 * Picks one of two ways to show the room, and turns it on and off. An alpha blend mode wins where
 * the runtime lists one; otherwise the constructor tries the camera extension. `Switch` sets the
 * state that `BlendMode` and `BottomLayer` read, so both have to be asked again after a switch.
 */
#include "platform/headset/openxr/Passthrough.h"

namespace platform::openxr {

Passthrough::Passthrough(const Runtime& runtime, const Session& session)
    : _runtime(runtime),
      _usualMode(runtime.BlendModes().at(0)),
      _canBlend(std::ranges::count(runtime.BlendModes(), XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND) > 0) {
    if (_canBlend || !runtime.Has(XR_FB_PASSTHROUGH_EXTENSION_NAME)) return;
    try {
        // If the second step in there fails, `_cameras` is set but `_cameraLayer` stays null. The
        // other methods test the latter, so passthrough then counts as unsupported.
        OpenCameras(session);
    } catch (const Error& refusal) {
        console::Info(refusal.what());  // Runtimes offer the extension whether or not the headset has cameras.
    }
}

void Passthrough::OpenCameras(const Session& session) {
    _cameras = Create(_runtime.Load<PFN_xrCreatePassthroughFB>("xrCreatePassthroughFB"),
                      _runtime.Load<PFN_xrDestroyPassthroughFB>("xrDestroyPassthroughFB"), session.Get(),
                      {XR_TYPE_PASSTHROUGH_CREATE_INFO_FB}, "use the headset's cameras");
    // The layer is created running but the cameras are not, so the view starts once `Switch`
    // starts the cameras, and the layer needs no start of its own.
    _cameraLayer = Create(_runtime.Load<PFN_xrCreatePassthroughLayerFB>("xrCreatePassthroughLayerFB"),
                          _runtime.Load<PFN_xrDestroyPassthroughLayerFB>("xrDestroyPassthroughLayerFB"), session.Get(),
                          {.type = XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_FB,
                           .passthrough = _cameras.get(),
                           .flags = XR_PASSTHROUGH_IS_RUNNING_AT_CREATION_BIT_FB,
                           .purpose = XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_FB},
                          "show the real room");
    _layer.flags = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
    _layer.layerHandle = _cameraLayer.get();
}

void Passthrough::Switch(bool on) {
    if (on == _isOn || !IsSupported()) return;
    _isOn = on;
    // Blending needs no call here, since the mode goes to the runtime with each frame.
    if (!_cameraLayer) return;
    const auto run = _runtime.Load<PFN_xrPassthroughStartFB>(on ? "xrPassthroughStartFB" : "xrPassthroughPauseFB");
    Check(run(_cameras.get()), "switch the headset's cameras");
}

XrEnvironmentBlendMode Passthrough::BlendMode() const {
    return _isOn && _canBlend ? XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND : _usualMode;
}

const XrCompositionLayerBaseHeader* Passthrough::BottomLayer() const {
    return _isOn && _cameraLayer ? reinterpret_cast<const XrCompositionLayerBaseHeader*>(&_layer) : nullptr;
}

}  // namespace platform::openxr
