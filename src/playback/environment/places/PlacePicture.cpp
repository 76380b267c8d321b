#include "playback/environment/places/PlacePicture.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "playback/environment/RectangleLightPass.h"
#include "playback/environment/places/Heavens.h"
#include "playback/environment/places/Places.h"

namespace RidizuZO {
namespace {

constexpr float VerticalDegrees = 68;

/// In the place's own space, once its root has been turned by `rootYaw`.
struct Shot {
    float rootYaw;
    Vector3 eye;
    Vector3 angles;
    Vector3 screen;
    Vector2 screenSize;
};

Shot ShotOf(SceneModelNames scene) {
    switch (scene) {
        case SceneModelNames::CinemaSceneModel_3Cam: return {180, {0, 0, 0}, {0, 0, 0}, {0, 2.1f, 19.8f}, {17.8f, 10}};
        case SceneModelNames::IMAXCinemaScene: return {0, {0, 0, 0.8f}, {-2, 0, 0}, {0, 3.8f, 23.8f}, {19.6f, 13.7f}};
        case SceneModelNames::VoidBackground: return {0, {}, {0, 0, 0}, {0, 1.9f, 19.9f}, {17.8f, 10}};
        default: return {0, {}, {-6, 14, 0}, {0, 1.9f, 24}, {17.8f, 10}};
    }
}

/// Stands in for a film: a sky at sunrise.
std::shared_ptr<Texture> Film() {
    constexpr std::array<uint8_t, 9> Rows{236, 178, 132, 150, 156, 206, 78, 116, 190};
    return Texture::Create({1, 3}, Rows, {.format = TextureFormat::Srgb8});
}

View ViewFrom(const Shot& shot, Vector2 size) {
    // The vertical angle is fixed, so a wider picture shows more at the sides.
    const Matrix4 clipFromEye = glm::perspectiveLH_NO(glm::radians(VerticalDegrees), size.x / size.y, 0.1f, 2000.0f);
    return {.position = shot.eye, .clipFromWorld = clipFromEye * Pose{shot.eye, Euler(shot.angles)}.Inverse().Matrix()};
}

}  // namespace

std::shared_ptr<Texture> TakePictureOf(SceneModelNames scene, Vector2Int size) {
    const Shot shot = ShotOf(scene);
    SceneObject& studio = SceneObject::Create("Studio");
    // Must come before the copy is made, so that its scripts find themselves under an inactive
    // parent and do not wake.
    studio.SetActive(false);
    // Throws for a scene that has no template, such as Lobby.
    SceneObject& place = Instantiate(EnvironmentTemplate(scene).value(), &studio);
    place.SetEulerAngles({0, shot.rootYaw, 0});
    // The sky has to be complete now, as no later frame will come to finish it.
    for (scenery::SkyPainting* painting : place.GetAllInChildren<scenery::SkyPainting>()) painting->Finish();

    auto parts = place.GetAllInChildren<MeshRenderer>();
    // Leaves out what is switched off in the template, such as the chair rows for other seats. It
    // asks for the parent's own flag, since under the inactive studio nothing counts as active in
    // the hierarchy.
    std::erase_if(parts, [](const MeshRenderer* part) { return !part->Object().Parent()->IsActiveSelf(); });
    // Stable, so parts of the same queue keep the order in which they were found.
    std::ranges::stable_sort(parts, {}, [](const MeshRenderer* part) { return part->material->state.queue; });
    std::vector<std::shared_ptr<Material>> materials;
    for (const MeshRenderer* part : parts) materials.push_back(part->material);

    const auto film = Film();
    const Pose worldFromScreen{shot.screen};
    // Goes before the drawing, which uses the materials that it lights.
    RectangleLightPass().Execute(film, 0, {worldFromScreen, shot.screenSize, 2, 0.04f}, materials);

    // Twice the size, for the mipmaps to smooth its edges.
    RenderTarget target(size * 2, {.texture = {.mipmaps = true}, .depth = true});
    {
        DrawContext context(target.GetViewport(), ViewFrom(shot, size), Color::Black());
        for (MeshRenderer* part : parts) part->Draw(context);
        const Mesh screen(shapes::Quad(shot.screenSize));
        context.Draw(screen.OnGpu(), *Material::Unlit(Color::White(), film), worldFromScreen.Matrix());
    }
    target.Resolve();
    // Only after the drawing, because `parts` holds plain pointers into the copy.
    studio.Destroy();
    return target.GetTexture();
}

}  // namespace RidizuZO
