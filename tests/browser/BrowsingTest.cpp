/*
 * Drives the running app as a user would, through clicks, pointing and the stick, and checks what
 * the lists, tiles and channel column then show. Every test builds its own BrowserRig, puts files
 * or folders into its storage and acts inside the function that it hands to Run; a second Run on
 * the same rig is a restart over the same storage. Work that a click starts may end later, so most
 * checks wait through Tile, ComesToShow or Until. NamesOn looks only once and needs a list that
 * has come to rest.
 */
#include "browser/BrowserRig.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/text/Localization.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace test {
namespace {

namespace fs = std::filesystem;

using testing::ElementsAre;
using testing::HasSubstr;

// The all-files list and the home directory get different settings in the first run, so a setting
// shared between lists, or lost at the restart, shows up as a wrong order, a missing picture or
// the wrong kind of tile in the second.
TEST(Browsing, EachListKeepsItsOrderFilterAndLayoutAcrossARestart) {
    BrowserRig rig;
    // Clips grow in the order given: "b 10" has 129 KiB, "c" 130 and "b 9" 131, while pictures
    // keep their own small size. Sorting by size, largest first, therefore gives b 9, c, b 10,
    // a.png, which no sort by name would give.
    rig.AddFiles({"b 10.mp4", "c.mp4", "b 9.mp4", "a.png", "Trips/z.png"});
    rig.Run([](App& app) {
        SortByName(app);
        EXPECT_THAT(NamesOn(), ElementsAre("b 9", "b 10", "c"));
        Choose(app, "Filter", {"FilterShowPicture"});
        app.Click("ListView");

        app.Click("HomeDirectoryTab");
        EXPECT_TRUE(IsSelected(app, "GridView"));
        Choose(app, "Sort", {"SortBySize"});
        EXPECT_THAT(NamesOn(), ElementsAre("ZORVIX", "Trips", "b 9", "c", "b 10", "a.png"));
    });
    rig.Run([](App& app) {
        EXPECT_TRUE(ComesToShow(app, {"b 9", "b 10", "c", "a.png", "z.png"}));
        // The name of the tile's object tells which layout made it: FileListItem for rows,
        // FileItem for the grid. The selected button alone would not prove that the tiles follow
        // it.
        EXPECT_EQ(Tile(app, "c").Object().Name(), "FileListItem(Clone)");
        EXPECT_TRUE(IsSelected(app, "ListView"));

        app.Click("HomeDirectoryTab");
        EXPECT_TRUE(ComesToShow(app, {"ZORVIX", "Trips", "b 9", "c", "b 10", "a.png"}));
        EXPECT_EQ(Tile(app, "c").Object().Name(), "FileItem(Clone)");
    });
}

TEST(Browsing, ComingBackToAFolderRestoresItsRow) {
    BrowserRig rig;
    // Sixty folders make the list far longer than the view. Apart from "Folder 0", which gets a
    // clip below it, they stay empty.
    for (int folder = 0; folder < 60; ++folder) create_directories(rig.Storage() / fmt::format("Folder {}", folder));
    rig.AddFiles({"Folder 0/Inner/clip.mp4"});
    rig.Run([](App& app) {
        app.Click("HomeDirectoryTab");
        SortByName(app);
        app.PointAt(Tile(app, "Folder 5").Object());
        app.PushStick({0, -1}, 1);
        // The scrolling gets three seconds to run out, since a row read while the list still moves
        // need not be the one that it comes back to.
        app.Advance(3);
        const int row = CurrentList().GetCurrentUIPos();
        ASSERT_GT(row, 1);
        // There are at least 60 entries but at most 16 tile objects, so the list has to reuse its
        // tiles while it scrolls.
        EXPECT_LE(CurrentList().Object().GetAllInChildren<FileItemEvent>().size(), 16);

        // With four tiles to a row and the names in numeric order, this is the first folder of the
        // row after the current one: for row 3 it is "Folder 16". As the row is above 1, the
        // number is at least 12, so the folder is never the filled "Folder 0".
        ClickTile(app, fmt::format("Folder {}", 4 * (row + 1)));
        // The opened folder is empty and has no tile to wait for, so its notice is looked up
        // instead.
        app.Find("DirectoryScrollView/ImageBackGround");
        app.Click("Breadcrumb");
        Settle(app);
        EXPECT_EQ(CurrentList().GetCurrentUIPos(), row);

        // "Folder 0" gets a tile only near the top, so the next click relies on the tab bringing
        // the list back up from the restored row.
        app.Click("HomeDirectoryTab");
        app.Advance(1);
        ClickTile(app, "Folder 0");
        ClickTile(app, "Inner");
        EXPECT_TRUE(ComesToShow(app, {"clip"}));
        // Back climbs one level, to the folder that holds "Inner", and not straight to the top.
        app.PressBack();
        EXPECT_TRUE(ComesToShow(app, {"Inner"}));
    });
}

TEST(Browsing, AnEmptyListSaysWhy) {
    BrowserRig rig;
    rig.Run([&](App& app) {
        EXPECT_THAT(app.Find("AllFilesScrollView/ImageBackGround/Text").Require<Text>().GetText(),
                    testing::AllOf(HasSubstr(rig.Storage().string()), HasSubstr("--storage")));
    });
    // The file is added between two runs, so the next start finds it in its scan.
    rig.AddFiles({"clip.mp4"});
    rig.Run([](App& app) {
        Tile(app, "clip");
        EXPECT_FALSE(App::Shows("AllFilesScrollView/ImageBackGround"));
        // The entry is a toggle, and clicking it hides the videos. The storage still holds a clip,
        // so the list must give the filter as the reason and not an empty storage.
        Choose(app, "Filter", {"FilterShowVideo"});
        EXPECT_TRUE(App::Shows("AllFilesScrollView/FilteredOut"));
    });
    // With no server yet, the search is the view's notice in place of a tile, and then there are none.
    rig.Run([](App& app) {
        app.Click("ChannelNetwork");
        EXPECT_TRUE(app.Until([] { return App::Shows("NetworkDevicesScrollView/SearchingNotice"); }));
        EXPECT_TRUE(NamesOn().empty());
        EXPECT_FALSE(App::Shows("NetworkDevicesScrollView/ImageBackGround"));
        EXPECT_FALSE(App::Shows("NetworkDevicesScrollView/FilteredOut"));
        // The search ends by itself without a server, and only then may the notice of an empty
        // list replace that of the search.
        EXPECT_TRUE(app.Until([] { return App::Shows("NetworkDevicesScrollView/ImageBackGround"); }));
        EXPECT_FALSE(App::Shows("NetworkDevicesScrollView/SearchingNotice"));
    });
}

TEST(Browsing, TilesFillWithThumbnailsAndDurations) {
    BrowserRig rig;
    rig.AddFiles({"clip.mp4", "picture.png"});
    rig.Run([](App& app) {
        // Waits for the tile's picture and returns the colour drawn at its centre. The check
        // inside has to be an EXPECT: an ASSERT returns without a value, which a function that
        // returns a colour cannot do.
        const auto colourOf = [&](const std::string& name) {
            const Image& thumbnail = *Tile(app, name).Slots().ThumbnailImage;
            // A picture still fading in, or the black over the view, would mix into the colour, so
            // both fades must be over before it is read.
            EXPECT_TRUE(app.Until([&] { return thumbnail.Alpha() == 1 && IsClearOfFade(); })) << name;
            return app.ColorAt(App::PointOf(thumbnail.Object()));
        };
        EXPECT_THAT(colourOf("clip"), IsNear(Color::Hex(0x0000FF), 0.1f));
        // The sample clip lasts 120 seconds, hence "02:00".
        EXPECT_EQ(Tile(app, "clip").Slots().DurationText->GetText(), "02:00");

        Settle(app);
        app.Click("ChannelLocalImages");
        EXPECT_THAT(colourOf("picture.png"), IsNear(Color::Hex(0xFF0000), 0.1f));
    });
}

// The tiles of a new listing come from the pool, and so may be the very tile that opened the folder a moment before:
// each is clicked in the first frame that shows it, as quickly as a user may, and opens its film.
TEST(Browsing, ATileThatShowsTakesItsFirstClick) {
    BrowserRig rig;
    rig.AddFiles({"Films/a.mp4", "Films/b.mp4", "Films/c.mp4", "Films/d.mp4"});
    rig.Run([](App& app) {
        VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = false;
        app.Click("HomeDirectoryTab");
        Settle(app);
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        // The reference stays on this one tile object, whatever it shows later. Once the folder is
        // open, the same object is expected to come back from the pool with one of the four films.
        FileItemEvent& tile = Tile(app, "Films");
        const auto showsAFilm = [&] {
            return tile.FileInfo()->Is<VideoFileInfo>() && tile.Object().Require<CanvasGroup>().Alpha() > 0;
        };
        app.PointAt(tile.Object());
        app.Hold();
        app.Release();
        ASSERT_TRUE(app.Until(showsAFilm)) << "the tile went to another list";
        // Any of the four films may land on the reused tile, so the path to expect is read only
        // now. The tile may also have moved, which is why the pointer is aimed again.
        const std::string film = tile.FileInfo()->PathOrUrl;
        app.PointAt(tile.Object());
        app.Hold();
        app.Release();
        // No film need be current when the waiting begins, so the pointer is tested before its
        // path is read.
        EXPECT_TRUE(app.Until(
            [&] { return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == film; }));
    });
}

// In a folder opened for the first time, the films' pictures fade in over their tiles: a tile clicked while its picture
// is still faint opens its film.
TEST(Browsing, ATileTakesAClickWhileItsThumbnailFadesIn) {
    BrowserRig rig;
    rig.AddFiles({"Films/a.mp4", "Films/b.mp4", "Films/c.mp4", "Films/d.mp4"});
    rig.Run([](App& app) {
        app.Click("HomeDirectoryTab");
        Settle(app);
        ClickTile(app, "Films");
        FileItemEvent* fading = nullptr;
        ASSERT_TRUE(app.Until([&] {
            for (FileItemEvent* tile : TilesOf(CurrentList().Object())) {
                const float alpha = tile->Slots().ThumbnailImage->Alpha();
                // At 0 no picture shows yet, and from 0.5 on too little of the fade might be left
                // for the click. A tile at 0.3 is taken, and folder tiles are passed over.
                if (tile->FileInfo()->Is<VideoFileInfo>() && alpha > 0 && alpha < 0.5f) fading = tile;
            }
            return fading != nullptr;
        })) << "no picture faded in";
        const std::string film = fading->FileInfo()->PathOrUrl;
        app.PointAt(fading->Object());
        app.Hold();
        app.Release();
        // Proves that the click fell within the fade. Without it the test could pass on a picture
        // that was already solid.
        EXPECT_LT(fading->Slots().ThumbnailImage->Alpha(), 1) << "the click came after the fade";
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        EXPECT_TRUE(app.Until(
            [&] { return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == film; }));
    });
}

// Leaving YouTube folds its channels, which lie above the one clicked: that stays under the pointer, and the rows close
// up once the pointer has left the column.
TEST(Channels, AGroupThatFoldsAboveTheClickedChannelLeavesItUnderThePointer) {
    BrowserRig rig;
    rig.Run([](App& app) {
        app.Click("ChannelYoutube");
        app.Advance(0.5);
        SceneObject& network = app.Find("ChannelNetwork");
        // A copy of the place before the click, while the object itself is looked up again
        // afterwards.
        const Vector3 before = App::PointOf(network);
        app.Click(network);
        app.Advance(0.5);
        EXPECT_FALSE(ChannelScrollViewManager::Singleton()->ShowYoutubeChildChannel());
        EXPECT_LT(glm::distance(App::PointOf(network), before), 1e-3f);
        EXPECT_TRUE(IsSelected(app, "ChannelNetwork"));

        // Pointing at the list takes the pointer out of the column. Heights grow upwards, so a
        // positive difference means that the row moved up into the freed room.
        app.PointAt(App::PointOf(CurrentList().Object()));
        app.Advance(0.5);
        EXPECT_GT(App::PointOf(network).y - before.y, 0.01f) << "the rows close up";
    });
}

// Every row of the column, the groups folded and unfolded, the drive, the pins and the hidden folders shown, at full
// size in each language and above the panel's bottom edge. A folded group's rows are not shown, so they are not counted
// then.
TEST(Channels, EveryRowFitsInEveryLanguageFoldedOrNot) {
    BrowserRig rig;
    rig.AddFiles({"Films/a.mp4"});
    const TempFolder drives;
    fs::create_directories(drives / "STICK");
    // The folder of drives is named in the environment before the app starts, and "STICK" in it
    // then appears as the USB row.
    rig.beforeStart = [&] { setenv("ZORVIX_VOLUMES", drives.Path().c_str(), 1); };
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        ClickTile(app, "Films");
        Choose(app, "FolderSetting", {"PinFolder"});
        app.PressBack();
        ChannelScrollViewManager& channels = *ChannelScrollViewManager::Singleton();
        // A row that is not shown has a parent of height 0, so finding its object is not enough.
        const auto shows = [&](const char* row) { return RectOf(*app.Find(row).Parent()).Height() > 0; };
        ASSERT_TRUE(
            app.Until([&] { return shows("ChannelUSB") && shows("ChannelShortcut") && shows("ChannelHiddenFiles"); }));
        // Compares bottom edges, at the middle of each: the last row's must not lie below the
        // panel's.
        const auto lastRowIsInside = [&] {
            return App::PointOf(app.Find("ChannelPubRooms"), {0.5f, 0}).y >=
                   App::PointOf(app.Find("InterfaceDir/Channels"), {0.5f, 0}).y;
        };

        // Collects each squeezed text with its language in front, as in "de: " and the text, so
        // that a failure names both. English comes last and is therefore the language in which the
        // last row's place is measured.
        const auto squeezed = [&] {
            std::vector<std::string> texts;
            for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"}) {
                platform::localization::SetLanguage(language);
                app.Step(2);
                for (const std::string& text : App::SqueezedTexts(app.Find("InterfaceDir/Channels")))
                    texts.push_back(language + (": " + text));
            }
            return texts;
        };
        ASSERT_TRUE(channels.ShowHomeChildChannel() && !channels.ShowYoutubeChildChannel());
        EXPECT_THAT(squeezed(), testing::IsEmpty()) << "Home open, YouTube folded";
        EXPECT_TRUE(lastRowIsInside());
        app.Click("ChannelYoutube");
        app.Advance(0.5);
        ASSERT_TRUE(!channels.ShowHomeChildChannel() && channels.ShowYoutubeChildChannel());
        EXPECT_THAT(squeezed(), testing::IsEmpty()) << "Home folded, YouTube open";
        app.PointAt(App::PointOf(CurrentList().Object()));
        // The spacer holds the folded rows' room open while the pointer is in the column. It has
        // to reach 0 before the last row stands where it will stay.
        ASSERT_TRUE(app.Until([&] { return RectOf(app.Find("FoldSpacer")).Height() == 0; }));
        EXPECT_TRUE(lastRowIsInside());
    });
}

}  // namespace
}  // namespace test
