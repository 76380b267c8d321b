#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/native/image/RgbImage.h"
#include "platform/native/image/layout/Layout.h"
#include "platform/native/image/layout/Network.h"

namespace platform {

/// Tells the layout of a frame in two steps, each a small network over the measurements of Features.h: first how the
/// eyes are packed, then how one eye is projected. Wrapping an ordinary film round the viewer is the worst mistake, so
/// a frame is flat unless the evidence is strong. docs/LAYOUT_RECOGNITION.md has the method and the figures.
///
/// It never changes, so any number of threads may use it at once.
class LayoutClassifier {
public:
    LayoutClassifier(Network packing, Network projection);

    /// Nothing for a text that is damaged, or that was trained on other measurements.
    static std::optional<LayoutClassifier> Parse(std::string_view model);
    std::string ToText() const;

    /// The layout class of a frame of about 40,000 pixels, in its own shape and with its top row first.
    int Classify(const RgbImage& frame) const;

private:
    Network _packing;
    Network _projection;
};

}  // namespace platform
