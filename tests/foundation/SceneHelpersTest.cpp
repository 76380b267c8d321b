#include <gmock/gmock.h>

#include "foundation/helpers/SceneObjects.h"
#include "foundation/helpers/TextFitting.h"
#include "foundation/helpers/Textures.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/graphics/Text.h"
#include "support/Files.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

using namespace HelperScript;

TEST(SceneHelpers, TextsAreCutToTheirLabel) {
    test::Stage stage;
    auto& label = SceneObject::Create("Label").Add<Text>();
    const int digit = static_cast<int>(std::lround(label.Advance(U'0')));

    AddEllipsisToTextEnd(label, "000000", 2, 4 * digit);
    EXPECT_EQ(label.GetText(), "0000\n00");
    AddEllipsisToTextEnd(label, "00000000000000000000", 2, 4 * digit);
    EXPECT_THAT(label.GetText(), testing::MatchesRegex("0000\n0{2,3}\\.\\.\\."));

    SetInputFieldText("a long input 000", "Recenter"_term, label, 3.2f * static_cast<float>(digit), true);
    EXPECT_EQ(label.GetText(), "000");
}

TEST(SceneHelpers, APictureStaysUprightFromFileToTextureAndBack) {
    test::Stage stage;
    const test::TempFolder folder;
    test::Ffmpeg("-f lavfi -i color=red:s=16x8,format=rgb24,pad=16:16:0:0:blue -frames:v 1", folder / "in.png");
    const auto texture = std::get<TextureRegion>(GetSpriteFromImageFile(folder / "in.png").value()).texture;

    constexpr int TopBottom = 8;
    const auto lowerEye = ChangeTextureByType(texture, 0, TopBottom);
    EXPECT_THAT(ReadBack(lowerEye, lowerEye->Size()).At(128, 130), test::IsNear(Color::Hex(0x0000FF)));

    SaveAvatarImage(texture, folder.Path(), "out.png");
    const auto pixels = [&](const char* name) {
        return test::Shell("ffmpeg -v error -i " + test::Quote((folder / name).string()) + " -pix_fmt rgb24 -f md5 -");
    };
    EXPECT_EQ(pixels("out.png"), pixels("in.png"));
}

TEST(SceneHelpers, TheKeyboardStandsBetweenAPanelAndTheUser) {
    test::Stage stage;
    SceneObject& panel = SceneObject::Create("Panel");
    panel.SetPosition({5, 1, 0});
    panel.SetEulerAngles({0, 90, 0});
    panel.SetLocalScale(Vector3(0.5f));

    const auto [position, angles] = CalculateKeyboardTransform(panel, panel, 4, -1);
    EXPECT_LT(glm::distance(position, Vector3(3, 0, 0)), 1e-4);
    EXPECT_NEAR(angles.y, 90, 1e-3);
}

}  // namespace
}  // namespace RidizuZO
