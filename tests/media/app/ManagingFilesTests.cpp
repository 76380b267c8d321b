/*
 * Drives the browser through its buttons and tiles and checks deleting, hiding, pinning and server
 * removal by what the list shows, what the library holds and what is left on the disk. A test that
 * needs files puts them under the rig's storage first and then hands rig.Run a script, so that the
 * start finds them. The PIN test calls rig.Run twice on one rig: what the first run stored must
 * still count in the second.
 */
#include "Browsing.h"
#include "browser/FolderNavigation.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/pin/FileHiderPwdManager.h"
#include "media/pin/HiddenDirectorySwitcher.h"
#include "media/records/ShareRecords.h"
#include "shares/NetworkDeviceInfo.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using namespace test;
namespace fs = std::filesystem;

class ManagingFiles : public testing::Test {
protected:
    std::string At(const std::string& path) const { return rig.Storage() / path; }
    // Writes 131,072 bytes of filler, the least that the scan accepts as a video; with a byte less
    // the file would not be listed.
    void Put(const std::string& path) const { WriteFile(At(path), std::string(1 << 17, 'x')); }

    // A failed ASSERT_TRUE in here leaves only this function, and the calling script goes on with
    // its next line.
    static void ChooseInFolderMenu(App& app, std::string_view entry) {
        // An entry already on show means that the menu is open, so its button is left alone.
        if (!App::Shows(entry)) {
            // The menu's button follows the list a moment later, and ignores a click while it is greyed.
            const SpriteButton& menu = app.Find("FolderSetting").Require<SpriteButton>();
            ASSERT_TRUE(app.Until([&] { return !menu.IsDisabled(); }));
            app.Click("FolderSetting");
        }
        app.Click(entry);
    }

    // Clicks one key for each digit, so an empty text clicks nothing.
    static void TypePin(App& app, std::string_view digits) {
        for (const char digit : digits) app.Click(fmt::format("PinKey{}", digit));
    }

    /// Clicks a switch like that of the settings panel, without the way there.
    static void ClickShowHiddenSwitch(App& app) {
        SceneObject& row = app.Find("InterfaceDir").AddChild("Row", [](SceneObject& row) {
            Locate(row, {.size = {200, 72}, .anchor = Anchor::Bottom});
            Switch(row, "ShowHidden").Object().Add<HiddenDirectorySwitcher>();
        });
        app.Click(*row.Find("ShowHidden"));
    }

    AppRig rig;
};

TEST_F(ManagingFiles, DeletingRemovesExactlyTheTickedFiles) {
    for (const char* path : {"ticked.mp4", "ticked.jpg", "target.mp4", "unticked.mp4", "refused.mp4"}) Put(path);
    // The target is a relative name and resolves beside the link. Deleting the link must leave
    // target.mp4 in place.
    fs::create_symlink("target.mp4", At("link.mp4"));

    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        ASSERT_TRUE(Lists(
            app, {"ZORVIX", "ticked.mp4", "ticked.jpg", "target.mp4", "unticked.mp4", "refused.mp4", "link.mp4"}));
        ChooseInFolderMenu(app, "DeleteFiles");
        // The second click on unticked.mp4 takes its tick away again, so six clicks leave four
        // files ticked: ticked.mp4, ticked.jpg, link.mp4 and refused.mp4.
        for (const char* name :
             {"ticked.mp4", "ticked.jpg", "link.mp4", "refused.mp4", "unticked.mp4", "unticked.mp4"}) {
            ClickTile(app, name);
        }
        app.Click("DeleteFileDelete");
        // Cancelling keeps the ticks, which is why the count is still 4 and the next click on
        // Delete works on the same files.
        app.Click("DeletePanelCancel");
        EXPECT_EQ(VideoFileManager::Singleton()->CurDeleteCount(), 4);

        // Not even the superuser can unlink a folder.
        fs::remove(At("refused.mp4"));
        // With a folder in place of the ticked file, removing this entry fails while the other
        // three still go. It stays in the list, and its path is looked for in the log after the
        // run.
        fs::create_directory(At("refused.mp4"));
        app.Click("DeleteFileDelete");
        app.Click("DeletePanelConfirm");
        EXPECT_TRUE(Lists(app, {"ZORVIX", "target.mp4", "unticked.mp4", "refused.mp4"}));
    });
    // The grep keeps only names with a dot, which leaves out the folder ZORVIX.
    EXPECT_EQ(Shell("ls " + Quote(At("")) + " | grep '[.]'"), "refused.mp4\ntarget.mp4\nunticked.mp4\n");
    EXPECT_THAT(Shell("cat " + Quote(rig.Data().string()) + "/Log/*.log"),
                testing::HasSubstr("DeleteFileToRecycleBin IOException exception:" + At("refused.mp4")));
}

TEST_F(ManagingFiles, AHiddenFolderStaysBehindItsPinAcrossARestart) {
    for (const char* path : {"open.mp4", "private/secret.mp4"}) Put(path);

    rig.Run([&](App& app) {
        ASSERT_TRUE(Lists(app, {"open.mp4", "secret.mp4"}));
        FolderNavigation::EnterDirectory(At("private"));
        ASSERT_TRUE(Lists(app, {"secret.mp4"}));
        ChooseInFolderMenu(app, "HideFolder");
        // Asked without hidden files, the library is down to open.mp4 once the hiding has been
        // stored.
        ASSERT_TRUE(app.Until([] { return DataBaseManager::Singleton()->GetAllMediaMeta(false).size() == 1; }));

        ClickShowHiddenSwitch(app);
        TypePin(app, "12");
        EXPECT_TRUE(app.Find("PinOK").Require<SpriteButton>().IsDisabled());
        // Only four digits are taken: 12 and 345 give 1234, the backspace leaves 123, and 9 makes
        // 1239. Had the 5 counted, the result would be 12349.
        TypePin(app, "345");
        app.Click("PinBackSpace");
        TypePin(app, "9");
        EXPECT_EQ(FileHiderPwdManager::Singleton()->CurPwdStr(), "1239");
        app.Click("PinOK");
        // The browser is still inside the folder that was just hidden. Choosing the PIN does not
        // yet show hidden files, so nothing is left to list.
        EXPECT_TRUE(Lists(app, {}));
    });

    rig.Run([&](App& app) {
        ASSERT_TRUE(Lists(app, {"open.mp4"}));
        ClickShowHiddenSwitch(app);
        // The switch is not clicked again between the tries, so the keys must stay usable after an
        // empty and after a wrong PIN.
        for (const char* wrong : {"", "1234"}) {
            TypePin(app, wrong);
            app.Click("PinOK");
            EXPECT_FALSE(ChannelScrollViewManager::Singleton()->ShowHiddenFile());
        }
        TypePin(app, "1239");
        app.Click("PinOK");
        EXPECT_TRUE(Lists(app, {"open.mp4", "secret.mp4"}));
        EXPECT_FALSE(App::Shows("LoginCodeRoot"));
    });
}

TEST_F(ManagingFiles, APinnedFolderIsListedUntilItIsUnpinned) {
    Put("Trips/a.mp4");
    rig.Run([&](App& app) {
        ASSERT_TRUE(Lists(app, {"a.mp4"}));
        FolderNavigation::EnterDirectory(At("Trips"));
        ChooseInFolderMenu(app, "PinFolder");
        EXPECT_EQ(
            DataBaseManager::Singleton()->GetDirectoryStringColumn(At("Trips"), DBDirectoryTableColumn::ShortCutName),
            "Trips");

        app.Click("ChannelShortcut");
        ASSERT_TRUE(Lists(app, {"Trips"}));
        ChooseInFolderMenu(app, "UnpinFolders");
        ClickTile(app, "Trips");
        app.Click("UnshortcutFileUnshortcut");
        app.Click("UnshortcutPanelConfirm");
        EXPECT_FALSE(ScrollViewManager::IsShortCutDirectory(At("Trips")));
    });
}

TEST_F(ManagingFiles, OpeningAFolderThatHasGoneLeadsHome) {
    Put("Trips/a.mp4");
    rig.Run([&](App& app) {
        ASSERT_TRUE(Lists(app, {"a.mp4"}));
        // The folder goes from the disk while the library still knows it, so only entering it
        // brings the loss to light. The home directory then shows ZORVIX alone.
        fs::remove_all(At("Trips"));
        FolderNavigation::EnterDirectory(At("Trips"));
        EXPECT_TRUE(Lists(app, {"ZORVIX"}));
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), "This folder no longer exists");
    });
}

TEST_F(ManagingFiles, NoServerIsRemovedWhileOneOfThemHasAPinnedFolder) {
    rig.Run([](App&) {
        DataBaseManager& library = *DataBaseManager::Singleton();
        VideoFileManager& selection = *VideoFileManager::Singleton();
        // Runs one whole removal: servers are added while the state is Selecting, and setting Ok
        // carries it out. It returns how many servers of this type the library still holds, so 2
        // means that none went and 0 that both did.
        const auto removeBoth = [&] {
            selection.SetCurrentRemoveServerState(RemoveServerState::Selecting);
            for (const char* id : {"nas", "attic"})
                selection.AddToRemovingServerList(*library.GetDeviceWithDeviceID(id));
            selection.SetCurrentRemoveServerState(RemoveServerState::Ok);
            return library.GetDeviceNumByType(DeviceTable::DeviceType_SMB_User_Customized);
        };
        for (const char* id : {"nas", "attic"})
            library.AddOrUpdateDevice(id, id, DeviceTable::DeviceType_SMB_User_Customized);
        SMBDirectoryInfo pinned;
        // Only nas has a pinned folder, yet attic must stay as well. Once the folder's record is
        // deleted, the same removal takes both.
        pinned.PathOrUrl = "nas\\films";
        pinned.ShortCutFile = true;
        library.InsertDirectory(pinned);

        EXPECT_EQ(removeBoth(), 2);
        library.DeleteDirectory(pinned.PathOrUrl);
        EXPECT_EQ(removeBoth(), 0);
    });
}

}  // namespace
}  // namespace RidizuZO
