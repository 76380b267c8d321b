#include "platform/native/image/layout/LayoutClassifier.h"

#include <algorithm>
#include <sstream>

#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/layout/Measures.h"

namespace platform {
namespace {

constexpr std::string_view Signature = "zorvix-layout-model";

/// How sure we must be of two eyes rather than one.
constexpr float SureOfStereo = 0.9f;

/// How sure we must be to put a picture round the viewer.
float SureOfSurround(Projection projection, Packing packing) {
    // A dome has only its poles to tell it from a photograph, and a dome for one eye is rare.
    if (projection == Projection::Dome) return packing == Packing::Mono ? 0.98f : 0.95f;
    // Grain that runs along the rows, as in wood, looks like the stretched rows near a sphere's poles. A picture that
    // is itself symmetric, mirrored, is two eyes that agree exactly and may look a little like a sphere too.
    if (projection == Projection::Sphere) return packing == Packing::Mono ? 0.93f : 0.85f;
    return packing == Packing::Mono ? 0.9f : 0.55f;  // Whatever else has two eyes is no ordinary film.
}

template <class Choice>
std::pair<Choice, float> Likeliest(const std::vector<float>& probabilities) {
    const auto best = std::ranges::max_element(probabilities);
    return {static_cast<Choice>(best - probabilities.begin()), *best};
}

bool IsBlank(const RgbImage& frame) {
    constexpr int Faintest = 12;
    for (int channel = 0; channel < RgbImage::Channels; ++channel) {
        for (std::size_t i = channel; i < frame.pixels.size(); i += RgbImage::Channels) {
            if (std::abs(frame.pixels[i] - frame.pixels[channel]) > Faintest) return false;
        }
    }
    return true;
}

/// Colour bars have the same edges in both halves, but two eyes also see the same colours.
bool HalvesAgreeInColour(const RgbImage& frame, Packing packing) {
    constexpr float MostUnlike = 35;
    const RgbImage halves = Resize(frame, packing == Packing::SideBySide ? ImageSize{2, 1} : ImageSize{1, 2});
    return layout::Difference(halves.At(0, 0), halves.At(halves.width - 1, halves.height - 1)) < MostUnlike;
}

}  // namespace

LayoutClassifier::LayoutClassifier(Network packing, Network projection)
    : _packing(std::move(packing)), _projection(std::move(projection)) {}

std::optional<LayoutClassifier> LayoutClassifier::Parse(std::string_view model) {
    if (!model.starts_with(Signature)) return std::nullopt;
    std::istringstream text{std::string(model.substr(Signature.size()))};
    const RgbImage any = RgbImage::OfSize({layout::MinFrameSide, layout::MinFrameSide});
    auto packing = Network::Read(text, layout::PackingFeatures(any).size(), PackingCount);
    auto projection = Network::Read(text, layout::ProjectionFeatures(any, Packing::Mono).size(), ProjectionCount);
    if (!packing || !projection) return std::nullopt;
    return LayoutClassifier(std::move(*packing), std::move(*projection));
}

std::string LayoutClassifier::ToText() const {
    std::ostringstream text;
    text << Signature << '\n';
    _packing.Write(text);
    _projection.Write(text);
    return text.str();
}

int LayoutClassifier::Classify(const RgbImage& frame) const {
    Layout layout;
    if (std::min(frame.width, frame.height) < layout::MinFrameSide || IsBlank(frame)) return layout.Class();

    const auto [packing, packingOdds] = Likeliest<Packing>(_packing.Probabilities(layout::PackingFeatures(frame)));
    if (packing != Packing::Mono && packingOdds >= SureOfStereo && HalvesAgreeInColour(frame, packing))
        layout.packing = packing;

    const auto [projection, odds] =
        Likeliest<Projection>(_projection.Probabilities(layout::ProjectionFeatures(frame, layout.packing)));
    if (odds >= SureOfSurround(projection, layout.packing)) layout.projection = projection;
    return layout.Class();
}

}  // namespace platform
