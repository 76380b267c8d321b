#include "rooms/avatar/RoomSpawnPoints.h"

#include <cmath>
#include <numbers>

namespace RidizuZO {
namespace {

struct Row {
    float spacing;         ///< Between two seats, in metres.
    float screenDistance;  ///< From the middle seat to the screen, along z.
};

Row RowOf(SceneModelNames scene) {
    switch (scene) {
        // The halls' chairs stand 0.72 m apart, and the giant screen is farther away.
        case SceneModelNames::CinemaSceneModel_3Cam: return {0.72f, 10};
        case SceneModelNames::IMAXCinemaScene: return {0.72f, 18};
        // In the open places the members stand well apart, as on a terrace.
        case SceneModelNames::VoidBackground: return {1.1f, 8};
        case SceneModelNames::SpaceScene:
        case SceneModelNames::LunarCinemaMesh: return {1.2f, 12};
        default: return {1, 8};
    }
}

}  // namespace

std::vector<Pose> RoomSpawnPoints(SceneModelNames scene) {
    const Row row = RowOf(scene);
    std::vector<Pose> points;
    for (const int seat : {0, 1, -1, 2, -2}) {
        const float x = static_cast<float>(seat) * row.spacing;
        const float yaw = -std::atan2(x, row.screenDistance) * 180 / std::numbers::pi_v<float>;
        points.push_back({{x, 0, 0}, Euler(0, yaw, 0)});
    }
    return points;
}

}  // namespace RidizuZO
