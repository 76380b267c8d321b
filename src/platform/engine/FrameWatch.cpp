#include "platform/engine/FrameWatch.h"

#include <bit>

#include "platform/core/Redraw.h"
#include "platform/headset/CameraRig.h"

namespace platform {
namespace {

/// The numbers that place and shape what the eyes see, and that their owners set without asking for a redraw. They are
/// kept as bits, so that a NaN equals itself.
class Views {
public:
    void Add(std::initializer_list<float> values) {
        for (const float value : values) _bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    void Add(float value) { Add({value}); }
    void Add(const Vector3& value) { Add({value.x, value.y, value.z}); }
    void Add(const Vector4& value) { Add({value.x, value.y, value.z, value.w}); }
    void Add(const Quaternion& value) { Add({value.x, value.y, value.z, value.w}); }
    void Add(const Pose& pose) {
        Add(pose.position);
        Add(pose.rotation);
    }
    void Add(const Rect& rect) { Add({rect.x, rect.y, rect.width, rect.height}); }
    void Add(const FieldOfView& view) { Add({view.left, view.right, view.down, view.up}); }
    void Add(const Color& color) { Add({color.r, color.g, color.b, color.a}); }
    void AddBits(std::uint64_t bits) { _bits.insert(_bits.end(), {std::uint32_t(bits), std::uint32_t(bits >> 32)}); }

    std::vector<std::uint32_t> Take() { return std::move(_bits); }

private:
    std::vector<std::uint32_t> _bits;
};

void AddCamera(Views& views, const Camera& camera) {
    views.Add(camera.fieldOfView);
    views.Add(camera.nearClip);
    views.Add(camera.farClip);
    views.Add(camera.background);
    views.AddBits(camera.layers.Bits());
}

void AddLayer(Views& views, const CompositorLayer& layer) {
    views.AddBits(std::bit_cast<std::uintptr_t>(layer.images.get()));
    // The runtime composes its own images each time it shows a frame: which of them is the latest changes nothing in
    // the eyes, whereas the engine draws any other layer into them.
    const bool isRuntimes = layer.images && layer.images->BelongsToRuntime();
    views.Add(float(isRuntimes ? layer.HasPicture() : layer.images ? layer.images->Latest() : -1));
    views.Add(float(layer.shape) + (layer.underlay ? 10.0f : 0.0f) + (layer.headLocked ? 20.0f : 0.0f));
    views.Add(layer.pose);
    views.Add(layer.size);
    for (const Rect& rect : layer.source) views.Add(rect);
    for (const Rect& rect : layer.destination) views.Add(rect);
    views.Add(layer.colorScale);
}

}  // namespace

bool FrameWatch::HasChanged(const Headset& headset) {
    Views views;
    const CameraRig* rig = CameraRig::Current();
    views.AddBits(std::bit_cast<std::uintptr_t>(rig));
    for (const EyeView& eye : headset.Eyes()) {
        views.Add(float(eye.eye));
        views.Add(eye.headFromEye);
        views.Add(eye.fieldOfView);
        if (rig) AddCamera(views, rig->EyeCamera(eye.eye));
    }
    for (const CompositorLayer& layer : headset.SubmittedLayers()) AddLayer(views, layer);

    // Both are read every frame, so that neither keeps a change for later.
    const bool asked = redraw::Take();
    std::vector<std::uint32_t> now = views.Take();
    const bool moved = now != _lastViews;
    _lastViews = std::move(now);
    return asked || moved;
}

}  // namespace platform
