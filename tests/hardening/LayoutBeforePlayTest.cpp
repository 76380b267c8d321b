// A 360° film clicked at once after its folder's first listing, before anything read its layout, opens on a sphere.

#include "platform/native/image/layout/Layout.h"

#include <gmock/gmock.h>

#include "Hardening.h"
#include "peers/samba/SambaServer.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "support/MeshBytes.h"

namespace test {
namespace {

TEST(LayoutBeforePlay, ASphericalFilmClickedAtItsFirstListingOpensOnASphere) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    TempFolder made;
    // Its name says nothing: only the spherical video box of the file tells the layout.
    const std::string plain =
        ReadFile(Ffmpeg("-f lavfi -i testsrc=s=320x160:r=25:d=20 -pix_fmt yuv420p -c:v libx264", made / "plain.mp4"));
    const std::string equirectangular = Box("equi", BigEndian(0, 4) + BigEndian(0, 8) + BigEndian(0, 8));
    const std::string sphere =
        Box("sv3d", Box("svhd", BigEndian(0, 5)) + Box("proj", Box("prhd", std::string(16, '\0')) + equirectangular));
    WriteFile(server.Share("Public") / "Holiday.mp4", WithVideoBoxes(plain, sphere));

    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Public");
        ClickTile(app, "Holiday");
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        ASSERT_TRUE(app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING; }));
        const int sphereClass = platform::Layout{platform::Projection::Sphere, platform::Packing::Mono}.Class();
        EXPECT_EQ(VideoTextureManager::Singleton()->GetIndexByCurTextureType(), sphereClass);
    });
}

}  // namespace
}  // namespace test
