#include "controls/ControlsRig.h"
#include "foundation/ConstValue.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {
namespace {

using ProjectionMenu = ControlsRig;

TEST_F(ProjectionMenu, ReachesEveryLayoutAndTheChoiceWinsNextTime) {
    rig.Run([&](App& app) {
        Play(app, "first");
        ShowPanel(app);
        EXPECT_TRUE(App::Shows("MenuTutorials"));
        app.Click("TextureMenuButton");
        ASSERT_EQ(ConstValue::TextureTypesMap.size(), 23u);
        for (const auto& [layout, type] : ConstValue::TextureTypesMap) {
            app.Click("Category" + EnumName(type.category));
            app.Click((type.category == TextureCategory::Fisheye ? "Fisheye" : "Normal") + EnumName(type.angle));
            app.Click("Direction" + EnumName(type.direction));
            EXPECT_EQ(Screen().GetIndexByCurTextureType(), layout);
        }
    });
    rig.Run([&](App& app) {
        Play(app, "first");
        EXPECT_EQ(Screen().GetIndexByCurTextureType(), 22);
        ShowPanel(app);
        EXPECT_FALSE(App::Shows("MenuTutorials"));
        app.Click("TextureMenuButton");
        app.Click("ResetTextureType");
        EXPECT_EQ(Player().CurrentMediaFileInfo()->UserSetType, Flat);
    });
}

TEST_F(ProjectionMenu, EachFamilyRemembersItsChoicesAndACubemapHasFewer) {
    rig.Run([&](App& app) {
        Play(app, "first");
        ShowPanel(app);
        app.Click("TextureMenuButton");
        const std::pair<const char*, int> steps[] = {
            {"DirectionTopBottom", 8}, {"CategoryFisheye", 13}, {"FisheyeAngle200", 19}, {"CategoryEac", 9},
            {"DirectionTopBottom", 9}, {"NormalAngle180", 9},   {"CategoryNormal", 8},   {"CategoryFisheye", 19},
        };
        for (const auto& [button, layout] : steps) {
            app.Click(button);
            EXPECT_EQ(Screen().GetIndexByCurTextureType(), layout) << button;
        }
    });
}

TEST_F(ProjectionMenu, DetectAppliesWhatTheClassifierSeesInTheFrame) {
    test::Ffmpeg(
        "-f lavfi -i 'mandelbrot=s=320x180:r=5,trim=end_frame=1,loop=200:1,split[a][b];[a][b]vstack,scale=320:180' "
        "-f lavfi -i sine=r=8000 -t 40 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le",
        rig.Storage() / "stacked.mkv");
    rig.Run([&](App& app) {
        Play(app, "stacked");
        ShowPanel(app);
        for (const char* button : {"TextureMenuButton", "CategoryFisheye", "AutoTextureType"}) app.Click(button);
        EXPECT_EQ(Screen().CurTextureDirection(), TextureDirection::TopBottom);

        const VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(Player().CurrentMediaFileInfo()->PathOrUrl);
        EXPECT_EQ(stored->UserSetType, -1);
        EXPECT_EQ(stored->RcgTypeMultiplePic, Screen().GetIndexByCurTextureType());
    });
}

}  // namespace
}  // namespace RidizuZO
