#pragma once

#include "platform/render/MeshRenderer.h"
#include "playback/screen/ScreenMaterials.h"

namespace RidizuZO {

/// What the screen is made of, as its template hands it to `VideoTextureManager`.
///
///     TextureMesh
///       Mesh                      z: the zoom
///         CinemaMesh              tilt, drag, frame lock, height and scale of the flat screen
///           PlaneMesh             its place for the scene and the seat; its aspect
///             LeftPlane           its roll
///               LeftCurve
///             OverlayPlaneMesh    the roll of the flat layer, with its masks
///         VRMesh                  tilt, drag and height of the pictures that wrap around
///           Sphere                their roll
///             LeftSphere          the 3D offset
///               Normal, Dome, Eac
///           OverlaySphereMesh     the roll of the layer that wraps around
///
/// Each left object has its twin on the right eye's layer.
struct ScreenObjects {
    using Renderers = EyePair<Ref<MeshRenderer>>;

    struct Dome {
        std::shared_ptr<Mesh> mesh;
        float yaw = 0;
    };

    Ref<SceneObject> mesh;
    Ref<SceneObject> cinemaMesh;
    Ref<SceneObject> planeMeshTrs;
    Renderers planes;
    Renderers curves;

    Ref<SceneObject> vrMesh;
    Ref<SceneObject> sphereTrs;
    EyePair<Ref<SceneObject>> sphereContainers;
    Renderers spheres;
    Renderers domes;
    Renderers cubemaps;

    Ref<SceneObject> overlayPlaneMesh;
    Ref<SceneObject> overlayPlaneGo;
    Ref<SceneObject> overlaySphereGo;

    /// They cut the hole in the scene through which a flat layer shows.
    Ref<MeshRenderer> underlayMaskQuad;
    Ref<MeshRenderer> underlayMaskCurve;

    ScreenMaterials materials;

    /// The fisheye meshes by angle type. A file's own mesh may stand in for one.
    std::map<TextureAngleType, Dome> stockDomes;

    /// The pair that shows a projection.
    const Renderers& For(TextureCategory category, TextureAngleType angleType) const;
};

}  // namespace RidizuZO
