/*
 * Walks through the prompts that can stand between a start and the library or a film: the welcome,
 * the controls tutorial, the request for a rating and the remote notice. Which of them appear
 * depends on preferences that outlive a run, so several tests start the same rig repeatedly or
 * write a preference in beforeStart. IsTutorialing tells whether a prompt is still up.
 */
#include <fmt/format.h>

#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/net/HttpServer.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Image.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/widgets/SpriteButton.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;

TEST(Prompts, AFirstStartLeadsThroughThemAndASecondShowsNone) {
    AppRig rig;
    rig.skipsPrompts = false;
    rig.AddClip();
    const auto plays = [] { return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PLAYING; };

    rig.Run([&](App& app) {
        for (int page = 0; page < 4; ++page) app.Click("StartUpNext");
        app.Click("NewFeatureOK");
        EXPECT_FALSE(MainTutorialManager::IsTutorialing());

        app.Click("FileItem(Clone)");
        app.Click("ControlsNext");
        // Back must neither start the film nor close the tutorial, whose skip button is still
        // needed two lines on.
        app.PressBack();
        EXPECT_FALSE(plays());
        app.Click("ControlsSkip");
        EXPECT_TRUE(app.Until(plays));
    });
    // The same rig starts again on what the first run stored, so the film now plays straight after
    // the click.
    rig.Run([&](App& app) {
        EXPECT_FALSE(MainTutorialManager::IsTutorialing());
        app.Click("FileItem(Clone)");
        EXPECT_TRUE(app.Until(plays));
    });
}

TEST(Prompts, ARatingIsAskedForAtEachMilestoneUntilOneIsGiven) {
    struct Start {
        int minutesOfUse;
        std::vector<std::string> clicks;  // None when it must not ask.
    };
    // The order matters, since each start builds on the answers before it. At 119 minutes it is
    // too early; at 130 the rating is asked for and put off; 299 is short of the next milestone;
    // 300 asks again and gets five stars; after that 900 stays quiet. At 130 the commit is clicked
    // with no star chosen, and the prompt has to stay up for the click on Later.
    const Start starts[] = {
        {119, {}}, {130, {"ScoreCommit", "ScoreLater"}}, {299, {}}, {300, {"Star5", "ScoreCommit", "ScoreOK"}},
        {900, {}},
    };
    AppRig rig;
    for (const Start& start : starts) {
        rig.beforeStart = [&] { preferences::SetInt("DurationTime", start.minutesOfUse); };
        rig.Run([&](App& app) {
            for (const std::string& button : start.clicks) app.Click(button);
            EXPECT_FALSE(MainTutorialManager::IsTutorialing()) << start.minutesOfUse;
        });
    }
}

TEST(Prompts, TheStarsPreviewTheScoreUnderThePointerAndKeepTheOneClicked) {
    AppRig rig;
    rig.beforeStart = [] { preferences::SetInt("DurationTime", 130); };
    rig.Run([](App& app) {
        // Counts the stars drawn with the filled icon. The comparison yields a bool, which adds 1
        // for each match.
        const auto filled = [&app] {
            int stars = 0;
            for (int index = 1; index <= 5; ++index) {
                const auto& sprite = app.Find(fmt::format("Star{}/Icon", index)).Require<Image>().GetSprite();
                stars += std::get<IconName>(sprite) == "star"_icon;
            }
            return stars;
        };
        SpriteButton& commit = app.Find("ScoreCommit").Require<SpriteButton>();
        app.PointAt(app.Find("Star4"));
        EXPECT_TRUE(app.Until([&] { return filled() == 4; }));
        // Pointing only previews: four stars are filled, but none is chosen, so there is nothing
        // to commit.
        EXPECT_TRUE(commit.IsDisabled());

        app.Click("Star2");
        // The preview may exceed the choice, five over two, and falls back to the two clicked once
        // the pointer leaves the stars.
        app.PointAt(app.Find("Star5"));
        EXPECT_TRUE(app.Until([&] { return filled() == 5; }));
        app.PointAt(app.Find("ScoreLater"));
        EXPECT_TRUE(app.Until([&] { return filled() == 2; }));
        EXPECT_FALSE(commit.IsDisabled());

        // Later leaves the prompt free to come back at the next milestone.
        app.Click("ScoreLater");
        EXPECT_FALSE(MainTutorialManager::IsTutorialing());
        EXPECT_NE(PlayerPrefsSetting::GetOldVersionScoreFlag(), -1);
    });
}

// Only the German text has a content entry, so a reader that took the wrong language would show
// it. Doubled braces are how fmt writes a literal brace.
std::string Notice(std::string_view id, std::string_view startDate) {
    return fmt::format(R"({{"Item": {{"msgId": "{}", "startDate": "{}", "main": {{
        "English": {{"title": "News", "content": []}},
        "German": {{"title": "Neues", "content": [{{"subTitle": "A", "subContent": "B"}}]}}}}}}}})",
                       id, startDate);
}

TEST(Prompts, TheNoticeIsFetchedInTheUsersLanguageAndTakenOnlyWhenNewAndStarted) {
    AppRig rig;
    rig.skipsPrompts = false;
    // Lives outside beforeStart because it must go on answering after that function has returned.
    std::optional<HttpServer> server;
    rig.beforeStart = [&] {
        server.emplace([](const HttpServer::Request& request) -> HttpServer::Reply {
            const auto expected =
                fmt::format(R"({{"methods":"getUploadMsg","Id":"Quest{}"}})", HelperScript::GetVersion());
            // A request with another method or body gets a 400 instead of a 200.
            return {.status = request.method == "POST" && request.body == expected ? 200 : 400,
                    .body = Notice("12", "2020-01-02 03:04:05")};
        });
        preferences::SetString("RemoteMessageUrl", server->Url("/Prod/"));
        PlayerPrefsSetting::SetApplicationLanguage(Language::German);
    };
    rig.Run([](App& app) {
        const auto& notice = MainTutorialManager::Singleton()->PendingNotice();
        // ASSERT and not EXPECT, as the next lines dereference the optional.
        ASSERT_TRUE(app.Until([&] { return notice.has_value(); }));
        EXPECT_EQ(notice->title, "Neues");
        EXPECT_EQ(notice->content.at(0).subContent, "B");

        PlayerPrefsSetting::SetRemoteMsgVersionId(12);
        // The counterpart to the refusals below: 13 is newer than the stored 12, and a date with
        // slashes and no time is accepted.
        EXPECT_TRUE(RemoteNotice::Read(Notice("13", "2020/1/2")).text);
        // Refused in turn for an id that is not newer, a start still to come, a date that cannot
        // be read, an id that is not a plain number, a missing item and a reply that is not JSON.
        for (const std::string& reply : {Notice("12", "2020-01-02"), Notice("13", "9000-01-01"), Notice("13", "soon"),
                                         Notice("13x", "2020-01-02"), std::string("{}"), std::string("<html>")}) {
            EXPECT_FALSE(RemoteNotice::Read(reply).text) << reply;
        }
    });
}

}  // namespace
}  // namespace RidizuZO
