/*
 * Builds the tree of scene objects that makes up the screen and picks the pair of renderers that
 * shows a projection. BuildTextureMesh runs the steps in order, each filling its fields of one
 * ScreenObjects and hanging its objects below those of earlier steps. The finished set then moves
 * into VideoTextureManager, which owns it from there on. Both eyes' surfaces share a mesh but have
 * their own material, and the layers keep the eyes apart. Only the planes are left active by the
 * building steps here; curves, spheres, domes, cubemaps and masks start switched off.
 */
#include "playback/screen/ScreenObjects.h"

#include "input/drag/DragHandles.h"
#include "platform/render/MeshBuilder.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/SubtitleUpdateScript.h"

namespace RidizuZO {
namespace {

/// Gives the curved screen the picture's shape, which its arc lengths lack, and the flat screen's apparent height.
constexpr Vector3 CurveScale{0.85f, 1.32f, 1};

// Calls `build` once for each eye and keeps references to what it returns, so `build` has to
// return a reference to something that the scene owns. The index it receives matches the order of
// EyePair::Both, which lets callers pick the matching material or parent.
template <class Build>
auto ForEachEye(Build build) {
    using Part = Ref<std::remove_reference_t<decltype(build("", Layer::LeftEye, 0))>>;
    // The braces guarantee that the left object is built before the right one.
    return EyePair<Part>{build("Left", Layer::LeftEye, 0), build("Right", Layer::RightEye, 1)};
}

MeshRenderer& AddSurface(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material) {
    return parent.AddChild(std::move(name)).Add<MeshRenderer>(std::move(mesh), std::move(material));
}

void BuildFlatScreen(ScreenObjects& screen) {
    screen.cinemaMesh = screen.mesh->AddChild("CinemaMesh");
    screen.planeMeshTrs = screen.cinemaMesh->AddChild("PlaneMesh");

    const auto materials = screen.materials.For(TextureCategory::Normal, TextureAngleType::NoVR).Both();
    const auto plane = Mesh::Create(ProjectionMeshes::Plane());
    screen.planes = ForEachEye([&](const std::string& side, Layer layer, int eye) -> MeshRenderer& {
        MeshRenderer& surface = AddSurface(*screen.planeMeshTrs, side + "Plane", plane, materials[eye]);
        surface.Object().SetLayer(layer);
        // Plane() is made mirrored in x, and this half turn makes the picture read rightly.
        surface.Object().SetLocalEulerAngles({0, 180, 0});
        return surface;
    });

    // Below a plane, a curve shares its roll, and z runs back towards the viewer: to the curve's centre.
    const auto curve = Mesh::Create({});
    // Both curves share one mesh, which starts empty, and use the planes' materials, so a layout
    // set for the flat screen holds for either shape.
    screen.curves = ForEachEye([&](const std::string& side, Layer, int eye) -> MeshRenderer& {
        MeshRenderer& surface = AddSurface(screen.planes.Both()[eye]->Object(), side + "Curve", curve, materials[eye]);
        // Together with the plane's own half turn this makes a full turn, so the curve's z axis
        // points the same way as that of PlaneMesh.
        surface.Object().SetLocalEulerAngles({0, 180, 0});
        surface.Object().SetLocalScale(CurveScale);
        // While the left curve is off, ScreenObjects::For answers with the planes.
        surface.Object().SetActive(false);
        return surface;
    });
}

void BuildWrapAround(ScreenObjects& screen) {
    screen.vrMesh = screen.mesh->AddChild("VRMesh");
    screen.sphereTrs = screen.vrMesh->AddChild("Sphere");
    // The containers carry the eye's layer and give the sphere, dome and cubemap of one eye a
    // common parent, so moving a container moves whichever of them is shown.
    screen.sphereContainers = ForEachEye([&](const std::string& side, Layer layer, int) -> SceneObject& {
        SceneObject& container = screen.sphereTrs->AddChild(side + "Sphere");
        container.SetLayer(layer);
        return container;
    });

    const auto addPair = [&](const char* name, const std::shared_ptr<Mesh>& mesh, TextureCategory category) {
        // The angle only has to differ from `NoVR`, which would select the plane's materials for
        // `Normal`; the other categories ignore it.
        const auto materials = screen.materials.For(category, TextureAngleType::Angle360).Both();
        return ForEachEye([&](const std::string&, Layer, int eye) -> MeshRenderer& {
            MeshRenderer& surface = AddSurface(*screen.sphereContainers.Both()[eye], name, mesh, materials[eye]);
            surface.Object().SetActive(false);
            return surface;
        });
    };
    screen.spheres = addPair("Normal", Mesh::Create(ProjectionMeshes::Sphere()), TextureCategory::Normal);
    // The domes have no mesh yet, since it depends on the lens: the ones to choose from are in
    // `stockDomes`.
    screen.domes = addPair("Dome", nullptr, TextureCategory::Fisheye);
    screen.cubemaps = addPair("Eac", Mesh::Create({}), TextureCategory::Eac);

    using enum TextureAngleType;
    for (const auto& [angleType, degrees] :
         {std::pair{Angle180, 180.0f}, {Angle190, 190}, {Angle200, 200}, {Angle220, 220}}) {
        // The yaw is stored beside its mesh because the two belong together: 90 for the dome of
        // 180 degrees and -90 for the wider ones.
        screen.stockDomes[angleType] = {Mesh::Create(ProjectionMeshes::Dome(degrees)),
                                        ProjectionMeshes::DomeYaw(degrees)};
    }
}

// Has to run after the flat and the wrap-around parts, as it hangs its objects below PlaneMesh and
// VRMesh.
void BuildLayerCarriers(ScreenObjects& screen) {
    screen.overlayPlaneMesh = screen.planeMeshTrs->AddChild("OverlayPlaneMesh");
    screen.overlayPlaneGo = screen.overlayPlaneMesh->AddChild("OverlayPlane");
    screen.overlaySphereGo = screen.vrMesh->AddChild("OverlaySphereMesh").AddChild("OverlaySphere");

    const auto hole = Material::Unlit(Color::Clear());
    // The masks take the screen's own render state, so they are drawn at the screen's place in the
    // order and are not hidden by depth either.
    hole->state = ScreenMaterials::State;
    // As large as Plane(), so the hole matches the flat picture under the same scale.
    const auto quad = Mesh::Create(shapes::Quad(Vector2(ProjectionMeshes::PlaneSize)));
    screen.underlayMaskQuad = AddSurface(*screen.overlayPlaneMesh, "UnderlayMaskQuad", quad, hole);
    screen.underlayMaskCurve = AddSurface(*screen.overlayPlaneMesh, "UnderlayMaskCurve", Mesh::Create({}), hole);
    screen.underlayMaskCurve->Object().SetLocalEulerAngles({0, 180, 0});
    for (const auto& mask : {screen.underlayMaskQuad, screen.underlayMaskCurve}) mask->Object().SetActive(false);
}

}  // namespace

// The category decides first, and the angle type counts only for `Normal`. For the flat screen the
// left curve's own switch speaks for both eyes, so the two curves have to be switched together.
const ScreenObjects::Renderers& ScreenObjects::For(TextureCategory category, TextureAngleType angleType) const {
    if (category == TextureCategory::Eac) return cubemaps;
    if (category == TextureCategory::Fisheye) return domes;
    if (angleType != TextureAngleType::NoVR) return spheres;
    return curves.left->Object().IsActiveSelf() ? curves : planes;
}

void BuildTextureMesh(SceneObject& textureMesh) {
    ScreenObjects screen;
    screen.mesh = textureMesh.AddChild("Mesh");
    BuildFlatScreen(screen);
    BuildWrapAround(screen);
    BuildLayerCarriers(screen);
    // Needs the finished tree, and has to come before the move below, after which `screen` must
    // not be used.
    BuildDragHandles(screen, textureMesh);
    textureMesh.Add<VideoTextureManager>(std::move(screen));
    BuildSubtitles(textureMesh);
}

}  // namespace RidizuZO
