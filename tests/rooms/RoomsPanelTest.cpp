#include <gmock/gmock.h>

#include "browser/FileScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"
#include "support/Files.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {
namespace {

using namespace test;
using Json = DeviceApiPeer::Json;

/// The app against the stand-in, signed in as Ada, with the public rooms open.
class RoomsPanel : public testing::Test {
protected:
    // The settings must be in place before the app starts, so they go into the hook and not into
    // the tests. A test that needs other settings replaces the hook before calling `rig.Run`.
    RoomsPanel() {
        rig.beforeStart = [this] {
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PlatformUserId", "7001");
            preferences::SetString("PlatformUserName", "Ada");
        };
    }

    // A failed wait returns from this helper alone and leaves the channel unopened; the test that
    // called it goes on and fails at its own checks.
    static void OpenRooms(App& app) {
        // The restricted mode of a machine without the casting files would keep the channel closed.
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        // A list that came before the page opened shows too.
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
    }

    // Reads the records in the order the list holds them, so it tests filtering and sorting
    // without looking at tiles.
    static std::vector<std::string> ShownRooms() {
        std::vector<std::string> names;
        for (const RecordPtr& room : FileScrollViewManager::Singleton()->GetNeedShowList(ScrollViewType::PubRooms)) {
            names.push_back(room->FileName());
        }
        return names;
    }

    // Declared before the rig, so it outlives the app that sends requests to it.
    DeviceApiPeer peer;
    AppRig rig;
};

TEST_F(RoomsPanel, ListsThePublicRoomsInEachOrder) {
    peer.AddRoom({{"room_id", "a"}, {"name", "Bravo"}, {"create_time", 3000}, {"uids", {1}}});
    peer.AddRoom({{"room_id", "b"}, {"name", "alpha"}, {"create_time", 1000}, {"uids", {1, 2, 3}}});
    peer.AddRoom({{"room_id", "c"},
                  {"name", "Charlie"},
                  {"create_time", 2000},
                  {"uids", Json::array()},
                  {"scence", "SpaceScene"},
                  {"title", "Big Buck"}});
    // The private room is the one that must be missing: four rooms are added and three are listed.
    peer.AddRoom({{"room_id", "d"}, {"name", "Delta"}, {"type", "private"}});
    rig.Run([](App& app) {
        OpenRooms(app);
        app.Step(2);
        ASSERT_EQ(ShownRooms().size(), 3u);
        // Descending: the newest, the last name, the fullest first.
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("Bravo", "Charlie", "alpha"));
        app.Click("RoomSortName");
        // Letter case does not count: a plain comparison of bytes, descending, would put "alpha"
        // first, since lower-case letters rank above capitals.
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("Charlie", "Bravo", "alpha"));
        app.Click("RoomSortAudience");
        // By the number of `uids`: 3, 1, 0.
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("alpha", "Bravo", "Charlie"));
        // The chosen order is also kept in the preferences.
        EXPECT_EQ(PlayerPrefsSetting::GetPubRoomSortType(), PubRoomSortType::AudienceNum);
        app.SavePicture(testing::TempDir() + "rooms-list.png");
    });
}

// Gives null when the sprite is not a texture region, so callers check the result before using it.
std::shared_ptr<Texture> TextureOf(const Image& image) {
    const auto* region = std::get_if<TextureRegion>(&image.GetSprite());
    return region ? region->texture : nullptr;
}

/// The tile that shows a room, once there is one.
FileItemEvent* TileOf(App& app, const std::string& roomId) {
    // Null if the wait runs out, so callers assert on it. Inactive tiles are passed over even when
    // they hold the room's record.
    FileItemEvent* found = nullptr;
    EXPECT_TRUE(app.Until([&] {
        for (SceneObject* root : Scene::Current().Roots()) {
            for (FileItemEvent* tile : root->GetAllInChildren<FileItemEvent>()) {
                const auto* room = tile->FileInfo() ? tile->FileInfo()->As<RoomInfo>() : nullptr;
                if (room && room->room_id == roomId && tile->Object().IsActive()) found = tile;
            }
        }
        return found != nullptr;
    }));
    return found;
}

TEST_F(RoomsPanel, ARoomTileShowsItsThumbnailOnceFetchedAndItsScenePictureBefore) {
    const test::TempFolder folder;
    // A single red frame of 64 by 40; that size is how the test below recognises the fetched
    // picture.
    const std::string png = ReadFile(Ffmpeg("-f lavfi -i color=c=red:s=64x40 -frames:v 1", folder / "thumb.png"));
    peer.AddRoom({{"room_id", "with picture"}, {"name", "Red"}, {"thumbnail", crypto::ToBase64(png)}});
    peer.AddRoom({{"room_id", "plain"}, {"name", "Plain"}, {"scence", "SpaceScene"}});
    rig.Run([this](App& app) {
        OpenRooms(app);
        FileItemEvent* red = TileOf(app, "with picture");
        ASSERT_TRUE(red);
        // The tile exists before its picture has been fetched, so the size is polled.
        ASSERT_TRUE(app.Until([&] {
            const auto texture = TextureOf(*red->Slots().ThumbnailImage);
            return texture && texture->Size() == Vector2Int(64, 40);
        }));
        FileItemEvent* plain = TileOf(app, "plain");
        ASSERT_TRUE(plain);
        const auto scene = TextureOf(*plain->Slots().ThumbnailImage);
        ASSERT_TRUE(scene);
        // Compares pointers: the tile must show the shared scene texture itself, not an equal
        // copy.
        EXPECT_EQ(scene, MultiPlayerManager::GetSpriteByScene(SceneModelNames::SpaceScene));
        app.SavePicture(testing::TempDir() + "rooms-thumbnails.png");

        // The lists that the poll brings again fetch nothing more.
        const std::size_t asked = peer.Requests("GET", "/thumbnails/with%20picture.jpg").size();
        EXPECT_EQ(asked, 1u);
        app.Advance(7);
        EXPECT_EQ(peer.Requests("GET", "/thumbnails/with%20picture.jpg").size(), asked);
        // A room without a thumbnail is asked about once as well, and the lack of one is
        // remembered when the list comes again.
        EXPECT_EQ(peer.Requests("GET", "/thumbnails/plain.jpg").size(), 1u);
    });
}

TEST_F(RoomsPanel, ARoomIsCreatedWithItsNameSceneAndPrivacyAndJoined) {
    rig.Run([this](App& app) {
        OpenRooms(app);
        app.Click("CreateRoomButton");
        // The name is filled in from the user name that the fixture stored.
        EXPECT_EQ(app.Find("CreateRoomPanel/NameField").Require<ZorVixInputField>().text(), "Ada’s room");
        // Ends with "en", so the rest of the test runs in English.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("CreateRoomPanel")), testing::IsEmpty()) << language;
            // Each scene's name stays inside its card.
            for (SceneObject* card : app.Find("CreateRoomScenes").Children()) {
                SceneObject& caption = *card->FindBelow("Text");
                // Compares the lower edges at mid-width; the small tolerance absorbs rounding.
                EXPECT_GE(App::PointOf(caption, {0.5f, 0}).y, App::PointOf(*card, {0.5f, 0}).y - 1e-4f)
                    << language << " " << card->Name();
            }
        }
        app.Click("CreateRoomSceneMoon");
        app.Click("CreateRoomPrivate");
        app.Click("CreateRoomAnyone");
        app.SavePicture(testing::TempDir() + "rooms-create.png");
        app.Click("CreateRoomOK");
        // The id is set when the answer to the creation request has come, so the request is
        // complete by then.
        ASSERT_TRUE(app.Until([] { return !MultiPlayerManager::Singleton()->RoomID.empty(); }));

        const Json created = peer.Requests("POST", "/api/v1/room");
        ASSERT_EQ(created.size(), 1u);
        const Json body = Json::parse(created[0]["body"].get<std::string>());
        EXPECT_EQ(body["name"], "Ada’s room");
        // The Moon card maps to this scene name in the request.
        EXPECT_EQ(body["scence"], "LunarCinemaMesh");
        EXPECT_EQ(body["type"], "private");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        EXPECT_TRUE(rooms.IsOwner);
        // The choice of who may pick the video is checked in the manager, not in the request body.
        EXPECT_EQ(rooms.RoomStreamingType, StreamingType::Anyone);
        // Creating the room leads straight on to joining it, which is under way but not finished
        // here.
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        EXPECT_THAT(rooms.Client().address, testing::StartsWith("kcp:\\\\127.0.0.1:"));
        EXPECT_TRUE(app.Until([] { return !App::Shows("CreateRoomPanel"); }));
    });
}

TEST_F(RoomsPanel, AnOwnerGoingHomeIsAskedAndClosesTheRoom) {
    rig.Run([this](App& app) {
        OpenRooms(app);
        MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        // Puts the manager into the state of an owner inside a room by hand, so no room server is
        // needed.
        rooms.RoomID = "mine";
        rooms.IsOwner = true;
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        // Going home must bring up the question instead of leaving at once.
        InterfaceAnimation::Singleton()->BackToHome(false);
        ASSERT_TRUE(app.Until([] { return App::Shows("ExitRoomPanel"); }));
        // The second text of the panel has to warn the owner that leaving closes the room.
        EXPECT_THAT(app.Find("ExitRoomPanel").GetAllInChildren<Text>()[1]->GetText(), testing::HasSubstr("closes"));
        app.SavePicture(testing::TempDir() + "rooms-exit.png");
        app.Click("ExitRoomPanelOK");
        // The status changes with the click itself, without waiting for the server; the DELETE
        // request arrives later and is polled for.
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::OutRoom);
        ASSERT_TRUE(app.Until([&] { return !peer.Requests("DELETE", "/api/v1/room").empty(); }));
    });
}

TEST_F(RoomsPanel, WithoutAnAddressTheRoomsSayTheyAreNotSetUp) {
    // Replaces the fixture's hook, so no address is stored; it has to happen before `rig.Run`.
    rig.beforeStart = [] {};
    rig.Run([](App& app) {
        // Repeats the steps of `OpenRooms` without its wait for a room list, which needs an
        // address to ask.
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        app.Click("ChannelPubRooms");
        EXPECT_TRUE(App::Shows("PubRoomsScrollView/ImageBackGround"));
        EXPECT_TRUE(MultiPlayerManager::Singleton()->Token().empty());
    });
}

}  // namespace
}  // namespace RidizuZO
