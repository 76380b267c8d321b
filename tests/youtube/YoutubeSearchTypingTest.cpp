// Typing into the YouTube search bar as a user does: the keys of the VR keyboard in each of its languages, and the
// computer's keyboard, whose Return searches as the keyboard's own does.

#include "browser/channels/ChannelScrollViewManager.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/MainProcedure.h"
#include "textentry/RimePlugin.h"
#include "textentry/TypingPanel.h"
#include "textentry/field/ZorVixInputField.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

using platform::Key;
using State = YouTubeLoginState;

struct Typed {
    Language language;
    std::vector<const char*> keys;
    /// What the search is for: what the keys typed, or what the input method made of them in the line over the keys.
    std::string word;
};

const std::vector<Typed>& EveryLanguage() {
    static const std::vector<Typed> cases = {
        {Language::English, {"f", "i", "l", "m"}, "film"},
        {Language::ChineseSimplified, {"z", "h", "o", "n", "g"}, "中"},
        {Language::ChineseTraditional, {"z", "h", "o", "n", "g"}, "中"},
        {Language::Korean, {"ㅎ", "ㅏ", "ㄴ"}, "한"},
        {Language::Japanese, {"n", "i", "h", "o", "n"}, "日本"},
        {Language::French, {"f", "i", "l", "m"}, "film"},
        {Language::German, {"f", "i", "l", "m"}, "film"},
        {Language::Spanish, {"f", "i", "l", "m"}, "film"},
        {Language::Russian, {"д", "а"}, "да"},
    };
    return cases;
}

ZorVixKeyboardItem& TextKeyboard() {
    return *ZorVixKeyboardManager::Singleton()->TextKeyboard();
}

ZorVixInputField& SearchField(App& app) {
    return app.Find("SearchField").Require<ZorVixInputField>();
}

std::string PreEdit(App& app) {
    return app.Find("ZorVixKeyboardKeyBoard").FindBelow("PreEdit")->Require<Text>().GetText();
}

bool PlaceholderShows(App& app) {
    const SceneObject* placeholder = app.Find("SearchField").FindBelow("Placeholder");
    return placeholder && placeholder->IsActive() && placeholder->Require<platform::Graphic>().IsEnabled();
}

/// Selects the bar with nothing in its field, in the keyboard's language.
void StartTyping(App& app, Language language) {
    app.Click(App::Shows("SearchClear") ? "SearchClear" : "SearchField");
    ASSERT_TRUE(SearchContentManager::IsSelected);
    ASSERT_TRUE(app.Until([] { return ZorVixKeyboardManager::Singleton()->IsKeyBoardShow(); }));
    TextKeyboard().SetCurrentKeyboardLanguage(language);
    TextKeyboard().RefreshKeyBoardPannel();
    app.Step(2);
}

void PressKeys(App& app, const std::vector<const char*>& labels) {
    for (const char* label : labels) app.Click(KeyLabeled(app, label));
}

void PressReturnOnTheComputer(App& app) {
    platform::Headset::Current().PushKeyPress({.key = Key::Return});
    app.Step(2);
}

/// The YouTube channel's search, before any search ran.
void OpenSearch(App& app) {
    WaitForLoginState(app, State::NotLogin);
    MainProcedure::Singleton()->IsSubAccount = false;
    app.Click("ChannelYoutube");
    app.Click("StartSearch");
    ASSERT_TRUE(SearchContentManager::IsSelected);
    ASSERT_TRUE(RimePlugin::RimeStartUpSuccess);
}

TEST(YoutubeSearchTyping, OneReturnFromEitherKeyboardSearchesWhatWasTypedInEveryLanguage) {
    YoutubeRig rig;
    rig.fixture.replies = {{"lists", {{"searchYouTube", {YoutubeFixture::Videos(0, 3)}}}}};
    rig.Run([&](App& app) {
        OpenSearch(app);
        int searches = 0;
        SearchContentManager::YouTubeSearchSubmit.Subscribe(&app.Find("SearchBar"), [&searches] { ++searches; });
        for (const auto& [language, keys, word] : EveryLanguage()) {
            for (const bool fromTheComputer : {false, true}) {
                SCOPED_TRACE(fmt::format("{}, Return {}", EnumName(language),
                                         fromTheComputer ? "of the computer" : "on the VR keyboard"));
                StartTyping(app, language);
                PressKeys(app, keys);
                if (TextKeyboard().IsRimeInput()) {
                    // The input method's composition waits in the line over the keys.
                    EXPECT_EQ(PreEdit(app), word);
                    EXPECT_TRUE(SearchField(app).text().empty());
                } else {
                    // Typed plainly, the field shows each key as it comes, and the line over the keys mirrors it.
                    EXPECT_EQ(SearchField(app).text(), word);
                    EXPECT_FALSE(PlaceholderShows(app));
                    EXPECT_EQ(PreEdit(app), word);
                }
                const int before = searches;
                if (fromTheComputer) {
                    PressReturnOnTheComputer(app);
                } else {
                    app.Click(KeyLabeled(app, "Return"));
                }
                EXPECT_EQ(searches, before + 1);
                EXPECT_FALSE(SearchContentManager::IsSelected);
                EXPECT_EQ(SearchContentManager::SearchText, word);
                EXPECT_EQ(SearchField(app).text(), word);
            }
        }
        // A Return with nothing typed searches nothing, and the field goes on taking the computer's keys.
        StartTyping(app, Language::German);
        const int before = searches;
        PressReturnOnTheComputer(app);
        EXPECT_EQ(searches, before);
        EXPECT_TRUE(SearchContentManager::IsSelected);
        platform::Headset::Current().PushKeyPress({.character = u'x'});
        app.Step(2);
        EXPECT_EQ(SearchField(app).text(), "x");

        // Keys of the computer type into the field whatever the keyboard's language, and its Return searches them.
        StartTyping(app, Language::Japanese);
        for (const char16_t unit : std::u16string_view(u"sea"))
            platform::Headset::Current().PushKeyPress({.character = unit});
        app.Step(2);
        EXPECT_EQ(SearchField(app).text(), "sea");
        PressReturnOnTheComputer(app);
        EXPECT_EQ(SearchContentManager::SearchText, "sea");
        EXPECT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/searchYouTube").size() >= 19; }));
        EXPECT_EQ(rig.fixture.RequestsOf("/searchYouTube").back(),
                  "/searchYouTube?query=sea&upload_date=all&type=all&duration=all&sort_by=relevance");
    });
}

TEST(YoutubeSearchTyping, WhatIsTypedStaysWhenTheKeyboardHidesOrAClickGoesElsewhere) {
    YoutubeRig rig;
    rig.fixture.replies = {{"lists", {{"searchYouTube", {YoutubeFixture::Videos(0, 3)}}}}};
    rig.Run([&](App& app) {
        OpenSearch(app);
        for (const Language language : {Language::English, Language::German}) {
            SCOPED_TRACE(EnumName(language));
            // The keyboard's own key hides it.
            StartTyping(app, language);
            PressKeys(app, {"f", "i", "l", "m"});
            app.Click(KeyLabeled(app, ""));
            ASSERT_TRUE(app.Until([] { return !ZorVixKeyboardManager::Singleton()->IsKeyBoardShow(); }));
            EXPECT_FALSE(SearchContentManager::IsSelected);
            EXPECT_EQ(SearchField(app).text(), "film");
            EXPECT_FALSE(PlaceholderShows(app));
            // A click on the field brings the keyboard back.
            app.Click("SearchField");
            EXPECT_TRUE(SearchContentManager::IsSelected);
            EXPECT_TRUE(app.Until([] { return ZorVixKeyboardManager::Singleton()->IsKeyBoardShow(); }));
            EXPECT_EQ(SearchField(app).text(), "film");

            // A click on the results while the keyboard is up.
            StartTyping(app, language);
            PressKeys(app, {"s", "e", "a"});
            app.Click("YoutubeSearchMask");
            EXPECT_FALSE(SearchContentManager::IsSelected);
            EXPECT_EQ(SearchField(app).text(), "sea");

            // Back.
            StartTyping(app, language);
            PressKeys(app, {"s", "k", "y"});
            app.PressBack();
            EXPECT_FALSE(SearchContentManager::IsSelected);
            EXPECT_EQ(SearchField(app).text(), "sky");
        }

        // While the keyboard is open, the sidebar takes a click, and the word waits in the search bar.
        StartTyping(app, Language::English);
        PressKeys(app, {"r", "a", "i", "n"});
        app.Click("ChannelNetwork");
        EXPECT_EQ(ChannelScrollViewManager::Singleton()->CurChannelType(), ChannelType::Network);
        EXPECT_TRUE(app.Until([] { return !ZorVixKeyboardManager::Singleton()->IsKeyBoardShow(); }));
        app.Click("ChannelYoutube");
        EXPECT_EQ(SearchField(app).text(), "rain");
    });
}

TEST(YoutubeSearchTyping, ClearTakesWhatIsStillComposedWithWhatIsTyped) {
    YoutubeRig rig;
    rig.Run([&](App& app) {
        OpenSearch(app);
        StartTyping(app, Language::German);
        PressKeys(app, {"s", "e", "a"});
        // A word still composed in the line over the keys, after the typed one.
        TextKeyboard().SetCurrentKeyboardLanguage(Language::English);
        TextKeyboard().RefreshKeyBoardPannel();
        app.Step(2);
        ASSERT_TRUE(TextKeyboard().IsRimeInput());
        PressKeys(app, {"f", "i", "l", "m"});
        ASSERT_EQ(PreEdit(app), "film");
        app.Click("SearchClear");
        EXPECT_TRUE(SearchContentManager::IsSelected);
        EXPECT_EQ(SearchField(app).text(), "");
        EXPECT_EQ(PreEdit(app), "");
        // Nothing comes back with the next word, nor when the keyboard hides.
        PressKeys(app, {"s", "k", "y"});
        app.PressBack();
        EXPECT_FALSE(SearchContentManager::IsSelected);
        EXPECT_EQ(SearchField(app).text(), "sky");
    });
}

}  // namespace
}  // namespace test
