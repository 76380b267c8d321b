#pragma once

#include <deque>
#include <variant>

#include "platform/headset/openxr/Session.h"
#include "platform/headset/openxr/Swapchain.h"

namespace platform::openxr {

/// One frame's layers as the runtime wants them, from the bottom up.
class LayerList {
public:
    /// What was drawn for an eye.
    struct EyePicture {
        const Swapchain* images;
        EyeView view;
        /// From the camera that drew it to the real eye, in the head's space. Layers are moved by as much, so that
        /// each eye finds them exactly behind the holes that its picture has for them.
        Vector3 parallax;
    };

    LayerList(const Runtime& runtime, const Session& session, const Pose& head, const std::array<EyePicture, 2>& eyes,
              LayerSharpening sharpening);
    LayerList(const LayerList&) = delete;
    LayerList& operator=(const LayerList&) = delete;

    /// Whether the runtime can show such a layer.
    static bool Accepts(const Runtime& runtime, const LayerDescription& description);

    /// Null adds nothing.
    void Add(const XrCompositionLayerBaseHeader* layer);
    /// Takes those of one kind whose images are the runtime's.
    void Add(std::span<const CompositorLayer> layers, bool underlays);
    /// `overRoom` lets the real room through, as they let any layer below them through.
    void AddEyes(bool overRoom);

    std::span<const XrCompositionLayerBaseHeader* const> Headers() const { return _headers; }

private:
    using Entry = std::variant<XrCompositionLayerProjection, XrCompositionLayerQuad, XrCompositionLayerCylinderKHR,
                               XrCompositionLayerEquirect2KHR>;

    void Add(const CompositorLayer& layer, const EyePicture& eye);
    template <class Layer>
    void Keep(const Layer& layer);

    const Session& _session;
    Pose _head;
    std::array<EyePicture, 2> _eyes;
    layer_settings::Settings _settings;
    std::array<XrCompositionLayerProjectionView, 2> _views{};
    // The runtime gets pointers into these two, which a deque keeps good.
    std::deque<Entry> _entries;
    std::deque<XrCompositionLayerColorScaleBiasKHR> _colorScales;
    std::vector<const XrCompositionLayerBaseHeader*> _headers;
};

}  // namespace platform::openxr
