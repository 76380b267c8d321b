// A 360° film clicked at once after its folder's first listing, before anything read its layout, opens on a sphere;
// and one that turns up when its folder is entered again gets its layout and thumbnail without a refresh.

#include "platform/native/image/layout/Layout.h"

#include <set>

#include <gmock/gmock.h>

#include "Hardening.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "peers/dlna/MediaServers.h"
#include "peers/samba/SambaServer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/core/Clock.h"
#include "platform/ui/graphics/Image.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "support/MeshBytes.h"

namespace test {
namespace {

/// A film whose name says nothing: only the spherical video box of the file tells the layout.
std::string SphericalFilm(const TempFolder& made) {
    const std::string plain =
        ReadFile(Ffmpeg("-f lavfi -i testsrc=s=320x160:r=25:d=20 -pix_fmt yuv420p -c:v libx264", made / "plain.mp4"));
    const std::string equirectangular = Box("equi", BigEndian(0, 4) + BigEndian(0, 8) + BigEndian(0, 8));
    const std::string sphere =
        Box("sv3d", Box("svhd", BigEndian(0, 5)) + Box("proj", Box("prhd", std::string(16, '\0')) + equirectangular));
    return WithVideoBoxes(plain, sphere);
}

TEST(LayoutBeforePlay, ASphericalFilmClickedAtItsFirstListingOpensOnASphere) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    TempFolder made;
    WriteFile(server.Share("Public") / "Holiday.mp4", SphericalFilm(made));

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

/// Whether the tile of that name shows its thumbnail, and the library holds the film's size and a layout: read from
/// the file, or, where the server gave the size and so nothing reads the file, judged from its frame.
bool IsReady(App& app, const std::string& name, bool isReadFromFile = true) {
    const Image& thumbnail = *Tile(app, name).Slots().ThumbnailImage;
    const VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(Tile(app, name).FileInfo()->PathOrUrl);
    return thumbnail.HasSprite() && stored && stored->Width > 0 &&
           (stored->RcgTypeMetaInfo != -1 || (!isReadFromFile && stored->RcgTypeDefault != -1));
}

/// What the tile and the library hold, for a failure.
std::string Readiness(App& app, const std::string& name) {
    const Image& thumbnail = *Tile(app, name).Slots().ThumbnailImage;
    const VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(Tile(app, name).FileInfo()->PathOrUrl);
    return fmt::format("{}: thumbnail {}, width {}, layout read {}, judged {}", name, thumbnail.HasSprite(),
                       stored ? stored->Width : -1, stored ? stored->RcgTypeMetaInfo : -2,
                       stored ? stored->RcgTypeDefault : -2);
}

TEST(LayoutBeforePlay, AFilmThatTurnsUpWhenItsWebDavFolderIsEnteredAgainGetsItsLayoutAndThumbnail) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    TempFolder made;
    const std::string film = SphericalFilm(made);
    WriteFile(server.Folder() / "Films" / "First.mp4", film);
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddWebDavServer(app, server);
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return IsReady(app, "First"); })) << Readiness(app, "First");
        app.PressBack();
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading(); }));
        WriteFile(server.Folder() / "Films" / "Second.mp4", film);
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return NamesOn().size() == 2; }));
        EXPECT_TRUE(app.Until([&] { return IsReady(app, "Second"); })) << Readiness(app, "Second");
    });
}

TEST(LayoutBeforePlay, AFilmThatTurnsUpWhenItsMediaServerFolderIsEnteredAgainGetsItsLayoutAndThumbnail) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    PrivateNetwork network("lay");
    if (!network.IsMade()) GTEST_SKIP() << "no permission to make network namespaces";
    ASSERT_TRUE(network.EnterClient());
    TempFolder media, made;
    const std::string film = SphericalFilm(made);
    WriteFile(media / "Films" / "First.mp4", film);
    MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Living Room",
                       "4d696e69-444c-164e-9d41-00000000f11e", 1, {.seesNewFiles = true});
    BrowserRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        ClickTile(app, "Living Room");
        ClickTile(app, "Browse Folders");
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return IsReady(app, "First", false); })) << Readiness(app, "First");
        app.PressBack();
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading(); }));
        WriteFile(media / "Films" / "Second.mp4", film);
        // minidlna lists it once it has read it.
        ASSERT_TRUE(Eventually([&] { return server.ItemCount() == 2; }));
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return NamesOn().size() == 2; }));
        EXPECT_TRUE(app.Until([&] { return IsReady(app, "Second", false); })) << Readiness(app, "Second");
    });
}

TEST(LayoutBeforePlay, AFilmThatTurnsUpWhenItsSmbFolderIsEnteredAgainGetsItsLayoutAndThumbnail) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    TempFolder made;
    const std::string film = SphericalFilm(made);
    const std::filesystem::path folder = server.Share("Public") / "Films";
    WriteFile(folder / "First.mp4", film);

    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Public");
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return IsReady(app, "First"); }));

        // Out of the folder, a film is added beside the first, and the folder is entered again.
        app.PressBack();
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading(); }));
        WriteFile(folder / "Second.mp4", film);
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([&] { return NamesOn().size() == 2; }));
        EXPECT_TRUE(app.Until([&] { return IsReady(app, "Second"); }));
        EXPECT_TRUE(IsReady(app, "First"));
    });
}

// Most 360° films say nothing of their layout, and their names need not either: their picture tells it, and is read
// before the screen is chosen. The film then plays on its sphere from its first frame on, and stays there.
TEST(LayoutBeforePlay, AFilmThatOnlyItsPictureTellsOfOpensOnItsSphere) {
    BrowserRig rig;
    TempFolder made;
    // The kind of picture that the classifier takes for an equirectangular sphere.
    const auto scene = Ffmpeg(
        "-f lavfi -i mandelbrot=s=720x480:start_scale=0.004:start_x=-0.7453:start_y=0.1127:maxiter=400,format=gbrp,"
        "gblur=sigma=2 -frames:v 1",
        made / "scene.png");
    Ffmpeg("-loop 1 -i " + Quote(scene.string()) +
               " -vf 'format=gbrp,v360=c3x2:e:yaw=20,scale=720:360,format=yuv420p' -r 25 -t 20 -c:v libx264 -crf 12",
           rig.Storage() / "Films/Holiday.mp4");

    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        ClickTile(app, "Films");
        ClickTile(app, "Holiday");
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        const int sphereClass = platform::Layout{platform::Projection::Sphere, platform::Packing::Mono}.Class();
        ASSERT_TRUE(app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING; }));
        const VideoTextureManager& screen = *VideoTextureManager::Singleton();
        EXPECT_EQ(screen.GetIndexByCurTextureType(), sphereClass) << "at its first frame";
        std::set<int> shown;
        const double until = Clock::Now() + 3;
        ASSERT_TRUE(app.Until([&] {
            shown.insert(screen.GetIndexByCurTextureType());
            return Clock::Now() > until;
        }));
        EXPECT_THAT(shown, testing::ElementsAre(sphereClass));
    });
}

}  // namespace
}  // namespace test
