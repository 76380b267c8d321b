#pragma once

namespace platform {

/// How the views of the two eyes share a frame.
enum class Packing { Mono, SideBySide, TopBottom };
inline constexpr int PackingCount = 3;

/// How one eye's view is laid out. A fisheye's angle does not show in its picture, so there is only one.
enum class Projection { Flat, Dome, Sphere, Fisheye, Cubemap };
inline constexpr int ProjectionCount = 5;

struct Layout {
    Projection projection = Projection::Flat;
    Packing packing = Packing::Mono;

    /// The number by which the app and its library know this layout.
    constexpr int Class() const {
        constexpr int Classes[ProjectionCount][PackingCount] = {
            {2, 5, 8}, {0, 3, 6}, {1, 4, 7}, {11, 12, 13}, {9, 10, 8},  // No cubemap is packed top and bottom.
        };
        return Classes[static_cast<int>(projection)][static_cast<int>(packing)];
    }
};

}  // namespace platform
