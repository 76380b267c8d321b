/*
 * Runs the feedback form inside the app against a sink that plays the help desk, and checks both
 * the interface and the requests that arrive. The settings are pointed at the sink in beforeStart,
 * OpenForm waits for the desk's first answer, and a test then fills the form with the pointer or
 * through its setters. Tickets and uploads are read from the sink once Run has returned. The
 * failure tests make the sink misbehave first, then look for the tip and for what the user typed.
 */
#include <gmock/gmock.h>

#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/sink/Sink.h"
#include "platform/system/Folders.h"
#include "platform/system/ZipArchive.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "shell/widgets/TipsManager.h"
#include "support/AppRig.h"
#include "telemetry/UserFeedbackUIManager.h"
#include "telemetry/feedback/FeedbackKeyboard.h"

namespace RidizuZO {
namespace {

using namespace test;
using Status = UserFeedbackUIManager::InitialisationStatus;

// The Rec. 709 weights for red, green and blue. They add up to 1, so white gives 1 and black 0.
float Luminance(const platform::Color& color) {
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

// Looks the form up at each call and does not check for null, so it is for use after OpenForm has
// seen the form exist.
UserFeedbackUIManager& Form() {
    return *UserFeedbackUIManager::Singleton();
}

/// Opens the form and waits until the help desk has answered.
void OpenForm(App& app) {
    UserFeedbackUIManager::ShowForm();
    // Failed ends the wait as well, because the failure tests open the form on a desk that does
    // not answer properly. A test that needs a working desk checks the status itself. A failed
    // ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(app.Until([] {
        const auto* form = UserFeedbackUIManager::Singleton();
        return form && (form->Status() == Status::Initialised || form->Status() == Status::Failed);
    }));
    app.Advance(0.5);
}

/// Types on the form's keyboard with the pointer, switching pages where a character needs it.
void Type(App& app, std::string_view text) {
    const auto& keyboard = app.Find("UserFeedBackUI/Keyboard").Require<FeedbackKeyboard>();
    for (const char character : text) {
        // One byte at a time, so the text must be ASCII: "ü" takes two bytes in UTF-8 and no label
        // would match either of them. TypeAccent covers such letters.
        const std::string wanted(1, character);
        auto find = [&] {
            for (std::size_t key = 0; key < FeedbackKeyboard::KeyCount; ++key) {
                if (keyboard.LabelOf(key) == wanted) return std::optional(key);
            }
            return std::optional<std::size_t>();
        };
        // The keyboard stays on the page it was switched to, so the next character is looked up
        // there first and switches back if need be.
        if (!find()) app.Click(fmt::format("FeedbackKey{}", 29));  // The other page.
        // Searched again, because the keys carry other labels after the switch. A character found
        // on neither page fails the test.
        const auto key = find();
        ASSERT_TRUE(key) << wanted;
        app.Click(fmt::format("FeedbackKey{}", *key));
    }
}

std::vector<std::string> EntriesOf(const std::string& zipBytes) {
    TempFolder folder;
    WriteFile(folder / "archive.zip", zipBytes);
    // ZipArchive opens a path, hence the temporary file. The archive is declared after the folder
    // and so is destroyed before the folder is.
    const platform::ZipArchive archive(folder / "archive.zip");
    std::vector<std::string> names;
    for (std::size_t index = 0; index < archive.EntryCount(); ++index) names.push_back(archive.EntryName(index));
    return names;
}

// Gives each test a sink and an app set up to use it. The settings are written in beforeStart, not
// in the constructor, so a test can still change `attaches` before it calls Run.
class Feedback : public testing::Test {
protected:
    // The default argument lets the test framework construct the fixture without arguments; 50 <<
    // 20 is 52,428,800.
    explicit Feedback(std::size_t maxAttachment = 50 << 20) : sink(maxAttachment) {
        rig.beforeStart = [this] {
            PlayerPrefsSetting::SetHelpDeskAddress(sink.Url("/desk/"));
            PlayerPrefsSetting::SetIsAddAttachment(attaches);
        };
    }

    // Declared before the rig, so the sink outlives the app that sends to it.
    Sink sink;
    AppRig rig;
    bool attaches = true;
};

TEST_F(Feedback, AReportTypedWithThePointerAndTheFormsKeyboardBecomesATicket) {
    // 29 letters and the 12 characters of "@example.com" make 41, the most that the address field
    // takes. The "x" typed after them is the 42nd.
    const std::string name(29, 'a');
    rig.Run([&](App& app) {
        OpenForm(app);
        ASSERT_EQ(Form().Status(), Status::Initialised);
        EXPECT_TRUE(app.Find("UserfeedbackSureButton").Require<SpriteButton>().IsDisabled());
        app.Click("UserfeedbackMenu1Button");
        app.Click("UserfeedbackMenu1ButtonMenu/ItemMenu/AppCrash");
        // The second menu is opened once under the crash category, so that entries left over from
        // it would be caught by the RandomCrash check below.
        app.Click("UserfeedbackMenu2Button");
        const SceneObject* second = &app.Find("UserfeedbackMenu2Button");
        app.Click("UserfeedbackMenu2Button");
        // Another category changes what the second menu offers, on the same button.
        app.Click("UserfeedbackMenu1Button");
        app.Click("UserfeedbackMenu1ButtonMenu/ItemMenu/VideoPlaybackIssue");
        EXPECT_EQ(&app.Find("UserfeedbackMenu2Button"), second);
        EXPECT_EQ(app.Find("UserfeedbackMenu2Button").GetInChildren<Text>()->GetText(), "--");
        app.Click("UserfeedbackMenu2Button");
        EXPECT_FALSE(App::Shows("UserfeedbackMenu2ButtonMenu/ItemMenu/RandomCrash"));
        app.Click("UserfeedbackMenu2ButtonMenu/ItemMenu/FreezingStutter");

        app.Click("UserfeedbackEmailButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Keyboard"); }));
        Type(app, name + "@example.comx");
        EXPECT_EQ(Form().EmailText(), name + "@example.com") << "the 42nd character is ignored";
        app.Click("UserfeedbackContentButton");
        Type(app, "it stops");
        // The same button was disabled on the empty form; with a category, a detail, an address
        // and a text it can be pressed.
        EXPECT_FALSE(app.Find("UserfeedbackSureButton").Require<SpriteButton>().IsDisabled());
        app.Click("UserfeedbackSureButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("UserfeedbackSubmitPanel"); }));
        app.Click("UserfeedbackSubmitPanelOKButton");
        EXPECT_FALSE(App::Shows("UserFeedBackUI/Panel"));

        UserFeedbackUIManager::ShowForm();
        EXPECT_EQ(Form().Menu1Type(), UserFeedbackMenu1::SelectCategory) << "a sent report starts afresh";
        EXPECT_EQ(Form().ContentText(), "");
        // Of the sent report, the address alone is kept for the next one; the category and the
        // text checked above are reset.
        EXPECT_EQ(Form().EmailText(), name + "@example.com");
    });

    const auto tickets = sink.Requests("/desk/tickets");
    ASSERT_EQ(tickets.size(), 1);
    const auto& ticket = tickets[0]["json"];
    // Subject and body are the same line: category, detail, device with version, then the typed
    // text. The version is asked from the app, so a new one does not break the test.
    const std::string message = fmt::format(
        "The issue is about: Video playback - Freezing or stutter - Quest(Version: "
        "{}-{}) it stops",
        HelperScript::GetVersion(), HelperScript::GetVersionCode());
    EXPECT_EQ(ticket["subject"], message);
    EXPECT_EQ(ticket["comment"]["body"], message);
    // The form has no field for a name here: the ticket takes the part of the address before the
    // "@", the 29 letters.
    EXPECT_EQ(ticket["requester"]["name"], name);
    EXPECT_EQ(ticket["requester"]["email"], name + "@example.com");
    EXPECT_EQ(ticket["tags"], Sink::Json::array({"zorvix_app"}));

    const auto uploads = sink.Requests("/desk/uploads");
    ASSERT_EQ(uploads.size(), 1);
    // The token holds the sequence number of the recorded upload, so the archive must have been
    // uploaded before the ticket that names it was sent.
    EXPECT_EQ(ticket["comment"]["uploads"],
              Sink::Json::array({fmt::format("upload-{}", uploads[0]["seq"].get<int>())}));
    const auto& part = uploads[0]["parts"][0];
    EXPECT_EQ(part["filename"], "Log.zip");
    const auto entries = EntriesOf(sink.Content(part["file"]));
    EXPECT_FALSE(entries.empty());
    // A slash in an entry's name would mean that it lies in a folder of the archive.
    for (const std::string& entry : entries) EXPECT_EQ(entry.find('/'), std::string::npos) << entry << " is flat";
}

TEST_F(Feedback, WithoutTheAttachmentSwitchTheTicketGoesAlone) {
    // Takes effect because beforeStart reads it when the rig runs, after this line.
    attaches = false;
    rig.Run([](App& app) {
        OpenForm(app);
        Form().SetMenu1Type(UserFeedbackMenu1::Others);
        Form().SetEmailText("ann@example.org");
        Form().SubmitFeedback();
        ASSERT_TRUE(app.Until([] { return !Form().IsSending(); }));
        // The archive must not even be made, which is more than not being sent.
        EXPECT_FALSE(std::filesystem::exists(folders::Data() / "Log.zip"));
    });
    ASSERT_EQ(sink.Requests("/desk/tickets").size(), 1);
    // The key is absent altogether, not present with an empty list.
    EXPECT_FALSE(sink.Requests("/desk/tickets")[0]["json"]["comment"].contains("uploads"));
    // No detail was chosen, so its placeholder "--" stands between the two separators.
    EXPECT_THAT(sink.Requests("/desk/tickets")[0]["json"]["subject"].get<std::string>(),
                testing::StartsWith("The issue is about: Something else - -- - Quest"));
    EXPECT_TRUE(sink.Requests("/desk/uploads").empty());
}

struct Failure {
    const char* path;
    const char* mode;
    // Must be true for a failure of the uploads path, since without an attachment that path is not
    // requested and the failure would never occur.
    bool attaches;
};

/// Sends a whole report to a help desk that fails as told, and checks that the user keeps what they typed.
void ExpectFailureKeepsTheReport(const Failure& failure) {
    SCOPED_TRACE(fmt::format("{} {}", failure.path, failure.mode));
    Sink failing;
    // Set before the app runs, because the settings are requested as soon as the form opens.
    failing.SetMode(failure.path, failure.mode);
    AppRig rig;
    rig.beforeStart = [&] {
        PlayerPrefsSetting::SetHelpDeskAddress(failing.Url("/desk/"));
        PlayerPrefsSetting::SetIsAddAttachment(failure.attaches);
    };
    rig.Run([](App& app) {
        OpenForm(app);
        Form().SetMenu1Type(UserFeedbackMenu1::AppCrash);
        Form().SetMenu2String(Menu2Term(Menu2AppCrash::RandomCrash));
        Form().SetEmailText("ann@example.org");
        Form().SetContentText("it crashed twice");
        Form().SubmitFeedback();
        ASSERT_TRUE(app.Until([] { return !Form().IsSending(); }));
        // Gives the tip two more frames to appear after the sending has ended.
        app.Step(2);
        // The expected text goes through the same translation as the app's, so the check does not
        // depend on the language.
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), platform::Translate("Tips Submit Failed"_term));
        EXPECT_EQ(Form().Menu1Type(), UserFeedbackMenu1::AppCrash);
        EXPECT_EQ(Form().EmailText(), "ann@example.org");
        EXPECT_EQ(Form().ContentText(), "it crashed twice");
    });
}

TEST(FeedbackFailure, AnErrorShowsTheTipAndKeepsWhatWasTyped) {
    // One failure for each request the form makes: the ticket, the upload and the settings. In the
    // last case the report is filled in and submitted although the desk failed while the form was
    // opening.
    for (const Failure& failure :
         {Failure{"/desk/tickets", "500", false}, {"/desk/uploads", "500", true}, {"/desk/settings", "close", false}}) {
        ExpectFailureKeepsTheReport(failure);
    }
}

TEST(FeedbackFailure, AHelpDeskThatHangsShowsTheTipAndKeepsWhatWasTyped) {
    // Here no error arrives to end the sending, so the wait for IsSending to turn false passes
    // only if the app gives up by itself.
    ExpectFailureKeepsTheReport({"/desk/tickets", "hang", false});
}

/// The key of the form's keyboard that shows this label now.
SceneObject& KeyLabelled(App& app, std::string_view label) {
    const auto& keyboard = app.Find("UserFeedBackUI/Keyboard").Require<FeedbackKeyboard>();
    for (std::size_t key = 0; key < FeedbackKeyboard::KeyCount; ++key) {
        // Labels are compared exactly and on the page shown now, so "O" is found only while the
        // keyboard shows capitals.
        if (keyboard.LabelOf(key) == label) return app.Find(fmt::format("FeedbackKey{}", key));
    }
    throw std::runtime_error(fmt::format("no key {}", label));
}

/// Holds a letter until its accents open, and releases on one of them, or on the letter itself when `accent` is empty.
void TypeAccent(App& app, std::string_view letter, std::string_view accent) {
    app.PointAt(KeyLabelled(app, letter));
    // The button stays down from here to Release; letting go earlier would type the letter before
    // an accent could be reached.
    app.Hold();
    ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Keyboard/Accents"); }));
    if (!accent.empty()) {
        SceneObject* chosen = nullptr;
        for (Text* text : app.Find("UserFeedBackUI/Keyboard/Accents/Keys").GetAllInChildren<Text>()) {
            // The text is a child of its key, and the key is what the pointer must reach. If the
            // accent is not offered, `chosen` stays null and the assertion below stops the helper.
            if (text->GetText() == accent) chosen = text->Object().Parent();
        }
        ASSERT_TRUE(chosen) << accent;
        app.SweepTo(App::PointOf(*chosen));
    }
    // Saved for a person to look at; no check reads it.
    app.SavePicture(testing::TempDir() + "feedback-accents.png");
    app.Release();
    app.Advance(0.5);
}

TEST_F(Feedback, AHeldLetterOffersTheMainKeyboardsAccentsInItsPlace) {
    rig.Run([](App& app) {
        platform::localization::SetLanguage("de");
        OpenForm(app);
        app.Click("UserfeedbackContentButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Keyboard"); }));
        Type(app, "gr");
        TypeAccent(app, "u", "ü");
        EXPECT_EQ(Form().ContentText(), "grü");
        EXPECT_FALSE(App::Shows("UserFeedBackUI/Keyboard/Accents")) << "the release closes them";
        TypeAccent(app, "s", "ß");
        TypeAccent(app, "e", "");
        EXPECT_EQ(Form().ContentText(), "grüße") << "a release on the held letter keeps it";
        // A quick press types the letter alone, as before, and Back takes an accent away whole.
        app.Click(KeyLabelled(app, "a"));
        EXPECT_FALSE(App::Shows("UserFeedBackUI/Keyboard/Accents"));
        // The press on "a" made the text "grüßea". The two Backs take the "a" and then the "e",
        // which leaves "grüß".
        app.Click(KeyLabelled(app, "Back"));
        app.Click(KeyLabelled(app, "Back"));
        EXPECT_EQ(Form().ContentText(), "grüß");
        // Must come before the next call, which looks for the label "O". The capital applies to
        // one letter, accent included.
        app.Click(KeyLabelled(app, "Cap"));
        TypeAccent(app, "O", "Ö");
        EXPECT_EQ(Form().ContentText(), "grüßÖ");
        EXPECT_EQ(app.Find("UserFeedBackUI/Keyboard").Require<FeedbackKeyboard>().IsUpperCase(), 0)
            << "one capital, then lower case again";
    });
}

TEST_F(Feedback, TheFormAndItsMenusFitEveryLanguage) {
    rig.Run([](App& app) {
        OpenForm(app);
        app.Click("UserfeedbackMenu1Button");
        // With a category chosen and the keyboard open, both menus and the keys are part of what
        // is measured in each language.
        app.Click("UserfeedbackMenu1ButtonMenu/ItemMenu/VideoPlaybackIssue");
        app.Click("UserfeedbackContentButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Keyboard"); }));
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"}) {
            platform::localization::SetLanguage(language);
            // Lets the texts take the new language and be laid out before they are measured.
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("UserFeedBackUI")), testing::IsEmpty()) << language;
            // The second menu shows "--" until a detail is chosen, under its name.
            EXPECT_EQ(app.Find("UserfeedbackMenu2Button").GetInChildren<Text>()->GetText(), "--");
            EXPECT_FALSE(app.Find("Menus/Details/Label").Require<Text>().GetText().empty()) << language;
        }
    });
}

TEST_F(Feedback, CancelAsksFirstOnlyWhenSomethingWasEntered) {
    rig.Run([](App& app) {
        OpenForm(app);
        app.Click("UserfeedbackCancelButton");
        ASSERT_TRUE(app.Until([] { return !App::Shows("UserFeedBackUI/Panel"); }));
        app.Advance(0.5);
        EXPECT_FALSE(App::Shows("UserfeedbackCancelPanel")) << "an untouched form just closes";

        UserFeedbackUIManager::ShowForm();
        // Choosing a category is enough to count as an entry, so Back now asks before it closes
        // the form.
        Form().SetMenu1Type(UserFeedbackMenu1::Others);
        app.Advance(0.5);
        app.PressBack();
        ASSERT_TRUE(app.Until([] { return App::Shows("UserfeedbackCancelPanel"); }));
        // The second Back answers the question, not the form: the panel goes away and the category
        // is still chosen.
        app.PressBack();
        ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Panel"); })) << "Back returns to the form";
        EXPECT_FALSE(App::Shows("UserfeedbackCancelPanel"));
        EXPECT_EQ(Form().Menu1Type(), UserFeedbackMenu1::Others);

        app.Click("UserfeedbackCancelButton");
        app.Click("UserfeedbackCancelPanelYesButton");
        EXPECT_FALSE(App::Shows("UserFeedBackUI/Panel"));
        EXPECT_EQ(Form().Menu1Type(), UserFeedbackMenu1::SelectCategory) << "discarded";
    });
}

TEST_F(Feedback, OpenedFromTheSettingsItDimsThemAndKeepsThePointerOffThem) {
    rig.Run([](App& app) {
        app.Click("GlobalSettingButton");
        app.Click("GeneralPageButton");
        // The crossing of the settings' close icon, which the form's card does not cover.
        const platform::Vector3 close = App::PointOf(app.Find("HideGlobalSetting"));
        app.Advance(1);
        const float before = Luminance(app.ColorAt(close));
        app.Click("UserFeedBack");
        ASSERT_TRUE(app.Until([] { return App::Shows("UserFeedBackUI/Panel"); }));
        app.Advance(1);
        // Makes sure that the spot was bright to begin with, without which the comparison below
        // would say little.
        EXPECT_GT(before, 0.8f);
        // Relative to the earlier value: a spot that measured 0.9 must now be below 0.54.
        EXPECT_LT(Luminance(app.ColorAt(close)), 0.6f * before);
        app.PointAt(close);
        // The click lands where the settings have their close icon. If it went through the form's
        // backdrop, the settings would close and the last check would fail.
        app.Click();
        EXPECT_TRUE(App::Shows("UserFeedBackUI/Panel")) << "a click on the dimmed settings goes to the sheet";
        EXPECT_TRUE(App::Shows("GlobalSetting"));
    });
}

TEST(FeedbackAttachment, OneTooLargeForTheHelpDeskFailsWithTheTip) {
    // Even a ZIP without entries takes 22 bytes, so an attachment limit of 16 is exceeded whatever
    // the log holds.
    Sink sink(16);
    AppRig rig;
    rig.beforeStart = [&] {
        PlayerPrefsSetting::SetHelpDeskAddress(sink.Url("/desk/"));
        PlayerPrefsSetting::SetIsAddAttachment(true);
    };
    rig.Run([](App& app) {
        OpenForm(app);
        Form().SetMenu1Type(UserFeedbackMenu1::Others);
        Form().SetEmailText("ann@example.org");
        Form().SubmitFeedback();
        ASSERT_TRUE(app.Until([] { return !Form().IsSending(); }));
        app.Step(2);
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), platform::Translate("Tips Submit Failed"_term));
    });
    // Nothing was uploaded, so the size is checked before sending, and the ticket is not sent
    // without its attachment either.
    EXPECT_TRUE(sink.Requests("/desk/uploads").empty());
    EXPECT_TRUE(sink.Requests("/desk/tickets").empty());
}

}  // namespace
}  // namespace RidizuZO
