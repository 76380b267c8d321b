// A listing that fails is not an empty folder: against real servers that stop answering, are killed or answer
// nonsense, the folder says that it failed, keeps what it showed, and lists again with one click once the server is
// back.

#include <csignal>

#include <gmock/gmock.h>

#include "Hardening.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/PcPeer.h"
#include "peers/dlna/MediaServers.h"
#include "peers/samba/SambaServer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/native/smb/Brellon.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/Raycaster.h"
#include "shares/webdav/WebDavManager.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The failure's notice over an empty list, or its bar below the tiles; never the empty folder's notice.
bool ShowsFailure(std::string_view view, bool overTiles) {
    // The three notices sit under one scroll view whose name starts with the view's, so
    // "NetworkDirectory" over tiles needs NetworkDirectoryScrollView/ListingFailedBar on show.
    const std::string area = std::string(view) + "ScrollView/";
    // Requiring the other form to be absent makes overTiles count: a full notice drawn where a bar
    // is due gives false, and so does a bar over an empty list.
    return App::Shows(area + (overTiles ? "ListingFailedBar" : "ListingFailed")) &&
           !App::Shows(area + (overTiles ? "ListingFailed" : "ListingFailedBar")) &&
           !App::Shows(area + "ImageBackGround");
}

// The host is typed without a click on a field, so the dialog must give its field the keys as it
// opens. Nothing is awaited after the last click; the caller has to wait for the tiles it needs.
void AddSmbServer(App& app, const std::string& host) {
    app.Click("ChannelNetwork");
    app.Click("AddServer");
    app.Click("AddServerMenu/AddSMBServer");
    TypeOnTheKeyboard(host);
    app.Click("SMBLoginSure");
}

// One server goes through stopped, running again and killed. The kill has to come last, since
// nothing here starts the server again.
TEST(FailedListing, AnSmbServerThatStopsAnsweringOrDiesMidListingShowsAFailureThatIsTriedAgain) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    const fs::path share = server.Share("Public");
    WriteFile(share / "Kept.mp4", std::string(5000, 'k'));
    // Three thousand files, Film 0000 to Film 2999, make the listing of Large long enough for the
    // kill further down to land inside it.
    for (int index = 0; index < 3000; ++index)
        WriteFile(share / "Large" / fmt::format("Film {:04}.mp4", index), std::string(5000, 'f'));

    BrowserRig rig;
    rig.Run([&](App& app) {
        // Set before the server is added, so that requests to the stopped server are given up well
        // within the 30 s waits below.
        platform::smb::SetRequestDeadline(4);
        AddSmbServer(app, server.Host());
        ClickTile(app, "Public");
        Tile(app, "Kept");
        // The first listing must be complete before the server stops. Otherwise the failure could
        // belong to that listing and not to the refresh, and the tiles to be kept might not all be
        // there.
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading(); }));

        // A server that holds the connection and never answers.
        server.Signal(SIGSTOP);
        // SIGSTOP freezes the process while the kernel keeps its connections open. No reset tells
        // the client of it, so only the request deadline ends this refresh.
        app.Click("NetworkDirectoryRefresh");
        ASSERT_TRUE(app.Until([] { return ShowsFailure("NetworkDirectory", true); }, 30s));
        // The tiles are those from before the stop: the folder first, then the video under its
        // name without ".mp4".
        EXPECT_EQ(NamesOn(), (Names{"Large", "Kept"}));
        app.SavePicture("/tmp/failed-listing-bar.png");

        // Back, it lists again at one click.
        server.Signal(SIGCONT);
        // The server must run again before this click, or the retry would meet the same silence
        // and end at the deadline.
        app.Click("NetworkDirectoryRetryListing");
        // Both halves are needed: a listing that ended in failure is no longer loading either, so
        // the first half alone could hold before the retry has done anything.
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading() && !CurrentList().HasListingFailed(); }));
        EXPECT_FALSE(App::Shows("NetworkDirectoryScrollView/ListingFailedBar"));
        EXPECT_EQ(NamesOn(), (Names{"Large", "Kept"}));

        // Killed while it lists a large folder for the first time.
        ClickTile(app, "Large");
        // A few frames let the request for Large go out before the server dies; the wait is kept
        // short so that the listing is not finished by then.
        app.Advance(0.05);
        server.Kill();
        // Large has never been listed, so there are no tiles to keep and the full notice is due,
        // not the bar. The names on show are printed if the wait runs out.
        ASSERT_TRUE(app.Until([] { return ShowsFailure("NetworkDirectory", false); }, 30s))
            << "shows " << testing::PrintToString(NamesOn());
        app.SavePicture("/tmp/failed-listing.png");
    });
}

// Films is opened for the first time while the server is silent, so the failure stands over an
// empty list, and the retry has to bring its first tile.
TEST(FailedListing, ASilentWebDavServerFailsTheListingWithoutTheAddServerPanelAndListsOnceBack) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    WriteFile(server.Folder() / "Kept.mp4", std::string(5000, 'k'));
    WriteFile(server.Folder() / "Films" / "Late.mp4", std::string(5000, 'l'));
    BrowserRig rig;
    rig.Run([&](App& app) {
        // This has to be in place before the server is added. At 3 s, the silent request fails
        // long before the 30 s wait for the notice is over.
        WebDavManager::Timeout = 3s;
        AddWebDavServer(app, server);
        Tile(app, "Kept");

        // The root's tile is already there, so the stop hits only the listing of Films, not the
        // sign-in or the root.
        server.Signal(SIGSTOP);
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([] { return ShowsFailure("NetworkDirectory", false); }, 30s));
        // The wait above ends as soon as the notice appears. One more second gives a panel that
        // opens after the failure time to show up, so the check below means something.
        app.Advance(1);
        EXPECT_FALSE(App::Shows("WebDavLoginUI")) << "the add-server panel stays closed";

        server.Signal(SIGCONT);
        // The full notice has its own button, TryAgain; the bar over tiles is retried with
        // RetryListing.
        app.Click("NetworkDirectoryTryAgain");
        // Late is in Films and not in the root, so its tile proves that the retry listed the
        // folder that failed.
        EXPECT_TRUE(ComesToShow(app, {"Late"}));
        EXPECT_FALSE(CurrentList().HasListingFailed());
    });
}

// The colours at the two buttons are read while the tip shows and again once it is gone; equal
// readings mean that the tip did not cover them.
TEST(FailedListing, ARefusedSignInSaysSoWithItsCodeAndLeavesTheButtonsInSight) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddSmbServer(app, server.Host());
        // Opening this share brings up the login panel, where Public in the test above opened
        // without one.
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([] { return App::Shows("SMBLoginUI"); }));
        app.Advance(1);  // The panel has come to rest.
        app.Click("SMBLoginUI/Name/Field");
        TypeOnTheKeyboard("alice");
        // Enter in the name field hands the keys to the password field, so the next text lands
        // there; the second Enter submits the login.
        PressEnterOnTheKeyboard();
        TypeOnTheKeyboard("wrong-password");
        PressEnterOnTheKeyboard();
        TipsManager& tips = *TipsManager::Singleton();
        // Waiting for the code as well as for a tip passes over any other tip that shows first.
        // The whole text is compared only after that.
        ASSERT_TRUE(app.Until([&] { return tips.IsShowing() && tips.ShownText().find("C06D") != std::string::npos; }));
        EXPECT_EQ(tips.ShownText(), "Sign-in refused. Check what you typed and try again, ErrorCode:C06D");
        app.Advance(0.5);  // Faded in.
        app.SavePicture("/tmp/refused-sign-in.png");
        // The points are taken once and used for both readings, so the two colours of a button
        // come from the same spot.
        const std::vector<platform::Vector3> buttons{App::PointOf(app.Find("SMBLoginSure")),
                                                     App::PointOf(app.Find("SMBLoginCancel"))};
        std::vector<platform::Color> underTheTip;
        for (const platform::Vector3& button : buttons) underTheTip.push_back(app.ColorAt(button));
        // The second reading must wait until the tip has gone, or it would compare the tip with
        // itself.
        ASSERT_TRUE(app.Until([&] { return !tips.IsShowing(); }));
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            const platform::Color seen = app.ColorAt(buttons[index]);
            // The tolerance is 0.05 of a channel's full range, about 13 steps of 255. It lets
            // small rendering differences pass, but not a tip drawn over the button.
            EXPECT_NEAR(seen.r, underTheTip[index].r, 0.05f) << index;
            EXPECT_NEAR(seen.g, underTheTip[index].g, 0.05f) << index;
            EXPECT_NEAR(seen.b, underTheTip[index].b, 0.05f) << index;
        }
    });
}

/// Whether a login panel's remember box comes before its show-password box, and is on.
std::pair<bool, bool> RememberBox(App& app, std::string_view panel) {
    // The two boxes must share a parent, because a sibling index only orders children of the same
    // object.
    const SceneObject& remember = *app.Find(panel).FindBelow("RememberPassword");
    const SceneObject& show = *app.Find(panel).FindBelow("ShowPassword");
    return {remember.SiblingIndex() < show.SiblingIndex(), remember.Require<SpriteButton>().IsSelected()};
}

/// What a user sees of a login dialog and of its field `field`, which takes the keys, and of `other`, which does not:
/// the dialog's width, the field's size, colour and frame, its label's size and colour, its icon lit and resting, the
/// ring around the one field only, and the gap between the two.
std::string LookOf(App& app, std::string_view panel, const std::string& field, const std::string& other) {
    app.Advance(1);  // The panel has come to rest.
    SceneObject& root = app.Find(panel);
    const auto part = [&](const std::string& name) -> SceneObject& {
        // A missing part throws with the panel's and the part's names, so a renamed object is
        // reported by name and not met as a null pointer.
        SceneObject* found = root.FindBelow(name);
        if (!found) throw std::runtime_error(fmt::format("{} has no {}", panel, name));
        return *found;
    };
    // The top is the height of the rect's upper corner in world space and the foot that of its
    // lower corner, so parts with different parents can be measured against each other.
    const auto top = [](SceneObject& object) { return object.TransformPoint({RectOf(object).LocalRect().Max(), 0}).y; };
    const auto foot = [](SceneObject& object) {
        return object.TransformPoint({RectOf(object).LocalRect().Min(), 0}).y;
    };
    // Two decimals keep tiny float differences from making two equal looks differ as text.
    const auto color = [](const platform::Color& c) { return fmt::format("{:.2f},{:.2f},{:.2f}", c.r, c.g, c.b); };
    // A sprite that holds no BoxShape reads "no box". A hollow one of radius 12 and border 2 with
    // a visible edge reads "box r12 border 2 hollow edged".
    const auto shape = [](const platform::Image& image) {
        const auto* box = std::get_if<platform::BoxShape>(&image.GetSprite());
        return box ? fmt::format("box r{} border {} {}{}", box->radius, box->border, box->isHollow ? "hollow " : "",
                                 box->borderColor.a > 0 ? "edged" : "")
                   : std::string("no box");
    };
    SceneObject& box = part(field);
    SceneObject& input = *box.Find("Field");
    const auto& label = part(field + "Label").Require<Text>();
    // The icon beside the field with the keys is read as lit and the other field's as resting, so
    // `field` must be the one that has the keys when this is called.
    const auto& icon = part(field + "Heading").Find("Icon")->Require<Image>();
    const auto& restingIcon = part(other + "Heading").Find("Icon")->Require<Image>();
    const auto& ring = box.Find("Border")->Require<Image>();
    const platform::Vector2 fieldSize = RectOf(input).LocalRect().Size();
    // One string holds the whole look, so two dialogs compare with a single equality and a
    // mismatch prints both. The last figure is the world gap divided by the card's scale: 0.024 at
    // a scale of 0.001 gives 24, whatever the size at which a dialog stands in the scene.
    return fmt::format(
        "card {} wide; field {}x{} in {}, {}; label {} in {}; icon {} {} lit, {} resting; ring {} on the field, {} on "
        "the other, in {}, {}; {} to the next",
        RectOf(part("Card")).LocalRect().Size().x, fieldSize.x, fieldSize.y, color(input.Require<Image>().GetColor()),
        shape(input.Require<Image>()), label.Format().size, color(label.GetColor()),
        RectOf(icon.Object()).LocalRect().Size().x, color(icon.GetColor()), color(restingIcon.GetColor()),
        ring.Object().IsActive(), part(other).Find("Border")->IsActive(), color(ring.GetColor()), shape(ring),
        std::round((foot(input) - top(part(other + "Heading"))) / part("Card").WorldScale().y));
}

/// The points along the foot of a dialog's card, just inside it, that something nearer the eye hides: the keyboard
/// that opens with a login lies below the card, and its drag handle too.
std::vector<std::string> HiddenFootOf(App& app, std::string_view panel) {
    SceneObject& card = *app.Find(panel).FindBelow("Card");
    const platform::Rect rect = RectOf(card).LocalRect();
    const platform::Vector3 eye = app.Input().head.position;
    std::vector<std::string> hidden;
    // Nine points, at 10% to 90% of the width: on a card 400 wide they lie 40 to 360 from its left
    // edge, clear of the corners.
    for (int step = 1; step < 10; ++step) {
        const float x = rect.Min().x + rect.Size().x * float(step) / 10;
        // Four units above the lower edge, so that the ray meets the card and does not slip past
        // its rim.
        const platform::Vector3 point = card.TransformPoint({x, rect.Min().y + 4, 0});
        // The ray runs from the head through the point, so the object it returns is what the user
        // sees there.
        const platform::Ref<SceneObject> hit = platform::Raycaster::CastAll({eye, glm::normalize(point - eye)}).object;
        // A hit on the card's own content counts as in sight. Anything else is listed by its path,
        // or as "nothing" where the ray meets no object, so an empty result means that all nine
        // points are visible.
        if (!hit || !hit->IsWithin(card)) hidden.push_back(hit ? hit->Path() : "nothing");
    }
    return hidden;
}

/// What the eye meets just above the keyboard's drag handle: the keyboard's own panel, for a handle that never reaches
/// over the dialog behind.
std::string AboveTheHandle(App& app) {
    SceneObject& handle = app.Find("ZorVixKeyboardKeyBoard/Body/Canvas/DragHandle");
    const platform::Rect rect = RectOf(handle).LocalRect();
    const platform::Vector3 eye = app.Input().head.position;
    // The point lies four units above the middle of the handle's upper edge, just outside the
    // handle, so the ray tells what borders it there.
    const platform::Vector3 point = handle.TransformPoint({rect.Center().x, rect.Max().y + 4, 0});
    const platform::Ref<SceneObject> hit = platform::Raycaster::CastAll({eye, glm::normalize(point - eye)}).object;
    return hit ? hit->Path() : "nothing";
}

/// The SMB and WebDAV logins both start by remembering the password, and put their two boxes in one order; the two
/// and the PC's share one dialog and one field: the same width, field, label, icon and ring around the field that
/// takes the keys.
TEST(LoginPanels, ShareOneDialogAndFieldAndRememberThePasswordUnlessTold) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    SambaServer samba;
    RcloneServer webdav;
    // Each run is a process of its own, which leaves what it saw in a file.
    const TempFolder seen;
    // A variable set inside a run would not reach the comparisons at the end of the test; a file
    // in the shared folder does.
    const auto note = [&](const std::string& name, const std::string& look) { WriteFile(seen / name, look); };
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddSmbServer(app, samba.Host());
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([] { return App::Shows("SMBLoginUI/Card"); }));
        // LookOf first lets the panel come to rest, so it has to run before the ray checks below,
        // which measure where things stand.
        note("smb", LookOf(app, "SMBLoginUI", "Name", "Password"));
        // The keyboard must be up, or the check of the card's foot would pass with nothing there
        // to cover it.
        ASSERT_TRUE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        EXPECT_THAT(HiddenFootOf(app, "SMBLoginUI"), testing::IsEmpty());
        EXPECT_THAT(AboveTheHandle(app), testing::EndsWith("/TextKeyboard"));
        EXPECT_EQ(RememberBox(app, "SMBLoginUI"), std::pair(true, true));
        // Pictures are saved only when the variable names a folder; the checks do not depend on
        // them.
        if (const char* folder = std::getenv("ZORVIX_TEST_PICTURES"))
            app.SavePicture(fmt::format("{}/login-smb.png", folder));
    });
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddWebDAVServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("WebDavLoginUI"); }));
        TypeOnTheKeyboard(webdav.Address());
        // The first Enter leaves the address and the next takes the dialog on to its sign-in
        // fields, which the wait below looks for.
        PressEnterOnTheKeyboard();
        PressEnterOnTheKeyboard();
        ASSERT_TRUE(app.Until([] { return App::Shows("WebDavLoginUI/Card/Body/Menu/UserName"); }));
        note("webdav", LookOf(app, "WebDavLoginUI", "UserName", "Password"));
        EXPECT_THAT(HiddenFootOf(app, "WebDavLoginUI"), testing::IsEmpty());
        EXPECT_EQ(RememberBox(app, "WebDavLoginUI"), std::pair(true, true));
        if (const char* folder = std::getenv("ZORVIX_TEST_PICTURES"))
            app.SavePicture(fmt::format("{}/login-webdav.png", folder));
    });
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastLoginUI/Card"); }));
        note("pc", LookOf(app, "QuillcastLoginUI", "IP", "SeverName"));
        EXPECT_THAT(HiddenFootOf(app, "QuillcastLoginUI"), testing::IsEmpty());
        if (const char* folder = std::getenv("ZORVIX_TEST_PICTURES"))
            app.SavePicture(fmt::format("{}/login-pc.png", folder));
    });
    // In German the PC's dialog is at its tallest.
    rig.beforeStart = [] { PlayerPrefsSetting::SetApplicationLanguage(Language::German); };
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastLoginUI/Card"); }));
        // No look is taken in this run, so the wait for the panel to settle, which LookOf does in
        // the others, has to be made here.
        app.Advance(1);
        EXPECT_THAT(HiddenFootOf(app, "QuillcastLoginUI"), testing::IsEmpty());
    });
    const std::string smb = ReadFile(seen / "smb");
    // Equality alone would also hold if all three dialogs lacked the ring, so the reference itself
    // must first show it on the one field and not on the other.
    EXPECT_THAT(smb, testing::HasSubstr("true on the field, false on the other"));
    EXPECT_EQ(ReadFile(seen / "webdav"), smb);
    EXPECT_EQ(ReadFile(seen / "pc"), smb);
}

TEST(FailedListing, AMediaServerThatDiesWithoutAGoodbyeFailsTheListingAndKeepsWhatItShowed) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    PrivateNetwork network("fail");
    if (!network.IsMade()) GTEST_SKIP() << "no permission to make network namespaces";
    // The client's side is entered before the rig starts, so that the program's processes inherit
    // the network in which the media server is found.
    ASSERT_TRUE(network.EnterClient());
    TempFolder media;
    // A five-second red clip, written before the server starts so that it is there for the
    // server's first scan.
    Ffmpeg("-f lavfi -i color=red:s=320x180:r=5:d=5 -c:v libx264 -pix_fmt yuv420p", media / "Films" / "Red.mp4");
    MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Living Room",
                       "4d696e69-444c-164e-9d41-00000000fa11", 1);
    BrowserRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        ClickTile(app, "Living Room");
        ASSERT_TRUE(app.Until([] { return !NamesOn().empty(); }));
        // The server chooses its own top folders, so the names are taken as found and compared
        // with themselves after the failure.
        const Names shown = NamesOn();
        // SIGKILL cannot be caught, so the server has no chance to announce that it is leaving,
        // and the program learns of it only through the failed request.
        server.Signal(SIGKILL);
        app.Click("NetworkDirectoryRefresh");
        ASSERT_TRUE(app.Until([] { return ShowsFailure("NetworkDirectory", true); }, 70s));
        EXPECT_EQ(NamesOn(), shown);
    });
}

/// Whether the toast that shows now leaves these points of objects as they look without it.
void ExpectUncovered(App& app, const std::vector<std::pair<std::string, platform::Vector2>>& points,
                     const std::string& picture) {
    // A toast must already be showing when this is called. Without one, both readings would see
    // the same bare scene and the comparison would prove nothing.
    TipsManager& tips = *TipsManager::Singleton();
    app.Advance(0.5);  // Faded in.
    app.SavePicture(picture);
    std::vector<platform::Vector3> places;
    std::vector<platform::Color> underTheTip;
    for (const auto& [name, at] : points) {
        // `at` is a fraction of the object's size, so {0.5, 0.5} is its middle. The resulting
        // place is kept and used again for the second reading.
        places.push_back(App::PointOf(app.Find(name), at));
        underTheTip.push_back(app.ColorAt(places.back()));
    }
    // The toast has gone when this returns, so a caller can raise the next one without the two
    // overlapping.
    ASSERT_TRUE(app.Until([&] { return !tips.IsShowing(); }));
    for (std::size_t index = 0; index < places.size(); ++index) {
        const platform::Color seen = app.ColorAt(places[index]);
        // Names the object and how far across it the point lies, for example
        // "NetworkDirectory/PathBar at 0.050000".
        const std::string where = points[index].first + " at " + std::to_string(points[index].second.x);
        EXPECT_NEAR(seen.r, underTheTip[index].r, 0.05f) << where;
        EXPECT_NEAR(seen.g, underTheTip[index].g, 0.05f) << where;
        EXPECT_NEAR(seen.b, underTheTip[index].b, 0.05f) << where;
    }
}

/// Across the object, at mid-height.
std::vector<std::pair<std::string, platform::Vector2>> Across(const std::string& name) {
    std::vector<std::pair<std::string, platform::Vector2>> points;
    // From 5% to 95% of the width, so a toast that covers just one end or just the middle is
    // noticed too.
    for (const float x : {0.05f, 0.25f, 0.5f, 0.75f, 0.95f}) points.emplace_back(name, platform::Vector2{x, 0.5f});
    return points;
}

TEST(FailedListing, ItsToastLeavesTheBreadcrumbAndTheSettingsTabsInSight) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    WriteFile(server.Share("Public") / "Kept.mp4", std::string(5000, 'k'));
    BrowserRig rig;
    rig.Run([&](App& app) {
        platform::smb::SetRequestDeadline(4);
        AddSmbServer(app, server.Host());
        ClickTile(app, "Public");
        Tile(app, "Kept");
        ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading(); }));
        server.Signal(SIGSTOP);
        app.Click("NetworkDirectoryRefresh");
        TipsManager& tips = *TipsManager::Singleton();
        // The toast comes with the failed refresh, so this wait has to outlast the request
        // deadline.
        ASSERT_TRUE(app.Until([&] { return tips.IsShowing(); }, 30s));
        ExpectUncovered(app, Across("NetworkDirectory/PathBar"), "/tmp/failed-listing-toast.png");
        server.Signal(SIGCONT);

        app.Click("GlobalSettingButton");
        app.Advance(1);  // The panel has come to rest.
        // The toast is raised directly, since no cast is running here; only its place over the
        // settings panel matters.
        tips.ShowTips({"Tips Casting Failed Code"_term, -203}, TipsManager::TipLevel::Error);
        ExpectUncovered(app, Across("GlobalSetting/Pages"), "/tmp/settings-toast.png");
    });
}

/// How the PC answers a folder's listing, and whether it is a failure that the folder must tell.
struct PcAnswer {
    std::string name;
    // Handed to the peer as it stands: either a "mode" for the whole peer or a "fail" list of
    // scripted replies.
    nlohmann::ordered_json control;
};

TEST(FailedListing, APcsFolderAndItsFilesTellEveryBrokenAnswerAndKeepWhatTheyShowed) {
    TempFolder files;
    // A real picture from ffmpeg, so that the good listings between the broken ones have a proper
    // file to show.
    WriteFile(files / "v" / "Trips" / "sunset.jpg",
              ReadFile(Ffmpeg("-f lavfi -i color=red:64x36 -frames:v 1", files / "sample.jpg")));
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    // Only node_info requests that match "inner_files" get the body. A hundred uses keep the
    // answer broken however often the program asks within a round, and the default status of 200
    // leaves the body as the only sign of trouble: files as the string "sunset.jpg" arrives as a
    // successful reply.
    const auto failing = [](nlohmann::ordered_json body, int status = 200) {
        return nlohmann::ordered_json{
            {"fail",
             {{{"path", "/node_info"}, {"status", status}, {"match", "inner_files"}, {"body", body}, {"times", 100}}}}};
    };
    const std::vector<PcAnswer> answers{
        {"a 500", failing({{"error", "boom"}}, 500)},
        {"a cut reply", {{"mode", "down"}}},
        {"a body that is no JSON", failing("<html>not json")},
        {"files of the wrong type", failing({{"files", "sunset.jpg"}})},
        {"no files", failing({{"subtitles", nlohmann::ordered_json::object()}})},
        {"files that are null", failing({{"files", nullptr}})},
        {"a null among the files", failing({{"files", {nullptr}}})},
        {"a name of the wrong type",
         failing({{"files", {{{"name", 5}, {"file_type", "image"}, {"localfs_path", "/v/Trips/x.jpg"}}}}})},
    };
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastFilesButton");
        app.Click("QuillcastDirectoryTab");
        ClickTile(app, "v");
        ClickTile(app, "Trips");
        Tile(app, "sunset.jpg");
        // Each round ends with a good listing, so the next failure again finds a tile to keep and
        // must show as the bar.
        for (const PcAnswer& answer : answers) {
            SCOPED_TRACE(answer.name);
            peer.Control(answer.control);
            app.Click("QuillcastDirectoryRefresh");
            ASSERT_TRUE(app.Until([] { return ShowsFailure("QuillcastDirectory", true); }, 40s));
            EXPECT_EQ(NamesOn(), (Names{"sunset.jpg"}));
            // Both settings are put back, because an answer may have changed either one: the cut
            // reply sets the mode, the others the list of failures.
            peer.Control({{"mode", "ok"}, {"fail", nlohmann::ordered_json::array()}});
            app.Click("QuillcastDirectoryRetryListing");
            ASSERT_TRUE(app.Until([] { return !CurrentList().IsLoading() && !CurrentList().HasListingFailed(); }));
            EXPECT_EQ(NamesOn(), (Names{"sunset.jpg"}));
        }

        // The tab of all files, whose list is read anew each time it opens.
        peer.Control({{"fail", {{{"path", "/cache"}, {"status", 200}, {"body", "not json"}, {"times", 100}}}}});
        // The broken reply is in place before this click, as opening the tab is what asks for the
        // list. No tiles are there yet, so the full notice is expected.
        app.Click("QuillcastAllFilesTab");
        ASSERT_TRUE(app.Until([] { return ShowsFailure("QuillcastAllFiles", false); }, 40s));
        peer.Control({{"fail", nlohmann::ordered_json::array()}});
        app.Click("QuillcastAllFilesTryAgain");
        EXPECT_TRUE(ComesToShow(app, {"sunset.jpg"}));
        EXPECT_FALSE(CurrentList().HasListingFailed());
    });
}

}  // namespace
}  // namespace test
