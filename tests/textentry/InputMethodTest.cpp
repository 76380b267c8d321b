/*
 * Drives the on-screen keyboard of a running app key by key and checks what the input method
 * offers, what it types into the panel's field and what the panel receives on a submit. Every app
 * test starts its own rig, opens a typing panel if it needs one, picks a language through the
 * keyboard and then clicks keys by their labels. Letters first gather in a composition, and reach
 * the field when a candidate, a space, Return or hiding the keyboard commits them. The keyboard
 * manager, the login flags and the engine's current schema are reached through statics, so a test
 * that sets a flag clears it again. The last test needs no app: it takes an engine context through
 * JSON and back.
 */
#include "TypingPanel.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/SpriteButton.h"
#include "support/Files.h"
#include "textentry/RimePlugin.h"
#include "textentry/ime/RimeContext.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"

namespace RidizuZO {
namespace {

using test::App;
using testing::Contains;
using testing::HasSubstr;

// Looks the keyboard up at each call instead of keeping a reference, as each test runs its own
// app. Both pointers are dereferenced unchecked, so call it only while an app runs.
ZorVixKeyboardItem& TextKeyboard() {
    return *ZorVixKeyboardManager::Singleton()->TextKeyboard();
}

// Sets the language before it refreshes the keys. Callers look for the new language's labels
// straight afterwards, with no frame stepped in between.
void UseLanguage(Language language) {
    TextKeyboard().SetCurrentKeyboardLanguage(language);
    TextKeyboard().RefreshKeyBoardPannel();
}

// Finds each key just before its click, not all of them up front, because a press can change the
// labels: after "Cap" the next key is found as "Q", and the one after it as "z" again.
void Press(App& app, std::initializer_list<const char*> labels) {
    for (const char* label : labels) app.Click(KeyLabeled(app, label));
}

// Reads the three slots from left to right and leaves out the disabled ones, so the result holds
// nought to three texts. Check the size before using an index or front() where the list may be
// empty.
std::vector<std::string> Candidates(App& app) {
    std::vector<std::string> shown;
    for (const char* key : {"Candidate1", "Candidate2", "Candidate3"}) {
        SceneObject& candidate = app.Find(key);
        if (!candidate.Require<SpriteButton>().IsDisabled()) {
            shown.push_back(candidate.Find("Candidate")->Require<Text>().GetText());
        }
    }
    return shown;
}

bool IsDisabled(App& app, const char* key) {
    return app.Find(key).Require<SpriteButton>().IsDisabled();
}

TEST(InputMethod, PinyinComposesChineseAndTheSwitchMakesItTraditional) {
    test::AppRig().Run([](App& app) {
        ASSERT_TRUE(RimePlugin::RimeStartUpSuccess);
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        UseLanguage(Language::ChineseSimplified);
        EXPECT_EQ(RimePlugin::CurrentSchema(), "rime_ice");
        Press(app, {"z", "h", "o", "n", "g", "g", "u", "o"});
        EXPECT_EQ(Candidates(app).front(), "中国");
        EXPECT_TRUE(IsDisabled(app, "Previous"));
        EXPECT_TRUE(panel.TheField().text().empty());
        // The click on the candidate is what commits: until then the eight letters exist only in
        // the composition and the field stays empty.
        app.Click("Candidate1");
        EXPECT_EQ(panel.TheField().text(), "中国");
        // Two entries, as many as 中国 has characters; the eight letter presses that composed it add
        // none.
        EXPECT_EQ(keys.size(), 2u);

        UseLanguage(Language::ChineseTraditional);
        Press(app, {"z", "h", "o", "n", "g", "g", "u", "o"});
        app.Click("Candidate1");
        // The field was not cleared, so the second commit lands after the first. The same letters
        // and the same slot now give 國 in place of 国.
        EXPECT_EQ(panel.TheField().text(), "中国中國");
    });
}

TEST(InputMethod, PagesGoThroughEveryCandidateInTurn) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        OpenTypingPanel(app, keys);
        UseLanguage(Language::ChineseSimplified);
        Press(app, {"s", "h", "i"});
        const std::vector<std::string> first = Candidates(app);
        // Three full slots on the first page are what the count of nine at the end builds on.
        ASSERT_EQ(first.size(), 3u);
        EXPECT_TRUE(IsDisabled(app, "Previous"));
        EXPECT_FALSE(IsDisabled(app, "Next"));
        app.Click("Next");
        const std::vector<std::string> second = Candidates(app);
        EXPECT_FALSE(IsDisabled(app, "Previous"));
        app.Click("Next");
        const std::vector<std::string> third = Candidates(app);
        app.Click("Previous");
        // Going back from the third page must show the second page's texts in the same order, not
        // a page worked out afresh from another start.
        EXPECT_EQ(Candidates(app), second);
        app.Click("Previous");
        EXPECT_EQ(Candidates(app), first);
        // Nine candidates, each once: no page overlaps or skips another.
        std::set<std::string> all(first.begin(), first.end());
        all.insert(second.begin(), second.end());
        all.insert(third.begin(), third.end());
        // Three pages of three make nine only if all differ; a single text shown on two pages
        // would leave eight in the set.
        EXPECT_EQ(all.size(), 9u);
    });
}

TEST(InputMethod, KoreanJapaneseAndEnglishEachHaveTheirSchema) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        UseLanguage(Language::Korean);
        EXPECT_EQ(RimePlugin::CurrentSchema(), "hangeul2set");
        Press(app, {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
        // Six jamo make two syllables, ㅎㅏㄴ as 한 and ㄱㅡㄹ as 글, and they show in the pre-edit before
        // the field has them.
        EXPECT_EQ(app.Find("ZorVixKeyboardKeyBoard").FindBelow("PreEdit")->Require<Text>().GetText(), "한글");
        // In Korean a space does two things at once: it commits the syllables and is then typed
        // itself.
        Press(app, {" "});
        EXPECT_EQ(panel.TheField().text(), "한글 ");
        // A doubled consonant is its key twice, and a jamo leaves the one-shot caps on.
        Press(app, {"Cap", "ㄲ", "ㅏ", " "});
        EXPECT_EQ(panel.TheField().text(), "한글 까 ");
        EXPECT_EQ(TextKeyboard().IsUpperCase(), 1);
        // The caps are still on after the jamo, so they are switched off by hand before the other
        // languages are tried.
        TextKeyboard().SetIsUpperCase(0);

        panel.TheField().SetText("");
        UseLanguage(Language::Japanese);
        EXPECT_EQ(RimePlugin::CurrentSchema(), "japanese");
        Press(app, {"n", "i", "h", "o", "n"});
        EXPECT_THAT(Candidates(app), Contains("日本"));
        // Five presses for the five letters of "nihon". They empty the composition, and since
        // nothing was committed the field has nothing to lose.
        app.Click(KeyLabeled(app, "Back"));
        app.Click(KeyLabeled(app, "Back"));
        app.Click(KeyLabeled(app, "Back"));
        app.Click(KeyLabeled(app, "Back"));
        app.Click(KeyLabeled(app, "Back"));
        EXPECT_TRUE(panel.TheField().text().empty());

        UseLanguage(Language::English);
        EXPECT_EQ(RimePlugin::CurrentSchema(), "melt_eng");
        // The caps hold for one letter: "Q" uses them up, and the keys after it are labelled in
        // lower case again.
        Press(app, {"Cap", "Q", "z", "x", " "});
        EXPECT_EQ(panel.TheField().text(), "Qzx ");
        // What was typed comes first, and the words that it begins follow.
        Press(app, {"t", "h"});
        const std::vector<std::string> offered = Candidates(app);
        // Stops here if there are fewer than two candidates, since offered[1] is read below.
        ASSERT_GE(offered.size(), 2u);
        EXPECT_EQ(offered.front(), "th");
        EXPECT_TRUE(offered[1].starts_with("th") || offered[1].starts_with("Th")) << offered[1];
        Press(app, {" "});
        // The space takes the first candidate, the letters as typed, and not the longer word
        // offered beside them.
        EXPECT_EQ(panel.TheField().text(), "Qzx th ");
    });
}

// The keyboard's Return submits what was typed in one press, whether an input method still composes it or not.
TEST(InputMethod, OneReturnSubmitsTheTypedWordInEveryLanguage) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        const struct {
            Language language;
            // An initializer_list only points at its elements. These arrays live as long as cases
            // does, so a list must not be kept beyond it.
            std::initializer_list<const char*> typed;
        } cases[] = {{Language::English, {"f", "i", "l", "m"}},
                     {Language::ChineseSimplified, {"z", "h", "o", "n", "g"}},
                     {Language::ChineseTraditional, {"z", "h", "o", "n", "g"}},
                     {Language::Korean, {"ㅎ", "ㅏ", "ㄴ"}},
                     {Language::Japanese, {"n", "i", "h", "o", "n"}},
                     {Language::German, {"f", "i", "l", "m"}},
                     {Language::French, {"f", "i", "l", "m"}},
                     {Language::Spanish, {"f", "i", "l", "m"}},
                     {Language::Russian, {"д", "а"}}};
        for (const auto& [language, typed] : cases) {
            // A submit puts the keyboard away.
            ZorVixKeyboardManager::Singleton()->HideKeyboard(0);
            panel.ShowKeyboardForField();
            app.Step(2);
            panel.TheField().SetText("");
            panel.submitted.clear();
            UseLanguage(language);
            Press(app, typed);
            app.Click(KeyLabeled(app, "Return"));
            // Exactly one: none would mean that Return only ended the composition, and two that it
            // submitted twice. A failure leaves the lambda, so the languages after it are not
            // tried.
            ASSERT_EQ(panel.submitted.size(), 1u) << EnumName(language);
            EXPECT_FALSE(panel.submitted.front().empty()) << EnumName(language);
            // The submitted text equals the field's, so the composition was committed before the
            // submit read it.
            EXPECT_EQ(panel.submitted.front(), panel.TheField().text()) << EnumName(language);
            if (language == Language::English || language == Language::German) {
                EXPECT_EQ(panel.submitted.front(), "film") << EnumName(language);
            }
        }
    });
}

// Whatever takes the keyboard away or submits the field some other way, what the input method still composes is
// typed into the field first.
TEST(InputMethod, WhatIsComposedIsTypedWhenTheKeyboardHidesOrTheComputersReturnSubmits) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        std::vector<std::string> submits;
        // Listens to the field's own event, while panel.submitted holds what the panel made of it;
        // the Return branch checks both.
        panel.TheField().onSubmit.Subscribe(&panel, [&submits](const std::string& text) { submits.push_back(text); });
        const struct {
            Language language;
            std::initializer_list<const char*> typed;
        } cases[] = {{Language::English, {"f", "i", "l", "m"}},
                     {Language::ChineseSimplified, {"z", "h", "o", "n", "g"}},
                     {Language::Korean, {"ㅎ", "ㅏ", "ㄴ"}},
                     {Language::Japanese, {"n", "i", "h", "o", "n"}}};
        for (const auto& [language, typed] : cases) {
            for (const bool hides : {true, false}) {
                SCOPED_TRACE(fmt::format("{}, {}", EnumName(language), hides ? "hidden" : "Return"));
                // Hiding comes before the clearing, because hiding types whatever is still
                // composed into the field. The other way round, text from one round could stay for
                // the next.
                ZorVixKeyboardManager::Singleton()->HideKeyboard(0);
                panel.TheField().SetText("");
                panel.ShowKeyboardForField();
                app.Step(2);
                UseLanguage(language);
                Press(app, typed);
                // The letters must still be only composed at this point, or the checks below would
                // pass without any commit on hiding or Return.
                ASSERT_TRUE(panel.TheField().text().empty());
                submits.clear();
                panel.submitted.clear();
                if (hides) {
                    app.Click(KeyLabeled(app, ""));
                } else {
                    // Goes in through the headset's key queue and not through a key of the panel,
                    // so it takes effect only once frames are stepped.
                    platform::Headset::Current().PushKeyPress({.key = platform::Key::Return});
                    app.Step(2);
                    ASSERT_EQ(submits.size(), 1u);
                    EXPECT_EQ(submits.front(), panel.TheField().text());
                    // The panel takes it as the keyboard's Enter.
                    EXPECT_EQ(panel.submitted, std::vector<std::string>{panel.TheField().text()});
                }
                EXPECT_FALSE(panel.TheField().text().empty());
                if (language == Language::English) EXPECT_EQ(panel.TheField().text(), "film");
            }
        }
    });
}

TEST(InputMethod, ALoginTypesEnglishPlainlyAndTheSchemaFollowsTheLanguageAfterwards) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        UseLanguage(Language::ChineseSimplified);
        KeyboardRouting::isSMBLoginUIShow = true;
        UseLanguage(Language::English);
        // During a login English bypasses the engine, so "hi" reaches the field with no space or
        // candidate to commit it.
        EXPECT_FALSE(TextKeyboard().IsRimeInput());
        Press(app, {"h", "i"});
        EXPECT_EQ(panel.TheField().text(), "hi");
        KeyboardRouting::isSMBLoginUIShow = false;
        // Back in the search bar, English is typed through its own schema and not through pinyin.
        EXPECT_TRUE(TextKeyboard().IsRimeInput());
        // Clearing the flag is enough: the schema has left pinyin without another call to
        // UseLanguage.
        EXPECT_EQ(RimePlugin::CurrentSchema(), "melt_eng");
        Press(app, {"n", "o", " "});
        EXPECT_EQ(panel.TheField().text(), "hino ");
    });
}

// Names, addresses and passwords are Latin: a login's keyboard opens on the English letters, typed plainly, and the
// user's own language comes back with the next keyboard.
TEST(InputMethod, ALoginsKeyboardOpensOnEnglishLettersAndTheOwnLanguageComesBackAfter) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        ZorVixKeyboardManager& keyboards = *ZorVixKeyboardManager::Singleton();
        // Goes through pointers to the flags, so that each login gets the same round and its own
        // flag is set and cleared within it.
        for (bool* login : {&KeyboardRouting::isSMBLoginUIShow, &KeyboardRouting::isWebDavLoginUIShow,
                            &KeyboardRouting::isQuillcastLoginUIShow}) {
            UseLanguage(Language::Japanese);
            keyboards.HideKeyboard(0);
            panel.TheField().SetText("");
            *login = true;
            // The flag is already set here, as the language to open with is settled when the
            // keyboard is shown.
            panel.ShowKeyboardForField();
            app.Step(2);
            Press(app, {"a", "l", "i", "c", "e"});
            EXPECT_EQ(panel.TheField().text(), "alice");
            EXPECT_EQ(TextKeyboard().GetCurrentKeyboardLanguage(), Language::English);

            keyboards.HideKeyboard(0);
            *login = false;
            panel.ShowKeyboardForField();
            app.Step(2);
            EXPECT_EQ(TextKeyboard().GetCurrentKeyboardLanguage(), Language::Japanese);
            EXPECT_EQ(RimePlugin::CurrentSchema(), "japanese");
            // The saved setting is Japanese too, so the English of the login has not replaced the
            // user's choice.
            EXPECT_EQ(PlayerPrefsSetting::GetKeyboardLanguage(), Language::Japanese);
        }
    });
}

TEST(InputMethod, ASecondStartFindsTheDataInPlace) {
    test::AppRig rig;
    // The log is searched for an Info message below, so the level is set before the app starts.
    rig.beforeStart = [] { PlayerPrefsSetting::SetUserLogLevel(static_cast<int>(LogLevel::Info)); };
    rig.Run([](App&) { EXPECT_TRUE(RimePlugin::RimeStartUpSuccess); });
    const auto unpacked = rig.Data() / "private/rime/build/rime_ice.table.bin";
    ASSERT_TRUE(std::filesystem::exists(unpacked));
    const auto written = std::filesystem::last_write_time(unpacked);
    // Runs the same rig again, so the second start meets the folder that the first one filled.
    rig.Run([](App&) {
        EXPECT_TRUE(RimePlugin::RimeStartUpSuccess);
        EXPECT_THAT(test::ReadFile(LogHelper::LogPath()),
                    HasSubstr("Target folder already contains correct files. Skipping download and unzip."));
    });
    // An unchanged write time shows that the table was not unpacked again, whatever the log says.
    EXPECT_EQ(std::filesystem::last_write_time(unpacked), written);
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST(RimeContextJson, ReadsWhatTheEngineSendsAndTakesMissingPartsAsEmpty) {
    RimeContext sent;
    sent.composition.preedit = "zhong guo";
    sent.commitTextPreview = "中国";
    sent.menu.pageNo = 1;
    // A missing value is read as true, as the bare case below shows, so only false proves that it
    // came from the JSON.
    sent.menu.isLastPage = false;
    sent.menu.candidates = {{"", "中国"}, {"", "中"}};
    const std::optional<RimeContext> read = ParseRimeContext(ToJson(sent));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->composition.preedit, "zhong guo");
    EXPECT_EQ(read->commitTextPreview, "中国");
    EXPECT_EQ(read->menu.pageNo, 1);
    EXPECT_FALSE(read->menu.isLastPage);
    ASSERT_EQ(read->menu.candidates.size(), 2u);
    EXPECT_EQ(read->menu.candidates[1].text, "中");

    // Without a composition or a menu: an empty pre-edit, no candidates, nothing to page to.
    const std::optional<RimeContext> bare = ParseRimeContext(R"({"commitTextPreview": 5, "menu": []})");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->composition.preedit.empty());
    // The 5 is no string and the menu is an array instead of an object. Each counts as missing,
    // and the rest of the context is still read.
    EXPECT_TRUE(bare->commitTextPreview.empty());
    EXPECT_TRUE(bare->menu.candidates.empty());
    EXPECT_TRUE(bare->menu.isLastPage);
    // Text that is not JSON at all gives no context, unlike JSON with parts missing, which gives
    // an empty one.
    EXPECT_FALSE(ParseRimeContext("not json"));
}

}  // namespace
}  // namespace RidizuZO
