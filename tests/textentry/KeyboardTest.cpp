/*
 * Drives the text keyboard and the Windows keyboard inside a whole app started by the rig, and
 * checks what a panel and its field receive. Most tests open a TypingPanel, act on keys with the
 * pointer, and compare the field's text with the key events gathered in `keys`. Others subscribe
 * to the manager's events or raise them directly, to see signals that the field does not show. The
 * keyboards hang on one singleton manager, so tests reach them only from inside Run, and they step
 * some frames before they read whether a keyboard is up.
 */
#include "TypingPanel.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/SceneObjects.h"
#include "platform/core/Utf8.h"
#include "platform/render/Camera.h"
#include "platform/ui/controls/Scrollbar.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"
#include "textentry/keyboard/ZorVixWindowsKeyboardItem.h"

namespace RidizuZO {
namespace {

using test::App;

// Both pointers are dereferenced unchecked, so call this only while the app runs and its manager
// has a text keyboard.
ZorVixKeyboardItem& TextKeyboard() {
    return *ZorVixKeyboardManager::Singleton()->TextKeyboard();
}

// Each typed unit raises its own event, and keys that only change the panel raise none. "A" and
// "b" give one event each and ".com" gives four, which makes the six in `keys`; "Cap", "#$%" and
// "1/2" add nothing.
TEST(Keyboard, CapsSymbolPagesAndATextKeyTypeOneEventForEachUnit) {
    test::AppRig().Run([](App& app) {
        // The panel's listener holds this vector by reference, so it is declared first and lives
        // to the end of the run.
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        for (const char* label : {"Cap", "A", "b", "#$%", "1/2", ".com"}) app.Click(KeyLabeled(app, label));
        EXPECT_EQ(panel.TheField().text(), "Ab.com");
        EXPECT_EQ(keys.size(), 6u);
        // From here on English is typed plainly, as in a login panel.
        KeyboardRouting::isSMBLoginUIShow = true;
        // One-shot caps went back to lower case after "A"; two presses lock it.
        app.Click(KeyLabeled(app, "ABC"));
        // Zero here means that the single press of "Cap" was used up by "A" and did not survive
        // the trip through the symbol pages.
        EXPECT_EQ(TextKeyboard().IsUpperCase(), 0);
        app.Click(KeyLabeled(app, "Cap"));
        app.Click(KeyLabeled(app, "Cap"));
        // Two letters are needed to tell a lock from a one-shot: with one-shot caps the label "Y"
        // would be gone after "X", and KeyLabeled would throw.
        app.Click(KeyLabeled(app, "X"));
        app.Click(KeyLabeled(app, "Y"));
        EXPECT_EQ(panel.TheField().text(), "Ab.comXY");
        // The symbols key reopens the page shown last.
        app.Click(KeyLabeled(app, "#$%"));
        // "1/2" was pressed earlier, so the second symbols page is the one remembered across the
        // return to letters.
        EXPECT_EQ(TextKeyboard().CurrentPanel(), KeyboardPanels::SymbolsTwo);

        app.Click(KeyLabeled(app, "Return"));
        // OnEnterKeyClick stores the text before it calls OnSubmit, so the line is recorded
        // whatever submitting does to the field.
        EXPECT_EQ(panel.submitted, std::vector<std::string>{"Ab.comXY"});
        app.Step(30);
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
    });
}

// Projects the corners of the keyboard and of the field into the camera's viewport, where the
// visible area runs from 0 to 1 on both axes. The keyboard has to lie wholly inside it, and the
// field wholly above the keyboard.
TEST(Keyboard, ItOpensWholeInTheViewAndUnderItsField) {
    // A window's view is 60° high, narrower than a headset's; its lower border once cut the keyboard's last row.
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        app.Step(30);
        const platform::Camera& camera = *platform::Camera::Main();
        // The rectangle is local to the object, so each corner goes through the object's transform
        // first and then through the camera. All four corners are taken because a tilted keyboard
        // does not project to an upright rectangle.
        const auto seen = [&](SceneObject& object) {
            const Rect rect = RectOf(object).LocalRect();
            std::vector<Vector3> corners;
            for (const Vector2& corner :
                 {rect.Min(), rect.Max(), Vector2(rect.x, rect.Max().y), Vector2(rect.Max().x, rect.y)})
                corners.push_back(camera.WorldToViewportPoint(object.TransformPoint(Vector3(corner, 0))));
            return corners;
        };
        float keyboardTop = 0;
        for (const Vector3& corner : seen(app.Find("TextKeyboard"))) {
            // A point behind the camera can still project to x and y between 0 and 1, so the depth
            // is checked as well.
            EXPECT_GT(corner.z, 0);
            EXPECT_GT(corner.x, 0);
            EXPECT_LT(corner.x, 1);
            EXPECT_GT(corner.y, 0);
            EXPECT_LT(corner.y, 1);
            // The highest corner counts, since with a tilted keyboard the corners differ in
            // height; the field's lowest corner must still clear it.
            keyboardTop = std::max(keyboardTop, corner.y);
        }
        for (const Vector3& corner : seen(panel.TheField().Object())) EXPECT_GT(corner.y, keyboardTop);
    });
}

// A held key opens a popup of variants, and the release types the variant under the pointer
// instead of the held letter. One event in `keys` shows that the press on "e" typed nothing by
// itself.
TEST(Keyboard, HoldingALetterOffersItsAccentsAndReleasingOnOneTypesIt) {
    test::AppRig().Run([](App& app) {
        KeyboardRouting::isSMBLoginUIShow = true;
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        app.PointAt(KeyLabeled(app, "e"));
        app.Hold();
        // Long enough for the popup to open while the key stays held; the keys of the popup can be
        // listed only after that.
        app.Advance(0.65);
        SceneObject& popup = app.Find("ReferenceCharacter");
        std::vector<std::string> offered;
        for (VRKeyboardButton* key : popup.GetAllInChildren<VRKeyboardButton>()) offered.push_back(key->Value());
        // The held letter comes first, so the plain "e" can still be chosen from the popup.
        EXPECT_EQ(offered, (std::vector<std::string>{"e", "è", "é", "ê", "ë", "ē", "ė", "ę"}));
        SceneObject* acute = nullptr;
        for (VRKeyboardButton* key : popup.GetAllInChildren<VRKeyboardButton>()) {
            if (key->Value() == "é") acute = &key->Object();
        }
        ASSERT_NE(acute, nullptr);
        // The pointer moves while the trigger is still held. A release before this move would end
        // the hold over "e" and not over the accent.
        app.PointAt(*acute);
        app.Release();
        app.Step(5);
        EXPECT_EQ(panel.TheField().text(), "é");
        EXPECT_EQ(keys.size(), 1u);
        EXPECT_FALSE(App::Shows("ReferenceCharacter"));

        // A key without accents opens nothing.
        app.PointAt(KeyLabeled(app, "q"));
        app.Hold();
        // Held even longer than "e" was, so a missing popup is not a matter of too short a wait.
        // The release then types the plain "q".
        app.Advance(0.7);
        EXPECT_FALSE(App::Shows("ReferenceCharacter"));
        app.Release();
        EXPECT_EQ(panel.TheField().text(), "éq");
    });
}

// Fills a field of several lines far past its height and checks both directions of the link with
// its scrollbar: typing moves the text to the caret, and dragging the handle moves the text.
TEST(Keyboard, ANotesFieldTypedPastItsHeightScrollsByItsBar) {
    test::AppRig().Run([](App& app) {
        KeyboardRouting::isSMBLoginUIShow = true;
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys, ZorVixInputField::ContentType::Standard, true);
        ZorVixInputField& field = panel.TheField();
        std::string words;
        // Forty times eleven characters make 440, with spaces between the words so that the lines
        // can wrap.
        for (int i = 0; i < 40; ++i) words += "words wrap ";
        field.SetText(words);
        // The caret must stand behind the last word, or "z" would land elsewhere in the text and
        // the view would not follow to the bottom.
        field.MoveTextEnd(false);
        app.Click(KeyLabeled(app, "z"));
        ASSERT_TRUE(field.text().ends_with("z"));
        // The caret's line at the end is in view, so the text has scrolled to its bottom.
        EXPECT_GT(field.ScrollPosition(), 0.9f);
        ASSERT_TRUE(app.Until([] { return App::Shows("TypingField/Scrollbar/Sliding Area/Handle"); }));
        // The handle is at the bottom; it is grabbed there and pulled to the top.
        SceneObject& bar = app.Find("TypingField/Scrollbar");
        // Bar points are fractions of its rectangle with y growing upwards, so 0.1 is near the
        // lower end and 1 is the top edge.
        app.PointAt(bar, {0.5f, 0.1f});
        app.Hold();
        app.SweepTo(App::PointOf(bar, {0.5f, 1}));
        app.Release();
        EXPECT_LT(field.ScrollPosition(), 0.05f);
        // The two scales run opposite ways: at the top the field's scroll position is near 0 while
        // the bar's value is near 1.
        EXPECT_GT(field.verticalScrollbar()->Value(), 0.95f);
        EXPECT_TRUE(field.text().starts_with("words wrap"));
    });
}

TEST(Keyboard, HoldingBackspaceRepeatsAfterHalfASecond) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        OpenTypingPanel(app, keys);
        int backspaces = 0;
        // Counts the manager's event and not the field's text, because the field is empty and
        // would show no difference between repeats.
        ZorVixKeyboardManager::Singleton()->OnBackspaceKeyClick.Subscribe(&app.Find("TypingPanel"),
                                                                          [&] { ++backspaces; });
        app.PointAt(KeyLabeled(app, "Back"));
        app.Hold();
        // Each key is felt, for a frame.
        EXPECT_GT(app.Headset().Vibration(Side::Right), 0);
        // Passes the half second of delay and leaves 0.55 s for repeats. Seven events fit one at
        // the press and six repeats a tenth of a second apart, at 0.5, 0.6 and so on up to 1.0 s;
        // the extra 0.05 s keeps the last one off the edge.
        app.Advance(1.05);
        EXPECT_EQ(app.Headset().Vibration(Side::Right), 0);
        app.Release();
        app.Advance(0.5);
        // Read half a second after the release, so a repeat that went on after it would push the
        // count past seven.
        EXPECT_EQ(backspaces, 7);
    });
}

// The emoji lies outside the 16-bit range and arrives as two UTF-16 units in two separate events.
// The field has to join them: the string position counts units and is 2, while the caret counts
// characters and is 1.
TEST(Keyboard, AnEmojiFromTheKeyboardIsOneCharacterAndAPasswordHidesIt) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys, ZorVixInputField::ContentType::Password);
        for (const char16_t unit : std::u16string_view(u"\U0001F600")) {
            ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, unit));
        }
        ZorVixInputField& field = panel.TheField();
        EXPECT_EQ(field.stringPosition(), 2);
        EXPECT_EQ(field.caretPosition(), 1);
        // The mask follows the units and not the characters, so this one emoji shows two
        // asterisks.
        EXPECT_EQ(app.Find("TypingField/TextArea/Text").Require<Text>().GetText(), "**");
        // The pre-edit line shows it as the field does.
        EXPECT_EQ(app.Find("ZorVixKeyboardKeyBoard").FindBelow("PreEdit")->Require<Text>().GetText(), "**");
        app.Click(KeyLabeled(app, "Back"));
        // One press of Back takes away both units; removing only one would leave half a pair in
        // the text.
        EXPECT_EQ(field.text(), "");
    });
}

// The back button and the keyboard's own hide key both close the keyboard, but only the key raises
// OnKeyboardHide. The panel staying open shows that the keyboard used up the back press.
TEST(Keyboard, BackHidesTheKeyboardFirstAndTheHideKeySaysSo) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        OpenTypingPanel(app, keys);
        int hidden = 0;
        ZorVixKeyboardManager::Singleton()->OnKeyboardHide.Subscribe(&app.Find("TypingPanel"), [&] { ++hidden; });
        app.PressBack();
        app.Step(30);
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        EXPECT_TRUE(App::Shows("TypingPanel"));
        EXPECT_EQ(hidden, 0);

        const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
        ZorVixKeyboardManager::Singleton()->ShowKeyboard(pose.position, pose.angles, 0.2f);
        // KeyLabeled looks at active keys only, so the keyboard must be up again before its key is
        // searched.
        app.Step(30);
        app.Click(KeyLabeled(app, ""));
        app.Step(30);
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        EXPECT_EQ(hidden, 1);
    });
}

TEST(Keyboard, PickingALanguageShowsItsPanelAndIsKept) {
    // Kept outside the runs, because the second run has to start from what the first one left
    // behind.
    test::AppRig rig;
    rig.Run([](App& app) {
        std::vector<std::u16string> keys;
        TypingPanel& panel = OpenTypingPanel(app, keys);
        app.Click(KeyLabeled(app, "Language"));
        app.Click("KeyboardLanguageRussian");
        // The first key of the current panel is enough to tell the Russian layout from the English
        // one.
        EXPECT_EQ(TextKeyboard().CurrentPanel()[0], "й");
        app.Click(KeyLabeled(app, "ж"));
        EXPECT_EQ(panel.TheField().text(), "ж");
    });
    // Nothing picks a language in this run, so Russian can only come from the earlier choice.
    rig.Run([](App&) { EXPECT_EQ(TextKeyboard().GetCurrentKeyboardLanguage(), Language::Russian); });
}

// Writes every event of the Windows keyboard as a line of text and compares the whole sequence.
// Ordinary keys send a down and an up, while modifiers latch at a click and are released later
// through OnIrregularButtonClick.
TEST(Keyboard, ThePcKeysSendVirtualKeysAndLatchedModifiers) {
    test::AppRig().Run([](App& app) {
        auto& keyboards = *ZorVixKeyboardManager::Singleton();
        std::vector<std::string> heard;
        SceneObject& listener = app.Find("PlayerCanvas");
        keyboards.OnVRWinKeyboardButtonDown.Subscribe(&listener, [&](int key, bool caps, bool) {
            heard.push_back(fmt::format("down {}{}", key, caps ? " caps" : ""));
        });
        keyboards.OnVRWinKeyboardButtonUp.Subscribe(
            &listener, [&](int key, bool, bool) { heard.push_back(fmt::format("up {}", key)); });
        keyboards.OnIrregularButtonClick.Subscribe(&listener, [&](int key, bool, bool, bool down) {
            heard.push_back(fmt::format("{} {}", down ? "latch" : "release", key));
        });
        const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
        keyboards.ShowWinKeyboard(pose.position, {pose.angles.x, pose.angles.y, 0}, 0.2f);
        app.Step(30);
        // Drops anything heard while the keyboard opened, so the list starts with the first click.
        heard.clear();
        // Finds a key by its name, since labels change with Shift and caps. `nth` is counted down
        // only on a match, so 0 gives the first key of that name and 1 the second.
        const auto key = [&](WindowsKeyName name, int nth = 0) -> SceneObject& {
            for (VRKeyboardButton* button :
                 app.Find("ZorVixWinKeyboardKeyBoard").GetAllInChildren<VRKeyboardButton>()) {
                if (button->winKeyName == name && nth-- == 0) return button->Object();
            }
            throw std::runtime_error("no such key");
        };
        app.Click(key(WindowsKeyName::SHIFT));
        EXPECT_EQ(key(WindowsKeyName::_2).Require<VRKeyboardButton>().Value(), "@");
        app.Click(key(WindowsKeyName::_2));
        app.Click(key(WindowsKeyName::RMENU));
        app.Click(key(WindowsKeyName::RWIN));
        app.Click(key(WindowsKeyName::CAPITAL));
        app.Click(key(WindowsKeyName::A));
        EXPECT_EQ(key(WindowsKeyName::A).Require<VRKeyboardButton>().Value(), "A");
        keyboards.HideWinKeyboard(0.2f);
        // Shift stays latched over the 2 and is released before A. The right Alt and Windows keys
        // report 164 and 91, the Windows codes of the left ones. Hiding releases 16, 17, 91 and
        // 164 whether or not they are latched, and does so within the call, as no frame is stepped
        // before the comparison.
        EXPECT_EQ(heard, (std::vector<std::string>{"latch 16", "down 50", "up 50", "latch 164", "latch 91",
                                                   "release 16", "down 65 caps", "up 65", "release 16", "release 17",
                                                   "release 91", "release 164"}));
    });
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

// Takes the handle with the pointer, moves it sideways and upwards, and checks the body against
// the controller's ray; then moves it along that ray with the stick while the handle is still
// held.
TEST(KeyboardHandle, DragsTheKeyboardAlongTheRayAndTheStickPushesIt) {
    test::AppRig().Run([](App& app) {
        std::vector<std::u16string> keys;
        OpenTypingPanel(app, keys);
        SceneObject& body = *app.Find("ZorVixKeyboardKeyBoard").Find("Body");
        const Vector3 before = body.Position();
        SceneObject& handle = app.Find("ZorVixKeyboardKeyBoard/Body/Canvas/DragHandle");
        app.PointAt(handle);
        app.Hold();
        // Computed before the sweep, because the handle moves with the keyboard and its position
        // would no longer be the starting point.
        const Vector3 aim = App::PointOf(handle) + Vector3(0.3f, 0.25f, 0);
        app.SweepTo(aim);
        app.Step(60);
        // The body sits on the ray, as far away as the handle was when it was taken.
        const Vector3 eye = app.Input().controllers.right.pose.position;
        const Vector3 along = glm::normalize(aim - eye);
        const Vector3 offset = body.Position() - eye;
        // Subtracting the part of the offset that lies along the ray leaves its distance from the
        // ray. With a ray along z and an offset of (0.01, 0, 1.2), the rest is (0.01, 0, 0), which
        // is 1 cm and within the limit of 2 cm.
        EXPECT_LT(glm::length(offset - along * glm::dot(offset, along)), 0.02f);
        EXPECT_GT(body.Position().x, before.x + 0.15f);
        // Held, the stick pushes it away to 3 m at most, and pulls it back.
        const float grabbed = ZorVixKeyboardManager::Singleton()->KeyboardDepth;
        app.PushStick({0, 1}, 1.0);
        const float pushed = ZorVixKeyboardManager::Singleton()->KeyboardDepth;
        EXPECT_GT(pushed, grabbed + 0.3f);
        EXPECT_LE(pushed, 3.f);
        app.PushStick({0, -1}, 0.5);
        EXPECT_LT(ZorVixKeyboardManager::Singleton()->KeyboardDepth, pushed);
        app.Release();

        // Recentring puts it back where it was shown.
        ZorVixKeyboardManager::Singleton()->SetAxisGeneratedPos();
        EXPECT_NEAR(app.Find("ZorVixKeyboardKeyBoard").Position().y, before.y, 0.01f);
    });
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

// Opens a second panel over the first and checks that keys reach only the newer one, also after
// the older one unsubscribes. It also checks that text put in while the field is enabled counts as
// a starting value, which the first real key replaces whole.
TEST(InputPanel, TheNewestPanelAloneHearsTheKeysAndAStartingValueIsReplacedByTheFirstKey) {
    test::AppRig().Run([](App& app) {
        KeyboardRouting::isSMBLoginUIShow = true;
        std::vector<std::u16string> keys;
        TypingPanel& first = OpenTypingPanel(app, keys);
        SceneObject& second = app.Find("PlayerCanvas").AddChild("SecondPanel");
        Locate(second, {.size = {720, 200}, .offset = {0, -200}});
        ZorVixInputField& field = InputField(second, "SecondField", {.size = {640, 72}});
        field.isActiveInputFiledWhenOnEnable = true;
        // Switched off before the panel and the listener exist, so that SetActive(true) below is
        // the moment of enabling that they see.
        field.Object().SetActive(false);
        auto& panel = second.Add<TypingPanel>(InputPanelUIScript::Parts{.inputField = &field});
        // A starting value is typed key by key when the field is enabled, and then the field is activated.
        int enabled = 0;
        field.OnInputFiledEnabled.Subscribe(&second, [&] {
            ++enabled;
            // Emptied first, so that enabling the field again would not add a second "start" to
            // the first.
            field.SetText("");
            for (const char16_t unit : std::u16string_view(u"start"))
                panel.OnVRKeyboardButtonDown(std::u16string(1, unit));
        });
        field.Object().SetActive(true);
        EXPECT_EQ(enabled, 1);
        EXPECT_EQ(field.text(), "start");
        panel.ShowKeyboardForField();
        app.Step(20);

        app.Click(KeyLabeled(app, "k"));
        // "k" and not "startk": the starting value was replaced. The "o" that follows is appended,
        // so the replacement happens once.
        EXPECT_EQ(field.text(), "k");
        EXPECT_EQ(first.TheField().text(), "");
        // The first panel's leaving changes nothing for the second.
        first.RemoveKeyboardEvent();
        app.Click(KeyLabeled(app, "o"));
        EXPECT_EQ(field.text(), "ko");

        panel.OnCancel();
        app.Step(30);
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        EXPECT_FALSE(field.isFocused());
    });
}

}  // namespace
}  // namespace RidizuZO
