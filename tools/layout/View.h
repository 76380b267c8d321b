#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "Dice.h"
#include "platform/native/image/RgbImage.h"

namespace training {

using platform::ImageSize;
using platform::RgbImage;

/// Red, green and blue from 0 to 255.
using Colour = glm::vec3;

/// What the eyes see, at a point from (0, 0) at the top left to (1, 1). `eye` is -1 for the left, 1 for the right and
/// 0 when there is only one.
using View = std::function<Colour(glm::vec2 at, float eye)>;

/// The pictures that views are made from. They outlive every view.
struct Scenes {
    std::vector<RgbImage> photos;
    std::vector<RgbImage> documents;
    std::vector<RgbImage> spheres;
    std::vector<RgbImage> madeSpheres;  ///< Rooms and landscapes put together from the photos.
};

/// Interpolates, and wraps round horizontally when asked to.
Colour Sample(const RgbImage& image, glm::vec2 at, bool wraps = false);

RgbImage Render(const View& view, ImageSize size, float eye = 0);

Colour AnyColour(Dice& dice);

/// How far apart the eyes see each point: a smooth landscape of depth with a few near objects, from about -1 to 1.
std::function<float(glm::vec3)> AnyDepth(Dice& dice);

// `aspect` is the view's true width over its height.

/// A frame of an ordinary film or photograph.
View AnyPhoto(const Scenes& scenes, Dice& dice, float aspect);

/// Flat pictures that have something in common with other layouts: bars, mirrors, tiles, slides, discs, panoramas.
View AnyLookalike(const Scenes& scenes, Dice& dice, float aspect);

/// What one eye of a flat stereo film or photograph may show.
View AnyStereoFilm(const Scenes& scenes, Dice& dice, float aspect);

View AnySphere(const Scenes& scenes, Dice& dice);
View AnyDome(const Scenes& scenes, Dice& dice);
View AnyFisheye(const Scenes& scenes, Dice& dice, float aspect, bool isStereo);
View AnyCubemap(const Scenes& scenes, Dice& dice);

/// What an ordinary or panoramic camera would have seen of a sphere.
View AnyViewOfSphere(const Scenes& scenes, Dice& dice, float aspect);
View AnyPanorama(const Scenes& scenes, Dice& dice, float aspect);

/// A sphere whose six sides are photos.
RgbImage MakeSphere(const Scenes& scenes, Dice& dice);

}  // namespace training
