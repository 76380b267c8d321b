#include "browser/BrowserRig.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/TableNames.h"
#include "pcserver/PcChannelSteps.h"
#include "pcserver/PcPeer.h"
#include "peers/dlna/MediaServers.h"
#include "peers/sink/Sink.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/text/Localization.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace test {
namespace {

/// The whole road in the real program: a PC added by its typed address opens, its folders page and its film plays
/// from the PC, which hands over its subtitle too; a second visit stores no new rows.
TEST(PcChannel, APcAddedByItsAddressOpensAndItsFilmPlaysFromThePc) {
    TempFolder files;
    Ffmpeg("-f lavfi -i testsrc=size=320x180:rate=25 -t 30 -pix_fmt yuv420p", files / "v" / "a b#\xC3\xA9.mp4");
    WriteFile(files / "v" / "a b#\xC3\xA9.srt", "1\n00:00:00,000 --> 00:00:30,000\nFrom the PC\n");
    WriteFile(files / "v" / "Trips" / "sunset.jpg",
              ReadFile(Ffmpeg("-f lavfi -i color=red:64x36 -frames:v 1", files / "sample.jpg")));
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    const std::string& host = peer.Host();
    const std::string film = "http://" + host + ":8018/file?path=%2Fv%2Fa%20b%23%C3%A9.mp4";

    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(" " + host.substr(0, 4) + " " + host.substr(4));
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        EXPECT_EQ(Library().GetDeviceWithDeviceID(host + "&&zorvix&&dir_node&&")->FileName(), host);

        app.Click("QuillcastFilesButton");
        EXPECT_TRUE(ComesToShow(app, {"a b#\xC3\xA9", "sunset.jpg"}) ||
                    ComesToShow(app, {"sunset.jpg", "a b#\xC3\xA9"}));
        app.Click("QuillcastDirectoryTab");
        ClickTile(app, "v");
        ClickTile(app, "a b#\xC3\xA9");
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        ASSERT_TRUE(app.Until([&] {
            return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == film &&
                   player.CurrentState() == VideoplayerState::PLAYING;
        }));
    });
    // The player found the subtitle through the PC's search, and read it from the PC.
    ASSERT_FALSE(peer.BodiesTo("/scan_subtitle").empty());
    EXPECT_THAT(peer.BodiesTo("/scan_subtitle").back(), testing::HasSubstr(R"("dir_path":"/v/")"));
    EXPECT_THAT(peer.BodiesTo("/file?path=%2Fv%2Fa%20b%23%C3%A9.srt"), testing::SizeIs(testing::Ge(1)));
    const auto bodies = peer.BodiesTo("/node_info");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies[0], R"({"base_parameters":{"id":"zorvix","query_type":"children"},"parameters":null})");
    const std::string rows = TestLibrary::Sql("SELECT COUNT(*) FROM VideosDataTable", rig.Data() / "DBTest");
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        ClickTile(app, host);
        app.Click("QuillcastFilesButton");
        EXPECT_TRUE(app.Until([] { return CurrentList().GetNeedShowMediaCount() == 2; }));
    });
    EXPECT_EQ(TestLibrary::Sql("SELECT COUNT(*) FROM VideosDataTable", rig.Data() / "DBTest"), rows);
}

/// A listing of the PC's groups that breaks part way fails, and stores none of the entries before the break.
TEST(PcChannel, AGroupListingThatBreaksFailsAndStoresNothing) {
    TempFolder files;
    Ffmpeg("-f lavfi -i testsrc=size=320x180:rate=25 -t 3 -pix_fmt yuv420p", files / "v" / "film.mp4");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    const auto node = [](const std::string& id, const std::string& name, nlohmann::ordered_json info) {
        return nlohmann::ordered_json{
            {"id", id}, {"node_type", "local_media_node"}, {"name", name}, {"path", "/"}, {"info", std::move(info)}};
    };
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(files / "v" / "film.mp4"));
    peer.Control({{"nodes",
                   {node("m1", "Film", {{"localfs_path", "/v/film.mp4"}, {"time", 1700000000}, {"size", size}}),
                    node("m2", "Broken", {{"localfs_path", "/v/film.mp4"}, {"time", 1700000000}})}}});
    const std::string film = "http://" + peer.Host() + ":8018/file?path=%2Fv%2Ffilm.mp4";
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddPc(app, peer.Host());
        app.Click("QuillcastFilesButton");
        app.Click("QuillcastDirectoryTab");
        // The broken listing says that it failed, and shows nothing of what came before the break.
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastDirectoryScrollView/ListingFailed"); }));
        EXPECT_FALSE(Library().GetVideoMeta(film));
    });
    EXPECT_EQ(TestLibrary::Sql("SELECT COUNT(*) FROM VideosDataTable", rig.Data() / "DBTest"), "0");
}

/// The controller guide opens and closes from the page of choices, and it and the PC's folders are reported.
TEST(PcChannel, TheGuideAndTheFoldersOfAPcAreReported) {
    TempFolder files;
    WriteFile(files / "v" / "notes.txt", "");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    Sink sink;
    BrowserRig rig;
    rig.beforeStart = [&] { PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events")); };
    rig.Run([&](App& app) {
        AddPc(app, peer.Host(), true);
        app.Click("QuillcastControllerMapButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuilcastControllerMap/Pannel"); }));
        app.Click("QuillcastControllerMapClose");
        ASSERT_TRUE(app.Until([] { return !App::Shows("QuilcastControllerMap"); }));
        app.Click("QuillcastFilesButton");
        app.Click("QuillcastDirectoryTab");
        ClickTile(app, "v");
        ZorvixEventTrackManager::Flush();
    });
    std::vector<Sink::Json> events;
    for (const auto& request : sink.Requests("/events")) {
        for (const auto& event : request.value("json", Sink::Json::array())) events.push_back(event);
    }
    const auto named = [&](std::string_view name) {
        std::vector<Sink::Json> found;
        std::ranges::copy_if(events, std::back_inserter(found),
                             [&](const auto& event) { return event["event"] == name; });
        return found;
    };
    EXPECT_EQ(named("zorvix_open_quillcast_guide").size(), 1);
    const auto visits = named("zorvix_access_server");
    ASSERT_FALSE(visits.empty());
    const auto& visit = visits.back()["properties"];
    EXPECT_EQ(std::tuple(visit["server_type"], visit["server_url"], visit["server_category"], visit["directory_url"]),
              std::tuple("quillcast", peer.Host() + "&&zorvix&&dir_node&&", "quillcast", peer.Host() + "\\v"))
        << "the folder goes by the path that its view shows";
}

/// A YouTube video that the PC relays shows when it was uploaded, or "--" when the PC does not say.
TEST(PcChannel, AVideoOfThePcsYouTubeShowsItsUploadDate) {
    TempFolder empty;
    PcPeer peer({.shares = {{"/v", empty.Path()}}, .youtube = std::string(PC_PEERS) + "/youtube.json"});
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddPc(app, peer.Host());
        app.Click("QuillcastFilesButton");
        app.Click("QuillcastDirectoryTab");
        for (const char* folder : {"Ann", "Playlists", "Sci-fi"}) ClickTile(app, folder);
        app.Click("ListView");  // Its date column.
        const auto timeOf = [&](const std::string& name) {
            const auto& time = Tile(app, name).Slots().TimeText;
            return time ? time->GetText() : "";
        };
        EXPECT_TRUE(app.Until([&] { return timeOf("Arrival") == "20240102"; })) << timeOf("Arrival");
        EXPECT_EQ(timeOf("Short"), "--");
    });
}

/// The list follows the PCs' answers: one that stops answering leaves it the next time the list opens.
TEST(PcChannel, APcThatStopsLeavesTheListOnItsNextOpening) {
    TempFolder empty;
    PcPeer peer({.shares = {{"/v", empty.Path()}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddPc(app, peer.Host());
        app.Click("QuillcastDisconnectButton");
        Tile(app, peer.Host());
        peer.Stop();
        app.Click("ChannelNetwork");
        app.Click("ChannelQuillcast");
        EXPECT_TRUE(ComesToShow(app, {}));
        EXPECT_TRUE(app.Until([] { return App::Shows("Quillcast/ImageBackGround"); }));
    });
}

/// Each opening of the channel marks a PC added by hand off line until it answers again, so its tile may leave the
/// list, and come back on a tile built anew, between the press and the release of a click: the release opens the PC
/// that was pressed when it is listed again, and nothing while it is not.
TEST(PcChannel, APcWhoseTileLeavesAndComesBackUnderAClickOpensOnlyIfListedAtTheRelease) {
    TempFolder empty;
    PcPeer peer({.shares = {{"/v", empty.Path()}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddPc(app, peer.Host());
        app.Click("QuillcastDisconnectButton");
        const std::string id = peer.Host() + "&&zorvix&&dir_node&&";
        const auto mark = [&](std::string_view status, const Names& shown) {
            Library().UpdateDeviceStatus(id, status);
            ASSERT_TRUE(ComesToShow(app, shown));
        };

        app.PointAt(Tile(app, peer.Host()).Object());
        app.Hold();
        mark(DeviceTable::Status_Offline, {});
        app.Release();
        app.Advance(1);
        EXPECT_FALSE(App::Shows("QuillcastSelect")) << "a PC that has left the list opened";

        mark(DeviceTable::Status_Online, {peer.Host()});
        app.PointAt(Tile(app, peer.Host()).Object());
        app.Hold();
        mark(DeviceTable::Status_Offline, {});
        mark(DeviceTable::Status_Online, {peer.Host()});
        app.Release();
        EXPECT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); })) << "the PC listed again did not open";
    });
}

/// The PC program announces itself over DLNA as well: found so, it is saved as a PC of its own, and the list shows
/// it once, as a PC, not beside its DLNA twin. The app forgets the twins of the last run, but not the one that this
/// run's search found at once, which is not announced again. The search is multicast, so it runs on a network of the
/// test's own.
TEST(PcChannel, APcFoundByItsDlnaServerShowsOnceAsAPc) {
    PrivateNetwork network("pcup");
    if (!network.IsMade()) GTEST_SKIP() << "no permission to make network namespaces";
    ASSERT_TRUE(network.EnterClient());
    TempFolder empty;
    BrowserRig rig;
    rig.Run([](App&) {
        Library().AddOrUpdateDevice("uuid:last-run", "Old PC", "DLNA", "{}", "ZORVIX STUDIO", "");
        ASSERT_EQ(Library().GetDevicesByType("DLNA").size(), 1);
    });
    const PcPeer peer({.shares = {{"/v", empty.Path()}},
                       .network = network.Server(),
                       .host = network.ServerAddress(),
                       .upnpName = "Den PC"});
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](App& app) {
        const std::string id = network.ServerAddress() + "&&zorvix&&dir_node&&";
        ASSERT_TRUE(app.Until([&] { return Library().GetDeviceWithDeviceID(id) != nullptr; }));
        EXPECT_EQ(Library().GetDeviceWithDeviceID(id)->FileName(), "Den PC");
        app.Click("ChannelQuillcast");
        EXPECT_TRUE(ComesToShow(app, {"Den PC"}));
        const RecordList twins = Library().GetDevicesByType("DLNA");
        ASSERT_EQ(twins.size(), 1) << "its DLNA twin is known, and the last run's is forgotten";
        EXPECT_NE(twins[0]->PathOrUrl, "uuid:last-run");
        app.Click("ChannelNetwork");
        app.Click("ChannelQuillcast");
        EXPECT_TRUE(ComesToShow(app, {"Den PC"}));
        app.Advance(5);  // Its DLNA server has answered the probe by now, and the list is as it was.
        EXPECT_TRUE(ComesToShow(app, {"Den PC"}));
        EXPECT_TRUE(Library().IsDeviceOnline(Library().GetDevicesByType("DLNA").at(0)->PathOrUrl));
    });
}

/// A PC program that answers only as a media server, not as a PC server, shows as its media server; its files and
/// folders are listed from there, and its film plays from the PC.
TEST(PcChannel, APcSeenOnlyAsItsMediaServerListsItsFilesAndFolders) {
    PrivateNetwork network("pcdl");
    if (!network.IsMade()) GTEST_SKIP() << "no permission to make network namespaces";
    ASSERT_TRUE(network.EnterClient());
    TempFolder files;
    Ffmpeg("-f lavfi -i testsrc=size=160x90:rate=5 -t 20 -pix_fmt yuv420p", files / "v" / "film.mp4");
    const PcPeer peer({.shares = {{"/v", files / "v"}},
                       .network = network.Server(),
                       .host = network.ServerAddress(),
                       .upnpName = "Den PC"});
    peer.Control({{"probe_status", 404}});
    const std::string film = "http://" + network.ServerAddress() + ":8018/file?path=%2Fv%2Ffilm.mp4";
    BrowserRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        ClickTile(app, "Den PC");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastFilesButton");
        EXPECT_TRUE(ComesToShow(app, {"film"}));
        app.Click("QuillcastDirectoryTab");
        ClickTile(app, "Videos");
        ClickTile(app, "film");
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        EXPECT_TRUE(app.Until([&] {
            return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == film &&
                   player.CurrentState() == VideoplayerState::PLAYING;
        }));
    });
    EXPECT_THAT(peer.BodiesTo("/upnp/control/cds"), testing::Contains(testing::HasSubstr("%2F%3C%3A%3A%3EALL_VIDEOS")));
}

/// A long list of a PC's YouTube asks for its next page once it is scrolled to its bottom; a page that fails is asked
/// for again only once the list has left its bottom and come back.
TEST(PcChannel, AFailedPageIsAskedForAgainAfterScrollingAwayAndBack) {
    TempFolder files;
    auto youtube = nlohmann::json::parse(ReadFile(std::string(PC_PEERS) + "/youtube.json"));
    for (auto& reply : youtube["replies"]["/youtube/library"]) {
        if (reply["when"].size() != 1 || reply["when"]["library_type"] != "playlist") continue;
        reply["reply"]["playlists"] = nlohmann::json::array();
        for (int i = 1; i <= 40; ++i) {
            reply["reply"]["playlists"].push_back(
                {{"playlist_id", fmt::format("PL{:02}", i)}, {"title", fmt::format("Playlist {:02}", i)}});
        }
    }
    WriteFile(files / "youtube.json", youtube.dump());
    PcPeer peer({.shares = {{"/v", files / "v"}}, .youtube = files / "youtube.json"});
    peer.Control({{"fail", {{{"path", "/youtube/library"}, {"status", 500}, {"match", "continuation"}}}}});
    const auto nextPages = [&peer] {
        return std::ranges::count_if(peer.BodiesTo("/youtube/library"),
                                     [](const std::string& body) { return body.find("continuation") != body.npos; });
    };
    std::filesystem::create_directories(files / "v");
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastFilesButton");
        app.Click("QuillcastDirectoryTab");
        ClickTile(app, "Ann");
        ClickTile(app, "Playlists");
        ASSERT_TRUE(app.Until([] { return !NamesOn().empty() && NamesOn()[0] == "Playlist 01"; }));
        app.Advance(1);
        EXPECT_EQ(nextPages(), 0) << "nothing more is asked for at the top";

        const auto toTheBottom = [] {
            Lists().MoveToPos(ScrollViewType::QuillcastDirectory, CurrentList().GetItemRowNum() - 1);
        };
        toTheBottom();
        ASSERT_TRUE(app.Until([&] { return nextPages() == 1; }));
        app.Advance(2);
        EXPECT_EQ(nextPages(), 1) << "a failed page is not asked for again at once";

        Lists().MoveToPos(ScrollViewType::QuillcastDirectory, 0);
        app.Advance(1);
        toTheBottom();
        ASSERT_TRUE(app.Until([&] { return nextPages() == 2; }));
        app.Advance(1);
        toTheBottom();
        EXPECT_TRUE(app.Until([] {
            const Names names = NamesOn();
            return std::ranges::find(names, "Late night") != names.end();
        })) << testing::PrintToString(NamesOn());
    });
}

/// Added from the network channel, a PC opens there: the panel closes once its shares are listed, and a share lists
/// what it holds.
TEST(PcChannel, APcAddedInTheNetworkChannelListsItsFoldersThere) {
    TempFolder files;
    Ffmpeg("-f lavfi -i color=red:64x36 -frames:v 1", files / "v" / "Trips" / "sunset.jpg");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until(
            [] { return ScrollViewManager::Singleton()->CurScrollViewType() == ScrollViewType::NetworkDirectory; }));
        EXPECT_TRUE(ComesToShow(app, {"v"}));
        EXPECT_TRUE(app.Until([] { return !App::Shows("QuillcastLoginUI"); }));
        ClickTile(app, "v");
        EXPECT_TRUE(ComesToShow(app, {"Trips"}));
        ClickTile(app, "Trips");
        EXPECT_TRUE(ComesToShow(app, {"sunset.jpg"}));
    });
}

/// The first Back puts the keyboard away, the second closes the panel.
void CloseWithBack(App& app) {
    app.PressBack();
    ASSERT_TRUE(app.Until([] { return !ZorVixKeyboardManager::Singleton()->IsKeyBoardShow(); }));
    EXPECT_TRUE(App::Shows("QuillcastLoginUI/Card"));
    app.PressBack();
    ASSERT_TRUE(app.Until([] { return !App::Shows("QuillcastLoginUI"); }));
}

/// Where an object's own picture comes in the drawing of its canvas; what comes later covers what came before.
std::ptrdiff_t DrawingPlace(platform::SceneObject& object) {
    const auto& drawn = platform::Canvas::RootOf(object)->Contents().Visibles();
    const auto found =
        std::ranges::find_if(drawn, [&](const auto& seen) { return &seen.graphic->Object() == &object; });
    return found == drawn.end() ? -1 : found - drawn.begin();
}

/// An address that answers as no PC does, or where nothing listens, leaves the panel open for another try, with the
/// tip that says so drawn over it.
TEST(PcChannel, AnAddressThatIsNoPcShowsItsTipOverThePanel) {
    TempFolder files;
    PcPeer peer({.shares = {{"/v", files.Path()}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        const TipsManager& tips = *TipsManager::Singleton();
        for (const std::string answer : {"200", "404", "nothing"}) {
            if (answer == "nothing") {
                peer.Stop();
            } else {
                peer.Control({{"probe_status", std::stoi(answer)}});
            }
            ASSERT_TRUE(app.Until([&] { return !tips.IsShowing(); })) << answer;
            app.Click("QuillcastLoginSure");
            // Once the answer came, the panel can send again.
            const SpriteButton& sure = app.Find("QuillcastLoginSure").Require<SpriteButton>();
            ASSERT_TRUE(app.Until([&] { return tips.IsShowing() && !sure.IsDisabled(); })) << answer;
            EXPECT_EQ(tips.ShownText(), platform::Translate("Channel Network Login Network Error"_term)) << answer;
            EXPECT_TRUE(App::Shows("QuillcastLoginUI/Card")) << answer;
            EXPECT_GT(DrawingPlace(app.Find("TipsRoot/Tips")), DrawingPlace(app.Find("QuillcastLoginUI/Card")))
                << answer;
        }
    });
}

/// Whether two objects' rectangles cover each other where a user looks.
bool Cover(platform::SceneObject& one, platform::SceneObject& other) {
    const auto low = App::PointOf(one, {0, 0}), high = App::PointOf(one, {1, 1});
    const auto otherLow = App::PointOf(other, {0, 0}), otherHigh = App::PointOf(other, {1, 1});
    return low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
}

/// With other devices known but no PC, the list says that it has none, not that a filter hides them. On a PC's page
/// only the card under the pointer lights, and the tip of a PC that cannot share its screen leaves the cards clear.
TEST(PcChannel, APcsPageLightsOnlyTheCardUnderThePointerAndItsTipLeavesTheCardsClear) {
    TempFolder empty;
    PcPeer peer({.shares = {{"/v", empty.Path()}}});
    peer.Control({{"pairing_status", 404}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        Library().AddOrUpdateDevice("10.0.0.9", "NAS", "SMB");
        ASSERT_TRUE(Library().UpdateDeviceStatus("10.0.0.9", "Online"));
        ASSERT_TRUE(app.Until([] { return !Lists().HasPendingChanges(); }));
        app.Step(2);
        EXPECT_TRUE(App::Shows("Quillcast/ImageBackGround"));
        EXPECT_FALSE(App::Shows("Quillcast/FilteredOut"));

        AddPc(app, peer.Host());
        const TipsManager& tips = *TipsManager::Singleton();
        app.Click("QuillcastDesktopButton");
        ASSERT_TRUE(app.Until([&] { return tips.IsShowing(); }));
        EXPECT_EQ(tips.ShownText(), platform::Translate("Not Support Mac Now"_term));
        app.Advance(0.5);
        if (const char* picture = std::getenv("ZORVIX_TEST_PICTURE")) app.SavePicture(picture);
        EXPECT_FALSE(Cover(app.Find("TipsRoot/Tips"), *app.Find("QuillcastSelect").FindBelow("Choices")));
        app.PointAt(app.Find("QuillcastFilesButton"));
        for (const char* card : {"QuillcastDesktopButton", "QuillcastFilesButton", "QuillcastDisconnectButton"})
            EXPECT_FALSE(IsSelected(app, card)) << card;
        app.Click("QuillcastDisconnectButton");
        EXPECT_TRUE(ComesToShow(app, {peer.Host()}));
        EXPECT_TRUE(App::Shows("AddQuillcastServer"));
    });
}

/// The network channel's add-server menu opens the same panel; Back closes it there and in the PC channel, and
/// leaves the channel as it was. The field that takes the keys shows so, and on a keyboard without an input method,
/// what is typed shows above its keys.
TEST(PcChannel, ThePcLoginPanelOpensFromEitherChannelAndBackClosesIt) {
    BrowserRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetKeyboardLanguage(Language::German); };
    rig.Run([](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddQuillcastServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastLoginUI/Card"); }));
        CloseWithBack(app);
        EXPECT_EQ(ChannelScrollViewManager::Singleton()->CurChannelType(), ChannelType::Network);

        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastLoginUI/Card"); }));
        const auto preEdit = [&app] {
            return app.Find("ZorVixKeyboardKeyBoard").FindBelow("PreEdit")->Require<Text>().GetText();
        };
        const auto placeholderShows = [&app](const char* field) {
            return app.Find("QuillcastLoginUI").FindBelow(field)->FindBelow("Placeholder")->Require<Text>().IsEnabled();
        };
        EXPECT_TRUE(placeholderShows("IP"));
        TypeOnTheKeyboard("10.0");
        EXPECT_EQ(preEdit(), "10.0");
        EXPECT_FALSE(placeholderShows("IP")) << "the hint is gone under the address";
        const auto iconOf = [&app](const char* field) {
            return app.Find("QuillcastLoginUI").FindBelow(field)->Find("Icon")->Require<Image>().GetColor();
        };
        EXPECT_EQ(std::pair(iconOf("IPHeading"), iconOf("SeverNameHeading")),
                  std::pair(theme::AccentLight, theme::TextMuted));
        ZorVixKeyboardManager::Singleton()->OnEnterKeyClick.Raise();  // On to the name.
        TypeOnTheKeyboard("Den");
        EXPECT_EQ(preEdit(), "Den");
        EXPECT_EQ(std::pair(iconOf("IPHeading"), iconOf("SeverNameHeading")),
                  std::pair(theme::TextMuted, theme::AccentLight));
        CloseWithBack(app);
        EXPECT_EQ(ChannelScrollViewManager::Singleton()->CurChannelType(), ChannelType::Quillcast);
        EXPECT_TRUE(App::Shows("AddQuillcastServer"));
    });
}

/// In a window, Return on the computer's keyboard in the address moves to the name, as the on-screen one does, and
/// the keys that follow go into the name: in each panel that adds a server by its address.
TEST(PcChannel, ReturnFromARealKeyboardInTheAddressMovesToTheName) {
    struct Panel {
        std::vector<std::string> clicks;
        std::string shown, address, name;
    };
    const Panel panels[] = {
        {{"ChannelQuillcast", "AddQuillcastServer"}, "QuillcastLoginUI/Card", "/IP/Field", "/SeverName/Field"},
        {{"ChannelNetwork", "AddServer", "AddServerMenu/AddSMBServer"}, "SMBLoginUI", "/IP/Field", "/SeverName/Field"},
        {{"ChannelNetwork", "AddServer", "AddServerMenu/AddWebDAVServer"},
         "WebDavLoginUI",
         "/IP/Field",
         "/SeverName/Field"},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.shown);
        BrowserRig rig;
        rig.Run([&panel](App& app) {
            for (const std::string& name : panel.clicks) app.Click(name);
            ASSERT_TRUE(app.Until([&] { return App::Shows(panel.shown); }));
            const auto focused = [] {
                const ZorVixInputField* field = ZorVixInputField::Focused();
                return field ? field->Object().Path() : std::string();
            };
            ASSERT_TRUE(app.Until([&] { return focused().ends_with(panel.address); })) << focused();
            platform::Headset& headset = platform::Headset::Current();
            for (const char16_t unit : std::u16string_view(u"10.0.0.9")) headset.PushKeyPress({.character = unit});
            headset.PushKeyPress({.key = platform::Key::Return});
            ASSERT_TRUE(app.Until([&] { return focused().ends_with(panel.name); })) << focused();
            for (const char16_t unit : std::u16string_view(u"Den")) headset.PushKeyPress({.character = unit});
            app.Step(2);
            ASSERT_TRUE(ZorVixInputField::Focused());
            EXPECT_EQ(ZorVixInputField::Focused()->text(), "Den");
        });
    }
}

}  // namespace
}  // namespace test
