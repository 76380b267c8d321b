#include "support/CanvasStage.h"
#include "textentry/keyboard/VRKeyboardButton.h"
#include "textentry/keyboard/VRKeyboardManager.h"

namespace RidizuZO {
namespace {

class FeedbackKeyboard : public test::CanvasStage {
protected:
    FeedbackKeyboard() {
        canvas.AddChild("FeedbackKeyboard", BuildFeedbackKeyboard);
        keyboard = canvas.GetInChildren<VRKeyboardManager>();
        keyboard->OnVRKeyboardButtonDown.Subscribe(&listener, [this](const std::string& key) { typed.push_back(key); });
        keyboard->OnBackspaceKeyClick.Subscribe(&listener, [this] { typed.emplace_back("<back>"); });
        keyboard->OnEnterKeyClick.Subscribe(&listener, [this] { typed.emplace_back("<enter>"); });
        keyboard->OnKeyboardHide.Subscribe(&listener, [this] { typed.emplace_back("<hide>"); });
        stage.Step();
    }

    Vector2 KeyAt(int index) {
        SceneObject& key = *canvas.FindBelow(fmt::format("FeedbackKey{:02}", index));
        return Vector2(canvas.InverseTransformPoint(key.Position()));
    }
    void Tap(int index) {
        Click(KeyAt(index));
        stage.Advance(0.05);
    }

    static std::vector<std::string> Strings(const VRKeyboardManager::Labels& labels) {
        return {labels.begin(), labels.end()};
    }

    VRKeyboardManager* keyboard = nullptr;
    std::vector<std::string> typed;
    Subscriber listener;
};

constexpr int Cap = 20;
constexpr int Back = 28;
constexpr int Switch = 29;
constexpr int Hide = 30;
constexpr int Extra = 32;
constexpr int Enter = 33;

TEST_F(FeedbackKeyboard, ShowsItsFourTablesAndTypesWhatTheyLabel) {
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllLettersLowercase));
    Tap(Cap);
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllLettersUppercase));
    Tap(0);
    // One capital, then lower case again.
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllLettersLowercase));
    Tap(Switch);
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllSpecialOne));
    Tap(Extra);
    Tap(Cap);
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllSpecialTwo));
    Tap(Switch);
    Tap(Switch);
    // "#$%" reopens the page shown last.
    EXPECT_EQ(keyboard->ShownLabels(), Strings(VRKeyboardManager::AllSpecialTwo));
    Tap(Enter);
    EXPECT_EQ(typed, (std::vector<std::string>{"Q", ".com", "<enter>"}));

    const auto& lower = VRKeyboardManager::AllLettersLowercase;
    EXPECT_EQ(lower[19], ":");
    EXPECT_EQ(lower[34], "7");
    EXPECT_EQ(lower[45], ".");
    EXPECT_EQ(VRKeyboardManager::AllSpecialTwo[19], "·");
    EXPECT_EQ(VRKeyboardManager::AllSpecialTwo[32], "`");
}

TEST_F(FeedbackKeyboard, HoldingBackRepeatsAndTheHideKeyTypesNothing) {
    Press(KeyAt(Back));
    stage.Advance(0.75);
    Release(KeyAt(Back));
    stage.Advance(0.5);
    // At once, at 0.5 s, 0.6 s and 0.7 s.
    EXPECT_EQ(typed, (std::vector<std::string>(4, "<back>")));
    typed.clear();
    Tap(Hide);
    EXPECT_EQ(typed, std::vector<std::string>{"<hide>"});
    stage.Advance(0.5);
    EXPECT_FALSE(keyboard->Object().IsActive());
}

}  // namespace
}  // namespace RidizuZO
