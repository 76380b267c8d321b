#pragma once

#include "playback/environment/HallScripts.h"
#include "playback/environment/places/Scenery.h"

namespace RidizuZO::scenery {

/// Raked rows that curve round a screen towards +z, in three blocks with two aisles. Rows count from the front.
struct Seating {
    /// The floor, 1.2 m below the eyes of whoever sits in the middle of the first row.
    Vector3 front;
    int rows = 0;
    float rowDepth = 0;
    float rowRise = 0;
    int centreSeats = 0;  ///< Odd, so that there is a middle seat.
    int sideSeats = 0;
    float halfWidth = 0;  ///< Of the hall.
    Color upholstery;
    Color shell;
    Color carpet;

    /// The height of the rake at some depth of the hall, level before the first row and behind the last.
    float FloorAt(float z) const;

    /// The carpeted tiers, unlit.
    MeshData Tiers() const;

    /// The lit edges of the steps in the aisles, in white.
    MeshData StepLights() const;

    /// Adds the chairs once for each seat that the user can take, finer near that seat, and returns the three sets, of
    /// which the middle one is active. Each row is a part of its own, so that those behind the viewer cost nothing.
    HallScript::RowModels AddChairs(SceneObject& hall, const HallScript::Offsets& offsets, const Lighting& lighting,
                                    const std::shared_ptr<Material>& material) const;
};

}  // namespace RidizuZO::scenery
