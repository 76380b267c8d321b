/*
 * Pairs the function that builds an environment with the name its scene goes by. Looking up a
 * template builds nothing yet.
 */
#include "playback/environment/places/Places.h"

#include "foundation/ConstValue.h"

namespace RidizuZO {

std::optional<Template> EnvironmentTemplate(SceneModelNames scene) {
    using enum SceneModelNames;
    static const std::map<SceneModelNames, void (*)(SceneObject&)> builders{
        {CinemaSceneModel_3Cam, BuildCinema}, {VoidBackground, BuildVoid},         {SpaceScene, BuildSpace},
        {LunarCinemaMesh, BuildMoon},         {IMAXCinemaScene, BuildGiantScreen},
    };
    const auto builder = builders.find(scene);
    if (builder == builders.end()) return std::nullopt;
    // `at` throws if the name is missing, so a new environment needs an entry in both maps.
    return Template{ConstValue::VideoPlaySceneMap.at(scene), builder->second};
}

}  // namespace RidizuZO
