/*
 * Places quads, lines and blits in small scenes, reads pixels back and compares them with expected
 * colours. Tests on the Render fixture fill the scene of its stage and look through an eye, at a
 * picture position or at a point in the world; some draw into render targets of their own instead.
 * Several change an object between two looks, so the order of their statements matters. The Shapes
 * test works on mesh data alone.
 */
#include <gtest/gtest.h>

#include "platform/headset/CameraRig.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelCopy.h"
#include "support/Stage.h"

namespace platform {
namespace {

using test::IsNear;

constexpr Color Red{1, 0, 0}, Green{0, 1, 0}, Blue{0, 0, 1};

class Render : public testing::Test {
protected:
    static MeshRenderer& AddQuad(Vector3 position, std::shared_ptr<Material> material) {
        SceneObject& quad = SceneObject::Create("Quad");
        quad.SetLocalPosition(position);
        return quad.Add<MeshRenderer>(Mesh::Create(shapes::Quad()), std::move(material));
    }

    /// Red and green in the bottom row, blue and white above them.
    static std::shared_ptr<Texture> FourColors() {
        const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        return Texture::Create({2, 2}, pixels, {.format = TextureFormat::Srgb8, .filter = TextureFilter::Nearest});
    }

    test::Stage stage{{.headset = {.eyeSize = {160, 90}}}};
};

TEST_F(Render, SpaceIsLeftHandedAndTexturesStartAtTheBottom) {
    AddQuad({1, 0.5f, 2}, Material::Unlit(Color::White(), FourColors()));
    const Snapshot picture = stage.Look();
    // Going right turns red to green, and going up turns red to blue. The last sample, (50, 35),
    // is (110, 55) mirrored through the picture's centre at (80, 45), so it would be lit if both
    // axes were flipped.
    EXPECT_THAT(picture.At(110, 55), IsNear(Red));
    EXPECT_THAT(picture.At(130, 55), IsNear(Green));
    EXPECT_THAT(picture.At(110, 75), IsNear(Blue));
    EXPECT_THAT(picture.At(50, 35), IsNear(Color::Black()));
}

TEST_F(Render, AnOffCentreViewDrawsPointsWhereItProjectsThem) {
    AddQuad({1, 0.5f, 2}, Material::Unlit(Red)).Object().SetLocalScale(0.2f);
    Camera& camera = SceneObject::Create("Camera").Add<Camera>();
    camera.fieldOfView = {.left = -0.2f, .right = 0.8f, .down = -0.75f, .up = 0.5f};
    RenderTarget target({100, 100}, {.depth = true});
    camera.Render(target.GetViewport(), Eye::Left);

    // Per unit of depth the point lies 0.5 to the right and 0.25 up. That is (0.5 + 0.2) / 1 = 0.7
    // of the width and (0.25 + 0.75) / 1.25 = 0.8 of the height, or pixel (70, 80) of the target.
    EXPECT_LT(glm::distance(camera.WorldToViewportPoint({1, 0.5f, 2}), Vector3(0.7f, 0.8f, 2)), 1e-4f);
    EXPECT_THAT(target.Read().At(70, 80), IsNear(Red));
}

TEST_F(Render, ColoursComeOutAsGivenAndBlendAsLight) {
    AddQuad({-1, 0, 2}, Material::Unlit(Color::Hex(0x204080)));
    AddQuad({0, 0, 2}, Material::Unlit(Color::White(), Texture::Solid(Color::Hex(0x204080))));
    AddQuad({1, 0, 2}, Material::Unlit(Color::Grey(1, 0.5f)));
    EXPECT_THAT(stage.ColorAt({-1, 0, 2}), IsNear(Color::Hex(0x204080), 0.005f));
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Color::Hex(0x204080), 0.005f));
    // Half of white over black is 0.5 in linear light, which sRGB encodes as about 0.735. Blending
    // the encoded values would give 0.5.
    EXPECT_THAT(stage.ColorAt({1, 0, 2}), IsNear(Color::Grey(0.735f)));
}

TEST_F(Render, EachEyeSeesItsOwnLayer) {
    AddQuad({0, 0, 2}, Material::Unlit(Red)).Object().SetLayer(Layer::LeftEye);
    AddQuad({0, 0, 3}, Material::Unlit(Green)).Object().SetLayer(Layer::RightEye);
    EXPECT_THAT(stage.ColorAt({0, 0, 2}, Eye::Left), IsNear(Red));
    EXPECT_THAT(stage.ColorAt({0, 0, 2}, Eye::Right), IsNear(Green));
}

TEST_F(Render, TransparentThingsGoByQueueThenSortingOrderThenDistance) {
    const auto add = [](float z, Color color) -> MeshRenderer& {
        // With an alpha just under 1 the quads still count as transparent, yet the last one drawn
        // covers nearly all beneath it, so the colour read tells which came last.
        return AddQuad({0, 0, z}, Material::Unlit(color.WithAlpha(0.999f)));
    };
    MeshRenderer& nearest = add(2, Red);
    MeshRenderer& middle = add(3, Green);
    MeshRenderer& farthest = add(4, Blue);
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Red));
    middle.sortingOrder = 1;
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Green));
    farthest.material->state.queue = queue::Overlay;
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Blue));
    nearest.material = Material::Unlit(Red);
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Red)) << "An opaque thing hides what is behind it";
    nearest.Object().Destroy();
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Blue));
}

TEST_F(Render, PropertiesDoNotLeakBetweenRenderersOfOneShader) {
    const auto shared = Material::Unlit(Color::White(), FourColors());
    // This maps u to 0.5..1 and v to 1..0.5, so the whole quad shows the white texel. At (-0.3,
    // -0.3) the quad's own coordinates of 0.2 become 0.6 and 0.9; unmapped, that spot would be
    // red.
    shared->SetTextureScale("_MainTex", {0.5f, -0.5f});
    shared->SetTextureOffset("_MainTex", {0.5f, 1});
    AddQuad({-1, 0, 2}, shared).properties.SetColor("_Color", Green);
    AddQuad({0, 0, 2.1f}, shared);
    AddQuad({1, 0, 2.2f}, Material::Unlit(Blue));
    EXPECT_THAT(stage.ColorAt({-1, 0, 2}), IsNear(Green));
    EXPECT_THAT(stage.ColorAt({-0.3f, -0.3f, 2.1f}), IsNear(Color::White()));
    EXPECT_THAT(stage.ColorAt({1, 0, 2.2f}), IsNear(Blue));
}

TEST_F(Render, AnExternalTextureCanBePointedElsewhere) {
    const auto red = Texture::Solid(Red), green = Texture::Solid(Green);
    auto external = Texture::External(red->Handle(), {1, 1});
    AddQuad({0, 0, 2}, Material::Unlit(Color::White(), external));
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Red));
    // The material keeps the same texture object, so the next draw has to pick up the new handle
    // from it.
    external->SetExternal(green->Handle());
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Green));
}

TEST_F(Render, BlitsCropAndMipmapsFollow) {
    RenderTarget target({8, 8}, {.texture = {.mipmaps = true}});
    Blit(FourColors(), target, {0, 0.5f, 0.5f, 0.5f});
    EXPECT_THAT(ReadBack(target.GetTexture(), {1, 1}).At(0, 0), IsNear(Blue));

    Blit(FourColors(), target);
    EXPECT_THAT(target.Read().At(7, 0), IsNear(Green));
    // Each channel is full in two of the four colours, so the average is 0.5 in linear light.
    // Mipmaps left over from the first blit would still give blue.
    EXPECT_THAT(ReadBack(target.GetTexture(), {1, 1}).At(0, 0), IsNear(Color::Grey(0.735f)));
}

// An external texture such as the player's is made with a nominal size: what counts is what the driver holds.
TEST_F(Render, StoredPixelsAreCopiedAsTheyAreOnlyBetweenTexturesHeldAtOneSizeAndFormat) {
    RenderTarget source({2, 2});
    Blit(FourColors(), source);
    const auto nominal = Texture::External(source.GetTexture()->Handle(), {1, 1});
    RenderTarget same({2, 2});
    EXPECT_TRUE(CopyStoredPixels(*nominal, *same.GetTexture()));
    EXPECT_EQ(same.Read().rgba, source.Read().rgba);

    // Each refusal has a single cause: one target differs in size, the other in format. The pixels
    // saved beforehand show that a refused copy writes nothing.
    RenderTarget larger({4, 4}), deeper({2, 2}, {.texture = {.format = TextureFormat::Rgba16F}});
    const std::vector<uint8_t> before = larger.Read().rgba;
    EXPECT_FALSE(CopyStoredPixels(*source.GetTexture(), *larger.GetTexture()));
    EXPECT_EQ(larger.Read().rgba, before);
    EXPECT_FALSE(CopyStoredPixels(*source.GetTexture(), *deeper.GetTexture()));
}

TEST_F(Render, BadPixelsAndMeshesAreRefused) {
    const uint8_t tooFew[15] = {};
    EXPECT_THROW(Texture::Create({2, 2}, tooFew), std::invalid_argument);
    EXPECT_THROW(Texture::Create({Texture::MaxSize() + 1, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh({.vertices = {{}, {}}, .indices = {0, 1, 2}}), std::invalid_argument);
}

TEST_F(Render, BackFacesAreHiddenButMirroredObjectsAreNot) {
    SceneObject& quad = AddQuad({0, 0, 2}, Material::Unlit(Red)).Object();
    // Mirroring along one axis reverses the winding, so culling has to allow for it or the quad
    // would vanish here.
    quad.SetLocalScale({-1, 1, 1});
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Red));
    quad.SetLocalEulerAngles({0, 180, 0});
    EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Color::Black()));
}

TEST_F(Render, ALineTurnsItsFaceToTheEye) {
    auto& line = SceneObject::Create("Line").Add<LineRenderer>();
    line.points = {{-1, 0, 2}, {0, 0, 2}, {1, 0.5f, 3}};
    line.startWidth = line.endWidth = 0.2f;
    // Half the width is 0.1, so 0.06 above the first segment is on the line and 0.2 is off it.
    EXPECT_THAT(stage.ColorAt({-0.5f, 0.06f, 2}), IsNear(Color::White()));
    EXPECT_THAT(stage.ColorAt({-0.5f, 0.2f, 2}), IsNear(Color::Black()));
}

TEST(Shapes, FaceOutwardsAndHaveTheirVolume) {
    constexpr float Pi = 3.14159265f;
    MeshBuilder mirrored;
    mirrored.Add(shapes::Box({1, 1, 1}), {.angles = {10, 20, 30}, .scale = {-2, 1, 1}});
    // The rounded box is a core of 1, six slabs adding 3, twelve quarter cylinders adding 3 pi / 4
    // and eight corners adding pi / 6. The capsule's height of 4 includes its caps. The mirrored
    // box must come out at +2, not -2, so its winding has to be turned back when it is added.
    const std::pair<MeshData, float> cases[] = {
        {shapes::Box({1, 2, 3}), 6},
        {shapes::RoundedBox({2, 2, 2}, 0.5f, 6), 1 + 3 + 3 * Pi / 4 + Pi / 6},
        {shapes::Sphere(1, 64), 4 * Pi / 3},
        {shapes::Cylinder(1, 2, 64), 2 * Pi},
        {shapes::Capsule(1, 4, 64), 2 * Pi + 4 * Pi / 3},
        {shapes::Torus(2, 0.5f, 128), Pi * Pi},
        {shapes::InsideOut(shapes::Box({1, 1, 1})), -1},
        {mirrored.Data(), 2},
    };
    for (const auto& [mesh, expected] : cases) {
        float volume = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                         &c = mesh.vertices[mesh.indices[i + 2]];
            const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Each triangle spans a signed tetrahedron with the origin. Over a closed mesh they
            // sum to the enclosed volume, positive when the faces wind outwards.
            volume += glm::dot(a.position, face) / 6;
            if (glm::length(face) > 1e-5f) ASSERT_GT(glm::dot(glm::normalize(face), a.normal), 0.9f) << expected;
        }
        EXPECT_NEAR(volume, expected, std::abs(expected) * 0.02f);
    }
}

}  // namespace
}  // namespace platform
