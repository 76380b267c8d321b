/*
 * Works the folder menu on real files: deleting, pinning, unpinning and hiding. Choosing to delete
 * or unpin turns clicks on tiles into ticks, a button then opens a panel, and only that panel's
 * confirmation changes anything. The tests therefore back out at each stage first and check that
 * files, pins and ticks are as expected, then go through with it and check both the list and the
 * disk or library.
 */
#include "browser/BrowserRig.h"
#include "browser/channels/ChannelScrollViewManager.h"

namespace test {
namespace {

bool IsTicked(App& app, const std::string& name) {
    return Tile(app, name).Slots().DeleteCheckmarkGo->IsActive();
}

// The menu pins the folder that is open, so the folder is entered first. Going back leaves the
// list where it was, ready for the next call; the list must show `folder` when this begins.
void PinFromTheTop(App& app, const std::string& folder) {
    ClickTile(app, folder);
    Choose(app, "FolderSetting", {"PinFolder"});
    app.PressBack();
}

TEST(FolderMenu, DeletesExactlyTheTickedFilesAndOnlyOnceConfirmed) {
    BrowserRig rig;
    rig.AddFiles({"a.mp4", "b.mp4", "c.mp4"});
    rig.Run([&](App& app) {
        SortByName(app);
        Choose(app, "FolderSetting", {"DeleteFiles"});
        EXPECT_TRUE(app.Find("DeleteFileDelete").Require<SpriteButton>().IsDisabled());
        // The second click on "b" takes its tick away again, which leaves a and c: "2 selected".
        for (const char* name : {"a", "b", "c", "b"}) ClickTile(app, name);
        EXPECT_EQ(app.Find("InterfaceDirTitle").Require<Text>().GetText(), "2 selected");

        app.Click("DeleteFileDelete");
        // Back closes only the panel here, and the ticks survive it. After the cancel below, Back
        // leaves the ticking itself and clears them.
        app.PressBack();
        app.Step(2);
        EXPECT_TRUE(IsTicked(app, "a") && !IsTicked(app, "b"));
        app.Click("DeleteFileDelete");
        app.Click("DeletePanelCancel");
        app.PressBack();
        Settle(app);
        EXPECT_FALSE(IsTicked(app, "a"));
        EXPECT_TRUE(exists(rig.Storage() / "a.mp4") && exists(rig.Storage() / "c.mp4"));

        Choose(app, "FolderSetting", {"DeleteFiles"});
        // Only "b" is ticked this time. Had the earlier ticks on a and c been kept out of sight,
        // those files would go too.
        ClickTile(app, "b");
        app.Click("DeleteFileDelete");
        app.Click("DeletePanelConfirm");
        EXPECT_TRUE(ComesToShow(app, {"a", "c"}));
        EXPECT_FALSE(exists(rig.Storage() / "b.mp4"));
        EXPECT_TRUE(exists(rig.Storage() / "a.mp4") && exists(rig.Storage() / "c.mp4"));
    });
}

TEST(FolderMenu, PinsAndUnpins) {
    BrowserRig rig;
    // A folder whose path repeats that of the storage must not lose that part.
    const std::string echo = "Echo" + rig.Storage().string();
    rig.AddFiles({"Films/a.mp4", "Trips/b.mp4", echo + "/Deep/c.mp4"});
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        PinFromTheTop(app, "Films");
        PinFromTheTop(app, "Trips");
        // Sets the pin directly in the library, without the menu. For a storage at /s the path is
        // /s/Echo/s/Deep, and opening the pin must still lead to c.
        Library().UpdateDirectoryColumn((rig.Storage() / echo / "Deep").string(), DBDirectoryTableColumn::ShortCutFile,
                                        true);

        app.Click("ChannelShortcut");
        ClickTile(app, "Deep");
        EXPECT_TRUE(ComesToShow(app, {"c"}));

        app.Click("ChannelShortcut");
        SortByName(app);
        Choose(app, "FolderSetting", {"UnpinFolders"});
        ClickTile(app, "Films");
        // Makes the list fill its tiles anew, so the tick must come from the list's own state and
        // not just from the tile.
        CurrentList().SetAllViewDataDirty();
        app.Step();
        EXPECT_TRUE(IsTicked(app, "Films")) << "a refill keeps the tick";

        app.Click("UnshortcutFileUnshortcut");
        // Unlike in the delete panel, one Back here also drops the tick. The ticking stays on, so
        // the clicks below tick all three; a tick left on "Films" would be taken away by its
        // click.
        app.PressBack();
        Settle(app);
        EXPECT_TRUE(ComesToShow(app, {"Deep", "Films", "Trips"}));
        EXPECT_FALSE(IsTicked(app, "Films"));

        for (const char* name : {"Deep", "Films", "Trips"}) ClickTile(app, name);
        app.Click("UnshortcutFileUnshortcut");
        app.Click("UnshortcutPanelConfirm");
        // With the last pin gone the channel's row closes, and the app moves from the list that no
        // longer has a row to Home.
        EXPECT_TRUE(app.Until([&] { return RectOf(*app.Find("ChannelShortcut").Parent()).Height() == 0; }));
        EXPECT_TRUE(IsSelected(app, "ChannelHome"));
        EXPECT_TRUE(ScrollViewManager::GetShortCutFile().empty());
    });
}

TEST(FolderMenu, AHiddenFolderShowsOnlyWhileHiddenFilesDo) {
    BrowserRig rig;
    rig.AddFiles({"open.mp4", "Private/secret.mp4", "Private/Inner/deeper.mp4"});
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        ClickTile(app, "Private");
        Choose(app, "FolderSetting", {"HideFolder"});
        // Hiding leaves a marker file in the folder, so the state lies in the storage itself and
        // outlasts the app.
        EXPECT_TRUE(app.Until([&] { return exists(rig.Storage() / "Private/.zorvix"); }));

        app.Click("ChannelHiddenFiles");
        SortByName(app);
        EXPECT_TRUE(ComesToShow(app, {"deeper", "secret"}));
        app.Click("HiddenDirectoryTab");
        Tile(app, "Private");
        // "Inner" is hidden only through its parent, so the folder list names "Private" alone,
        // though the file list above also holds the clip inside "Inner".
        EXPECT_THAT(NamesOn(), testing::Not(testing::Contains("Inner")));
        app.Click("AutoHideDirectories");

        ChannelScrollViewManager::Singleton()->SetShowHiddenFile(false);
        EXPECT_TRUE(IsSelected(app, "ChannelHome"));
        // No frame passes between the switch and this count, so the two hidden clips of the three
        // must leave the list at once.
        EXPECT_EQ(Lists().GetFileListCount(ScrollViewType::AllFiles), 1) << "before it is read again";
        // Left on when the run ends: the next start must still list "open" alone.
        ChannelScrollViewManager::Singleton()->SetShowHiddenFile(true);
    });
    rig.Run([](App& app) {
        Settle(app);
        EXPECT_TRUE(ComesToShow(app, {"open"}));
    });
}

}  // namespace
}  // namespace test
