/*
 * Hangs two colliders in the scene, each with the component that turns a mesh when its collider is
 * grabbed.
 */
#include "input/drag/DragHandles.h"

#include "input/drag/ScreenPhysicsObject.h"
#include "input/drag/SpherePhysicsObject.h"
#include "platform/scene/Collider.h"
#include "playback/screen/ScreenObjects.h"

namespace RidizuZO {

void BuildDragHandles(const ScreenObjects& screen, SceneObject& textureMesh) {
    auto& sheet = screen.planeMeshTrs->AddChild(std::string(FlatScreenName));
    // The box gets no size here; ScreenPhysicsObject fits it to the picture in LateUpdate.
    sheet.Add<ScreenPhysicsObject>(*screen.cinemaMesh, sheet.Add<BoxCollider>());

    constexpr float Radius = 30;
    auto& sphere = textureMesh.AddChild("SphereCollider");
    sphere.Add<SpherePhysicsObject>(*screen.vrMesh, sphere.Add<SphereCollider>(Radius));
}

}  // namespace RidizuZO
