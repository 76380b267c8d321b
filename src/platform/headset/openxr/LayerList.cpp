/*
 * Turns the app's layers and the two eye pictures into the structs that OpenXR composites, and
 * keeps them alive for the end of the frame. Callers add from the bottom up: underlays, then the
 * eyes, then the other layers. Each app layer becomes one entry for each eye, since its regions
 * and its parallax may differ between them. The list of headers points into this object, which
 * must therefore outlive the call that submits it.
 */
#include "platform/headset/openxr/LayerList.h"

#include <numbers>

namespace platform::openxr {
namespace {

using Shape = CompositorLayer::Shape;

constexpr float Pi = std::numbers::pi_v<float>;

XrFlags64 FlagsFor(LayerSharpening sharpening) {
    if (sharpening == LayerSharpening::None) return 0;
    return sharpening == LayerSharpening::Quality ? layer_settings::QualitySharpening
                                                  : layer_settings::NormalSharpening;
}

/// OpenXR's layers have no destination, so each of these is that region as a shape of its own.
XrCompositionLayerQuad Quad(const Pose& pose, Vector2 size, const Rect& region) {
    // The offset is in the layer's own axes. For a size of 2 by 1 and a region that covers the
    // right half, the centre is at 0.75, so the quad moves 0.5 to the right and is 1 wide.
    return {.type = XR_TYPE_COMPOSITION_LAYER_QUAD,
            .pose = ToXr(pose * Pose{Vector3((region.Center() - 0.5f) * size, 0)}),
            .size = {size.x * region.width, size.y * region.height}};
}

XrCompositionLayerCylinderKHR Cylinder(const Pose& pose, Vector3 size, const Rect& region) {
    // Width is measured along the arc and `size.z` is the radius: a width of 2 at radius 1 spans 2
    // radians. The right half of that is turned by 0.25 * 2 = 0.5 radians and spans 1.
    const float angle = size.x / size.z;
    const Vector2 offCenter = region.Center() - 0.5f;
    return {.type = XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR,
            .pose = ToXr(pose * Pose{{0, offCenter.y * size.y, 0}, Euler(0, glm::degrees(offCenter.x * angle), 0)}),
            .radius = size.z,
            .centralAngle = std::min(angle * region.width, std::nextafter(2 * Pi, 0.0f)),
            .aspectRatio = size.x * region.width / (size.y * region.height)};
}

// The horizontal angle is centred on the pose, so a region off the centre needs a turn. The
// vertical limits are given separately and need none: the lower half, with y 0 and height 0.5,
// runs from -Pi / 2 to 0.
XrCompositionLayerEquirect2KHR Equirect(const Pose& pose, float radius, const Rect& region) {
    return {.type = XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR,
            .pose = ToXr(pose * Pose{.rotation = Euler(0, (region.Center().x - 0.5f) * 360, 0)}),
            .radius = radius,
            .centralHorizontalAngle = region.width * 2 * Pi,
            .upperVerticalAngle = (region.Max().y - 0.5f) * Pi,
            .lowerVerticalAngle = (region.y - 0.5f) * Pi};
}

}  // namespace

LayerList::LayerList(const Runtime& runtime, const Session& session, const Pose& head,
                     const std::array<EyePicture, 2>& eyes, LayerSharpening sharpening)
    : _session(session), _head(head), _eyes(eyes) {
    if (runtime.Has(layer_settings::Extension)) _settings.flags = FlagsFor(sharpening);
}

// Quads belong to core OpenXR, so only the other shapes and the colour scale depend on an
// extension.
bool LayerList::Accepts(const Runtime& runtime, const LayerDescription& description) {
    const XrSystemGraphicsProperties& limits = runtime.Properties().graphicsProperties;
    return uint32_t(description.size.x) <= limits.maxSwapchainImageWidth &&
           uint32_t(description.size.y) <= limits.maxSwapchainImageHeight &&
           (description.shape != Shape::Cylinder || runtime.Has(XR_KHR_COMPOSITION_LAYER_CYLINDER_EXTENSION_NAME)) &&
           (description.shape != Shape::Equirect || runtime.Has(XR_KHR_COMPOSITION_LAYER_EQUIRECT2_EXTENSION_NAME)) &&
           (!description.usesColorScale || runtime.Has(XR_KHR_COMPOSITION_LAYER_COLOR_SCALE_BIAS_EXTENSION_NAME));
}

void LayerList::Add(const XrCompositionLayerBaseHeader* layer) {
    if (layer) _headers.push_back(layer);
}

template <class Layer>
void LayerList::Keep(const Layer& layer) {
    // The header must point at the copy in the deque, as the argument may end with the caller. The
    // cast works because OpenXR's layer structs begin with the members of the base header.
    Add(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&std::get<Layer>(_entries.emplace_back(layer))));
}

void LayerList::Add(std::span<const CompositorLayer> layers, bool underlays) {
    for (const CompositorLayer& layer : layers) {
        // The cast to `Swapchain` further down relies on `BelongsToRuntime` having been tested
        // here.
        if (layer.underlay != underlays || !layer.HasPicture() || !layer.images->BelongsToRuntime()) continue;
        for (const EyePicture& eye : _eyes) Add(layer, eye);
    }
}

void LayerList::Add(const CompositorLayer& layer, const EyePicture& eye) {
    const CompositorLayer::Regions regions = layer.RegionsFor(eye.view.eye);
    // An empty region has nothing to show, and a height of zero would be a divisor in `Cylinder`.
    if (regions.destination.width <= 0 || regions.destination.height <= 0) return;

    // The chain runs from the shape to the colour scale to the settings, and leaves out whichever
    // is not needed.
    const void* next = _settings.flags ? &_settings : nullptr;
    if (const Vector4 scale = layer.colorScale; scale != Vector4(1)) {
        _colorScales.push_back(
            {XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR, next, {scale.r, scale.g, scale.b, scale.a}});
        next = &_colorScales.back();
    }
    const auto complete = [&](auto shape) {
        shape.next = next;
        // Without this flag the runtime ignores the texture's alpha, so an underlay covers
        // whatever lies below it.
        shape.layerFlags = layer.underlay ? 0 : XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
        shape.space = layer.headLocked ? _session.HeadSpace() : _session.TrackingSpace();
        shape.eyeVisibility = eye.view.eye == Eye::Left ? XR_EYE_VISIBILITY_LEFT : XR_EYE_VISIBILITY_RIGHT;
        shape.subImage = static_cast<const Swapchain&>(*layer.images).SubImage(regions.source);
        Keep(shape);
    };

    Pose pose = layer.pose;
    // Parallax is in the head's space, as is the pose of a head-locked layer. Other poses are in
    // tracking space, so there it is first turned with the head.
    pose.position += layer.headLocked ? eye.parallax : _head.rotation * eye.parallax;
    switch (layer.shape) {
        case Shape::Quad: return complete(Quad(pose, Vector2(layer.size), regions.destination));
        case Shape::Cylinder: return complete(Cylinder(pose, layer.size, regions.destination));
        case Shape::Equirect: return complete(Equirect(pose, layer.size.x, regions.destination));
    }
}

void LayerList::AddEyes(bool overRoom) {
    // Each picture is declared as seen from the real eye, wherever its camera stood: the runtime is to correct for the
    // head's movement since then, and not for a choice of the app.
    for (const auto& [images, view, parallax] : _eyes) {
        // These are tangents, where OpenXR wants angles: 1 becomes Pi / 4. Up and down also trade
        // places in its struct.
        const auto& [left, right, down, up] = view.fieldOfView;
        _views[size_t(view.eye)] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                                    .pose = ToXr(_head * view.headFromEye),
                                    .fov = {std::atan(left), std::atan(right), std::atan(up), std::atan(down)},
                                    .subImage = images->SubImage()};
    }
    // Headers present by now lie below the eyes, so underlays must be added before this call and
    // overlays after it. With nothing below, the picture is opaque.
    const bool blends = overRoom || !_headers.empty();
    Keep(XrCompositionLayerProjection{.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION,
                                      .next = _settings.flags ? &_settings : nullptr,
                                      .layerFlags = blends ? XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT : 0,
                                      .space = _session.TrackingSpace(),
                                      .viewCount = uint32_t(_views.size()),
                                      .views = _views.data()});
}

}  // namespace platform::openxr
