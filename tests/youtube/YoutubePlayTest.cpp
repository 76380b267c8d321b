/*
 * Runs the app against canned YouTube replies, clicks a video tile and checks what really plays,
 * reading both the app's player object and the native player's own properties. Replies and
 * settings are filled in before Run, because the rig's start hook applies them. Most results
 * arrive over time, so the checks poll through app.Until, and a wait that later steps depend on is
 * an ASSERT.
 */
#include "media/VideoFileManager.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

using nlohmann::json;

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

// A failed call and a null text both give "", so a poll on a property that is not available yet
// keeps waiting. The text is copied into the returned string.
std::string Property(const char* name) {
    const char* text = nullptr;
    if (ZorvixPlayerGetProperty(name, static_cast<int>(PropertyFormat::Text), &text) != 0 || !text) return "";
    return text;
}

// PLAYING alone is not enough: the width must also be above zero, so a width read after this wait
// is that of a loaded picture.
bool Plays() {
    return Player().CurrentState() == VideoplayerState::PLAYING && Player().Width() > 0;
}

TEST(YoutubePlay, AClickPlaysTheVideoWithItsOwnSoundAndCaptionAndAnotherResolutionSwitchesTheStream) {
    YoutubeRig rig;
    rig.fixture.replies = {{"lists", {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 2)}}}},
                           {"basicInfo", {{"v0", rig.fixture.PlayableInfo()}}}};
    // The id matches the "getPlaylist?id=PLhome" key above; that reply supplies the tiles clicked
    // below.
    rig.extraSettings = [] { PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome"); };
    rig.Run([&](App& app) {
        WaitForLoginState(app, YouTubeLoginState::NotLogin);
        app.Click("ChannelYoutube");
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until(Plays));
        EXPECT_EQ(Player().Width(), 640);
        EXPECT_THAT(Property("path"), testing::HasSubstr("video360.mp4"));
        EXPECT_TRUE(app.Until([] { return Property("audio-codec-name") == "aac"; })) << Property("audio-codec-name");
        EXPECT_TRUE(app.Until([] {
            // With exceptions turned off, an empty or partial text parses to a discarded value,
            // which fails is_array and lets the poll try again.
            const json tracks = json::parse(Property("track-list"), nullptr, false);
            return tracks.is_array() && std::ranges::any_of(tracks, [](const json& track) {
                       return track.value("type", "") == "sub" && track.value("external", false) &&
                              track.value("external-filename", "").find("caption.vtt") != std::string::npos;
                   });
        })) << Property("track-list");
        // The player lists the caption before the app has rebuilt its own lists, and that rebuild puts the choice
        // back to the stored one (none): the caption is picked, as a user would, once the subtitle list offers it.
        ASSERT_TRUE(app.Until(
            [] { return VideoFileManager::Singleton()->IsSubtitleOrAudioInList(ScrollViewType::Subtitles, 1); }));
        Player().SetCurSubtitleId(1);
        EXPECT_TRUE(
            app.Until([] { return Player().SubtitleText() == "A caption from the site"; }, std::chrono::seconds(60)))
            << Player().SubtitleText() << " sid " << Property("sid") << " sub-text " << Property("sub-text") << " pos "
            << Property("time-pos") << " tracks " << Property("track-list");

        const auto video = RecordCast<YoutubeVideoFileInfo>(Player().GetCurrentPlayMediaFileInfo());
        ASSERT_TRUE(video && video->resolutionsDic);
        ASSERT_TRUE(video->resolutionsDic->contains(240));
        const auto& lower = video->resolutionsDic->at(240);
        Player().ChangeYoutubePlayVideoResolution(lower.url, lower.type, lower.width, lower.height);
        // Plays() could still be met by the 360 stream just after the switch, so the path has to
        // name the new one too.
        EXPECT_TRUE(app.Until([] { return Plays() && Property("path").find("video240.mp4") != std::string::npos; }));
        EXPECT_TRUE(app.Until([] { return Player().Width() == 426; })) << Player().Width();
    });
}

TEST(YoutubePlay, AStreamThatIsNotAWebAddressIsLeftOut) {
    YoutubeRig rig;
    json info = rig.fixture.PlayableInfo();
    // Only the first format loses its web address. The test above plays video360.mp4 from the
    // unchanged info; here video240.mp4 must play instead.
    info["format_details"][0]["url"] = "file:///etc/passwd";
    rig.fixture.replies = {{"lists", {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 1)}}}},
                           {"basicInfo", {{"v0", info}}}};
    rig.extraSettings = [] { PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome"); };
    rig.Run([&](App& app) {
        WaitForLoginState(app, YouTubeLoginState::NotLogin);
        app.Click("ChannelYoutube");
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until(Plays));
        EXPECT_THAT(Property("path"), testing::HasSubstr("video240.mp4"));
        const auto video = RecordCast<YoutubeVideoFileInfo>(Player().GetCurrentPlayMediaFileInfo());
        for (const FormatDetails& format : *video->FormatDetailsList) EXPECT_TRUE(format.Url.starts_with("http://"));
    });
}

}  // namespace
}  // namespace test
