#include <gmock/gmock.h>

#include "browser/FileScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;
using Json = DeviceApiPeer::Json;

/// The app against the stand-in, signed in as Ada, with the public rooms open.
class RoomsPanel : public testing::Test {
protected:
    RoomsPanel() {
        rig.beforeStart = [this] {
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PlatformUserId", "7001");
            preferences::SetString("PlatformUserName", "Ada");
        };
    }

    static void OpenRooms(App& app) {
        // The restricted mode of a machine without the casting files would keep the channel closed.
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsLogin; }));
        app.Click("ChannelPubRooms");
    }

    static std::vector<std::string> ShownRooms() {
        std::vector<std::string> names;
        for (const RecordPtr& room : FileScrollViewManager::Singleton()->GetNeedShowList(ScrollViewType::PubRooms)) {
            names.push_back(room->FileName());
        }
        return names;
    }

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
    peer.AddRoom({{"room_id", "d"}, {"name", "Delta"}, {"type", "private"}});
    rig.Run([](App& app) {
        OpenRooms(app);
        ASSERT_TRUE(app.Until([] { return ShownRooms().size() == 3; }));
        app.SavePicture(testing::TempDir() + "rooms-list.png");
        // Descending: the newest, the last name, the fullest first.
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("Bravo", "Charlie", "alpha"));
        app.Click("RoomSortName");
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("Charlie", "Bravo", "alpha"));
        app.Click("RoomSortAudience");
        EXPECT_THAT(ShownRooms(), testing::ElementsAre("alpha", "Bravo", "Charlie"));
        EXPECT_EQ(PlayerPrefsSetting::GetPubRoomSortType(), PubRoomSortType::AudienceNum);
        app.SavePicture(testing::TempDir() + "rooms-list.png");
    });
}

TEST_F(RoomsPanel, ARoomIsCreatedWithItsNameSceneAndPrivacyAndJoined) {
    rig.Run([this](App& app) {
        OpenRooms(app);
        app.Click("CreateRoomButton");
        EXPECT_EQ(app.Find("CreateRoomPanel/NameField/Text").Require<Text>().GetText(), "Ada’s room");
        app.Click("CreateRoomSceneMoon");
        app.Click("CreateRoomPrivate");
        app.Click("CreateRoomAnyone");
        app.SavePicture(testing::TempDir() + "rooms-create.png");
        app.Click("CreateRoomOK");
        ASSERT_TRUE(app.Until([] { return !MultiPlayerManager::Singleton()->RoomID.empty(); }));

        const Json created = peer.Requests("POST", "/api/v1/room");
        ASSERT_EQ(created.size(), 1u);
        const Json body = Json::parse(created[0]["body"].get<std::string>());
        EXPECT_EQ(body["name"], "Ada’s room");
        EXPECT_EQ(body["scence"], "LunarCinemaMesh");
        EXPECT_EQ(body["type"], "private");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        EXPECT_TRUE(rooms.IsOwner);
        EXPECT_EQ(rooms.RoomStreamingType, StreamingType::Anyone);
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        EXPECT_THAT(rooms.Client().address, testing::StartsWith("kcp:\\\\127.0.0.1:"));
        EXPECT_TRUE(app.Until([] { return !App::Shows("CreateRoomPanel"); }));
    });
}

TEST_F(RoomsPanel, WithoutAnAddressTheRoomsSayTheyAreNotSetUp) {
    rig.beforeStart = [] {};
    rig.Run([](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        app.Click("ChannelPubRooms");
        EXPECT_TRUE(App::Shows("PubRoomsScrollView/ImageBackGround"));
        EXPECT_TRUE(MultiPlayerManager::Singleton()->Token().empty());
    });
}

}  // namespace
}  // namespace RidizuZO
