/*
 * Places and fades the one hover label, which serves both tile names and seek bar times. Both ways
 * of showing it go through `Open`, which fills and activates it at zero alpha, and then through
 * `Fade`, which stops the previous tween so that the newest request wins. `HideTips` also runs
 * when the current media file changes.
 */
#include "shell/widgets/TipsScript.h"

#include "foundation/ActionManager.h"
#include "input/pointer/ZorvixPointer.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

constexpr float NameDelay = 0.75f;
constexpr float FadeSeconds = 0.3f;
constexpr float WidestLine = 500;
constexpr float AboveReticle = 46;
constexpr float NamePadding = 12;
constexpr float TimePadding = 6;

}  // namespace

void TipsScript::ShowNameTips(const std::string& text, SceneObject& enterTrans) {
    Open(text, NamePadding);
    // Runs after the delay, so the label appears where the reticle is by then. The tile may have
    // been destroyed meanwhile, hence the `Ref` and its test.
    const auto moveToReticle = [this, label = Ref(enterTrans)] {
        if (!label) return;
        const ZorvixPointer* reticle = ZorvixPointer::Singleton();
        Object().SetWorldPose({reticle ? reticle->Position() : label->Position(), label->Rotation()});
        Object().SetLocalPosition(Object().LocalPosition() + axis::Up * AboveReticle);
    };
    const Tween fade = Fade(true);
    _tweener = Sequence(*this).AppendInterval(NameDelay).AppendCallback(moveToReticle).Append(fade);
}

void TipsScript::ShowTimeTips(const std::string& text, Vector3 position, Quaternion rotation) {
    Open(text, TimePadding);
    Object().SetWorldPose({position, rotation});
    _tweener = Fade(true);
}

// Changes neither the activation nor the tween, so `ShowTimeTips` must come first, and its fade in
// carries on.
void TipsScript::UpdateTimeTips(const std::string& text, Vector3 position) {
    _text->SetText(text);
    Object().SetPosition(position);
}

void TipsScript::HideTips() {
    // A name still waiting out its delay is already active, though transparent, so this cancels it
    // too.
    if (Object().IsActiveSelf()) _tweener = Fade(false).OnComplete([this] { Object().SetActive(false); });
}

void TipsScript::SingletonAwake() {
    _text = Object().GetInChildren<Text>();
    _canvasGroup = Object().Require<CanvasGroup>();
    _layoutGroup = Object().Require<LayoutGroup>();
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &TipsScript::HideTips);
    Object().SetActive(false);
}

void TipsScript::Open(const std::string& text, float padding) {
    _layoutGroup->SetPadding({theme::Gap, padding});
    _canvasGroup->SetAlpha(0);
    _text->SetText(text);
    Object().SetActive(true);
    if (SceneObject* root = Object().Parent()) root->SetAsLastSibling();  // Over the panels made after it.
    Object().SetAsLastSibling();
}

Tween TipsScript::Fade(bool isShow) {
    // A fade out left running would deactivate the label at its end, even if it had been shown
    // again.
    _tweener.Kill();
    return TweenAlpha(*_canvasGroup, isShow ? 1 : 0, FadeSeconds);
}

void BuildHoverLabel(SceneObject& label) {
    // With the pivot at the middle of the lower edge, longer text grows upwards and to both sides.
    Locate(label, {.size = {Fit, Fit}}).SetPivot({0.5f, 0});
    label.Add<Image>(theme::TipShape).SetColor(theme::Control);
    // Otherwise the label could take the pointer from the tile under it and end the hover that
    // shows it.
    label.Add<CanvasGroup>().SetBlocksRaycasts(false);
    Text& text = Label(AsRow(label), "Text", {}, {}, {.style = theme::Small.In(theme::TextBright), .lines = AnyLines});
    text.Object().Add<LayoutElement>().SetMaxWidth(WidestLine);
    label.Add<TipsScript>();
}

}  // namespace RidizuZO
