#include <fstream>
#include <set>

#include <dirent.h>
#include <gmock/gmock.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/MediaFileInfo.h"
#include "peers/sink/Sink.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "support/AppRig.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAreArray;

const std::vector<std::string> SuperProperties = {"session_id",  "app_version", "platform",        "platform_userid",
                                                  "device_info", "area",        "system_language", "app_language"};

/// The settings that every play event ends with, in their order.
const std::vector<std::string> Snapshot = {"play_mode",
                                           "repeat_mode",
                                           "full_sbs",
                                           "aspect_ratio",
                                           "rotate",
                                           "lrswap",
                                           "monoscopic",
                                           "3d_offset",
                                           "brightness",
                                           "contrast",
                                           "saturation",
                                           "reflected_light",
                                           "scale_status",
                                           "tilt_status",
                                           "height_status",
                                           "video_subtitle_size",
                                           "track_sync",
                                           "video_subtitle_sync",
                                           "volume",
                                           "lock_screen",
                                           "curved_display",
                                           "boost_volume",
                                           "refresh_rate",
                                           "sharpen",
                                           "fast_forward_setting",
                                           "continue_playback",
                                           "hand_tracking",
                                           "show_hidden",
                                           "show_network_history",
                                           "show_stats",
                                           "bluetooth_audio_sync",
                                           "move_up_thumbstick",
                                           "resolution_scale",
                                           "anti_aliasing",
                                           "image_display_time",
                                           "pro_hd",
                                           "casting",
                                           "show_thumbnails",
                                           "presentation_mode",
                                           "sound_effect"};

std::vector<Sink::Json> Events(const Sink& sink) {
    std::vector<Sink::Json> events;
    for (const auto& request : sink.Requests("/events")) {
        if (request.contains("json")) events.insert(events.end(), request["json"].begin(), request["json"].end());
    }
    return events;
}

std::vector<Sink::Json> Named(const std::vector<Sink::Json>& events, std::string_view name) {
    std::vector<Sink::Json> named;
    for (const auto& event : events) {
        if (event["event"] == name) named.push_back(event);
    }
    return named;
}

std::vector<std::string> Keys(const Sink::Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

/// The TCP connections that this process holds, listening sockets left out.
int OpenTcpConnections() {
    std::set<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
    }
    int count = 0;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            constexpr const char* Listening = "0A";
            if (state != Listening && sockets.contains(inode)) ++count;
        }
    }
    return count;
}

class UsageEvents : public testing::Test {
protected:
    AppRig rig;
    Sink sink;
};

TEST_F(UsageEvents, TheStartComesFirstAndEveryEventCarriesTheRunsProperties) {
    const auto clip = rig.AddClip();
    rig.beforeStart = [&] { PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events")); };
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
        app.Step(2);  // The first heartbeat waits for the next frame.
        ZorvixEventTrackManager::Flush();
        const auto beats = [&] { return Named(Events(sink), "zorvix_app_exist").size(); };
        const std::size_t before = beats();
        app.Advance(10.05);
        ZorvixEventTrackManager::Flush();
        EXPECT_EQ(beats(), before + 1) << "one heartbeat in 10 s";

        VideoPlayerCtrl::Singleton()->CurrentScrollViewType = ScrollViewType::AllFiles;
        app.Play(clip);
        app.Advance(10.05);
        VideoPlayerCtrl::Singleton()->Stop();
        ZorvixEventTrackManager::Flush();
    });

    const auto events = Events(sink);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["event"], "zorvix_app_start");
    EXPECT_THAT(Keys(events[0]["properties"]),
                testing::IsSupersetOf({"webdav_count", "quillcast_count", "smb_count", "dlna_count"}));
    for (const auto& event : events) {
        const auto keys = Keys(event["properties"]);
        ASSERT_GE(keys.size(), SuperProperties.size()) << event.dump();
        EXPECT_THAT(std::vector(keys.begin(), keys.begin() + 8), ElementsAreArray(SuperProperties)) << event.dump();
        EXPECT_EQ(event["properties"]["platform"], "Quest");
        EXPECT_EQ(event["properties"]["platform_userid"], event["user"]);
        EXPECT_TRUE(event["properties"]["session_id"].get<std::string>().starts_with(event["user"].get<std::string>()));
    }

    const auto heartbeats = Named(events, "zorvix_app_exist");
    ASSERT_GE(heartbeats.size(), 2);
    const auto& home = heartbeats[0]["properties"];
    EXPECT_EQ(home["scene"], "Lobby");
    EXPECT_EQ(home["status"], "Lobby");
    EXPECT_EQ(home["channel"], "Home");
    EXPECT_EQ(home["sort_method"], "Grid");
    EXPECT_EQ(home["filter"], " video ") << "all files shows videos alone";
    EXPECT_THAT(Keys(home), testing::IsSupersetOf({"sort_order", "sort_column", "passthrough", "fps_now",
                                                   "video_or_quillcast_panel_status", "keyboard_distance",
                                                   "theater_lighting", "cinema_seat", "seat_height"}));

    const auto playing = std::ranges::find_if(
        heartbeats, [](const Sink::Json& beat) { return beat["properties"].value("status", "") == "Play Video"; });
    ASSERT_NE(playing, heartbeats.end()) << "a heartbeat while the clip plays";
    EXPECT_NE((*playing)["properties"]["scene"], "Lobby");
    EXPECT_TRUE((*playing)["properties"].contains("video_fps_now"));
    EXPECT_TRUE((*playing)["properties"].contains("screen_size")) << "a flat video";
    EXPECT_FALSE((*playing)["properties"].contains("channel"));

    const auto plays = Named(events, "zorvix_play_video");
    ASSERT_EQ(plays.size(), 1);
    const auto& play = plays[0]["properties"];
    const auto keys = Keys(play);
    ASSERT_GE(keys.size(), Snapshot.size());
    EXPECT_THAT(std::vector(keys.end() - 40, keys.end()), ElementsAreArray(Snapshot));
    EXPECT_EQ(play["video_channel"], "AllFiles");
    EXPECT_EQ(play["video_type"], "Local_allFiles");
    EXPECT_EQ(play["video_width"], 320);
    EXPECT_EQ(play["brightness"], 10.0) << "brightness is the brightness setting";
    EXPECT_EQ(play["continue_playback"], "On");
    EXPECT_GT(play["video_play_duration"].get<double>(), 0);
}

TEST(UsageEventsLanguage, EveryEventNamesTheInterfacesLanguageAndTheRegionOfTheLocale) {
    const struct {
        Language language;
        const char* name;
        const char* locale;
        const char* area;
    } cases[] = {{Language::ChineseSimplified, "Chinese", "de_AT.UTF-8", "AT"},
                 {Language::ChineseTraditional, "Chinese (Traditional)", "de_AT.UTF-8", "AT"},
                 {Language::German, "German", "de_AT.UTF-8", "AT"},
                 // The neutral locale names no region: the events say what a room's creation says.
                 {Language::English, "English", "C.UTF-8", "US"}};
    for (const auto& [language, name, locale, area] : cases) {
        SCOPED_TRACE(name);
        Sink sink;
        AppRig rig;
        rig.beforeStart = [&] {
            PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events"));
            PlayerPrefsSetting::SetApplicationLanguage(language);
            // Only a list of languages, and a locale of formats without messages; a time zone of no country.
            unsetenv("LANG");
            unsetenv("LC_MESSAGES");
            setenv("LANGUAGE", "de:en", 1);
            setenv("LC_ALL", locale, 1);
            setenv("TZ", "UTC", 1);
        };
        rig.Run([&](App& app) {
            ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
            app.Step(2);
            ZorvixEventTrackManager::Flush();
        });
        const auto events = Events(sink);
        ASSERT_FALSE(events.empty());
        for (const auto& event : events) {
            EXPECT_EQ(event["properties"]["app_language"], name) << event["event"];
            EXPECT_EQ(event["properties"]["area"], area) << event["event"];
        }
    }
}

TEST_F(UsageEvents, APicturesPlayEventCarriesItsOwnPropertiesAndTheSnapshot) {
    const auto picture = Ffmpeg("-f lavfi -i testsrc=s=640x360 -frames:v 1", rig.Storage() / "Still.png");
    rig.beforeStart = [&] { PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events")); };
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
        VideoPlayerCtrl::Singleton()->CurrentScrollViewType = ScrollViewType::LocalImage;
        // As the library's scan would have found it.
        app.Open(picture)->FileSize = static_cast<std::int64_t>(std::filesystem::file_size(picture));
        // A picture that shows stands still, as a paused video does.
        ASSERT_TRUE(app.Until([] { return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PAUSED; }));
        app.Advance(3);
        VideoPlayerCtrl::Singleton()->Stop();
        ZorvixEventTrackManager::Flush();
    });

    const auto plays = Named(Events(sink), "zorvix_play_pic");
    ASSERT_EQ(plays.size(), 1);
    const auto& play = plays[0]["properties"];
    const auto keys = Keys(play);
    const auto own = std::ranges::find(keys, "pic_play_duration");
    ASSERT_NE(own, keys.end());
    EXPECT_THAT(std::vector(own, own + 14),
                ElementsAreArray({"pic_play_duration", "pic_play_format_setting", "pic_rcgType_MetaInfo",
                                  "pic_rcgType_MultiplePic", "pic_rcgType_FileName", "pic_rcgType_Default",
                                  "pic_channel", "pic_format", "pic_size", "pic_width", "pic_height", "pic_HDR",
                                  "pic_type", "history_after_p_play"}));
    EXPECT_THAT(std::vector(keys.end() - 40, keys.end()), ElementsAreArray(Snapshot));
    EXPECT_GT(play["pic_play_duration"].get<double>(), 2);
    EXPECT_EQ(play["pic_channel"], "LocalImage");
    EXPECT_EQ(play["pic_format"], "png");
    EXPECT_EQ(play["pic_size"], std::filesystem::file_size(picture));
    EXPECT_EQ(play["pic_width"], 640);
    EXPECT_EQ(play["pic_height"], 360);
    EXPECT_EQ(play["pic_type"], "Local");
    EXPECT_EQ(play["history_after_p_play"], 1) << "the picture itself has been played";
}

TEST_F(UsageEvents, WithoutAnAddressNothingLeavesTheMachine) {
    const auto clip = rig.AddClip();
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
        app.Play(clip);
        VideoPlayerCtrl::Singleton()->Stop();
        app.Advance(25);
        ZorvixEventTrackManager::UploadEventWithoutValue("reset_screen");
        EXPECT_EQ(OpenTcpConnections(), 0);
    });
    EXPECT_EQ(sink.Connections(), 0);
}

TEST_F(UsageEvents, AServerAddressGoesWithoutTheLoginTypedIntoIt) {
    rig.beforeStart = [&] { PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events")); };
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
        ZorvixEventTrackManager::UploadAccessServerEvent("SMB3", "smb://ann:Tr0ub4dor@10.0.0.7/films", "smb",
                                                         "smb://v302/ann:p@ss@10.0.0.7:445/films/2024");
        ZorvixEventTrackManager::UploadAccessServerEvent("webdav", "https://bob:hunter22@dav.example/", "webdav",
                                                         "/remote.php/dav/");
        ZorvixEventTrackManager::Flush();
    });
    const auto access = Named(Events(sink), "zorvix_access_server");
    ASSERT_EQ(access.size(), 2);
    EXPECT_EQ(access[0]["properties"]["server_url"], "smb://10.0.0.7/films");
    EXPECT_EQ(access[0]["properties"]["directory_url"], "smb://v302/10.0.0.7:445/films/2024")
        << "a dialect folder comes before the login";
    EXPECT_EQ(access[1]["properties"]["server_url"], "https://dav.example");
    for (const char* secret : {"Tr0ub4dor", "p@ss", "hunter22"}) {
        for (const auto& request : sink.Requests()) {
            EXPECT_EQ(sink.Content(request["body"]).find(secret), std::string::npos) << secret;
        }
    }
}

}  // namespace
}  // namespace RidizuZO
