/*
 * Puts the message widgets on a canvas before the eye, then plays out their timing by advancing
 * the stage and checks alpha, text, position and callbacks at chosen moments. The toast and hover
 * label are built for each test and reached through their singletons, while boxes, tips and
 * dialogs are added by the tests that need them. Clicks go through the pointer dispatcher, and
 * back presses are raised directly as events.
 */
#include "platform/ui/text/TextLayout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/CancelLoginScript.h"
#include "shell/widgets/MessageBoxPanel.h"
#include "shell/widgets/MessageTip.h"
#include "shell/widgets/TipsManager.h"
#include "shell/widgets/TipsScript.h"
#include "support/CanvasStage.h"

namespace RidizuZO {
namespace {

class Messages : public test::CanvasStage {
protected:
    Messages() { canvas.AddChild("TipsRoot", BuildTipsRoot); }

    static float AlphaOf(const Component& component) { return component.Object().Require<CanvasGroup>().Alpha(); }

    // Press and release fall into one frame, on a ray from the origin to the object's position.
    // The name must exist below the canvas, as the search result is dereferenced unchecked.
    void ClickOn(std::string_view name) {
        pointer.Process({{{}, Normalized(canvas.FindBelow(name)->Position())}, FramePressState::PressedAndReleased});
        stage.Step();
    }
};

TEST_F(Messages, AToastReplacesAnotherUnlessItIsAskedToYield) {
    TipsManager& tips = *TipsManager::Singleton();
    tips.ShowTips("first", TipLevel::Normal);
    stage.Advance(2);
    EXPECT_EQ(AlphaOf(tips), 1);
    tips.ShowTips(Term("Untranslated"), TipLevel::Error, "7");
    EXPECT_EQ(AlphaOf(tips), 0.05f);

    // The second toast is fading by now, about half gone, yet still counts as shown, so the
    // yielding one is dropped. Only 0.6 s later, 3.3 s after it appeared, is the place free.
    stage.Advance(2.7);
    EXPECT_NEAR(AlphaOf(tips), 0.5f, 0.05f);
    tips.ShowTipsWithNoKillSeq("dropped", TipLevel::Normal, 1);
    EXPECT_EQ(tips.ShownText(), "Untranslated, ErrorCode:7");
    stage.Advance(0.6);
    tips.ShowTipsWithNoKillSeq("shown", TipLevel::Normal, 1);
    EXPECT_EQ(tips.ShownText(), "shown");
}

TEST_F(Messages, TheHoverLabelWaitsWrapsALongNameAndGoesWithTheMedia) {
    TipsScript& label = *TipsScript::Singleton();
    label.ShowNameTips(std::string(60, 'W'), AddRect(canvas, "Tile", {}, {100, 0}));
    stage.Advance(0.7);
    EXPECT_EQ(AlphaOf(label), 0);
    stage.Advance(0.4);
    EXPECT_EQ(AlphaOf(label), 1);
    EXPECT_LT(glm::distance(label.Object().LocalPosition(), Vector3(100, 46, 0)), 0.01f);
    const TextLayout& layout = label.Object().GetInChildren<Text>()->Layout();
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_LE(layout.size.x, 500);

    ActionManager::OnCurrentMediaFileChanged.Raise(nullptr);
    stage.Advance(0.4);
    EXPECT_FALSE(label.Object().IsActive());
}

TEST_F(Messages, ABoxSwallowsBackAndIsGoneWhenItCallsBack) {
    for (const std::string_view button : {"MessageBoxOK", "MessageBoxNo"}) {
        const Ref box = canvas.AddChild("Box", BuildMessageBox);
        std::string called;
        // The lambda holds `box` by reference and looks at it when called, so the name is noted
        // only if the box is already destroyed. Comparing the whole string also catches a second
        // call or the wrong button's.
        const auto note = [&](const char* name) { return [&, name] { called += box ? "too early" : name; }; };
        box->Require<MessageBoxPanel>().Bind({}, "Sure?", note("MessageBoxOK"), {}, note("MessageBoxNo"));
        EXPECT_TRUE(ActionManager::OnBackButtonDown.Raise());
        ClickOn(button);
        EXPECT_EQ(called, button);
        EXPECT_FALSE(ActionManager::OnBackButtonDown.Raise());
    }
}

TEST_F(Messages, AMessageTipCallsBackOnceAndMayBeDestroyedByThat) {
    SceneObject& object = canvas.AddChild("Tip", BuildMessageTip);
    auto& tip = object.Require<MessageTip>();
    int calls = 0;
    tip.Bind("Goodbye", [&] {
        // Destroys the object whose callback is still running, so the tip must not rely on itself
        // afterwards.
        object.Destroy();
        ++calls;
    });
    tip.StartCallBack(3);
    tip.StartCallBack(3);
    stage.Advance(2.9);
    EXPECT_EQ(calls, 0);
    stage.Advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Messages, BackClosesADialogAndReopeningItMeanwhileKeepsItOpen) {
    SceneObject& dialog = canvas.AddChild("Dialog", [](SceneObject& root) {
        TextButton(AsDialog(root, "Sign in").buttons, "Cancel", "Cancel").Object().Add<CancelLoginScript>();
    });
    ClickOn("Cancel");
    // Comes one frame after the click on Cancel, while the dialog is still closing.
    dialog.Require<PopupAnimation>().PopAnimation();
    stage.Advance(0.5);
    EXPECT_TRUE(dialog.IsActive());
    EXPECT_EQ(dialog.LocalPosition().z, theme::DialogOpenZ);

    EXPECT_TRUE(ActionManager::OnBackButtonDown.Raise());
    stage.Advance(0.3);
    EXPECT_FALSE(dialog.IsActive());
}

}  // namespace
}  // namespace RidizuZO
