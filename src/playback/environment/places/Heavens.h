#pragma once

#include <future>
#include <memory>
#include <vector>

#include "playback/environment/places/Scenery.h"

/// What the open places have in their skies.
namespace RidizuZO::scenery {

inline constexpr float SkyRadius = 900;

/// Puts a painting of the sky into its texture once it is painted, which is done away from the main thread so that a
/// place opens, and a room's voices go on, without waiting for its sky. Main thread.
class SkyPainting final : public Component {
public:
    SkyPainting(std::shared_future<std::vector<uint8_t>> pixels, std::shared_ptr<Texture> texture);

    /// Waits for the paint, if need be, and puts it in: for a picture of a place that never wakes.
    void Finish();

private:
    void Update() override;

    std::shared_future<std::vector<uint8_t>> _pixels;
    std::shared_ptr<Texture> _texture;  // Until the painting is in.
};

struct StarField {
    int count = 0;
    /// So many more crowd, faintly, around the great circle of this pole.
    int bandCount = 0;
    Vector3 bandPole = axis::Up;
    /// Stars fade out towards this height of their direction; -1 lets them fill the whole sky.
    float horizon = -1;
    /// The "_StarsIntensity" at which they have their own brightness.
    float nominalIntensity = 1;
};

void AddStars(SceneObject& parent, const StarField& field);

/// Where a body stands in the sky, and from where its sun shines as the viewer faces it (-z is from behind them).
struct Apparition {
    float yaw = 0;
    float elevation = 0;
    float degreesAcross = 0;
    Vector3 toSun;
};

/// With Africa, Europe and the Atlantic in view.
void AddEarth(SceneObject& parent, const Apparition& where, float nominalLuminance);

/// A banded giant with rings.
void AddRingedPlanet(SceneObject& parent, const Apparition& where, float nominalLuminance);

/// The glow and the dust of the galaxy, along the great circle of `pole`.
void AddMilkyWay(SceneObject& parent, Vector3 pole, float nominalLuminance);

}  // namespace RidizuZO::scenery
