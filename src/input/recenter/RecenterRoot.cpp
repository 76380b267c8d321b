/*
 * Watches whether the picture is in view and, after half a second without it, fades in a prompt
 * that trails the head. Changes of home, picture angle or scene run Reconsider, which hides the
 * prompt and turns the whole object on or off, so Update runs only where the prompt applies. While
 * the prompt is shown, a click recentres the screen and the menus.
 */
#include "input/recenter/RecenterRoot.h"

#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/recenter/RecenterScript.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

constexpr float Patience = 0.5f;
constexpr float FadeSeconds = 0.3f;
constexpr float FollowSeconds = 0.05f;

}  // namespace

void RecenterRoot::Awake() {
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, &RecenterRoot::Reconsider);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &RecenterRoot::Reconsider);
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &RecenterRoot::Reconsider);
    ShowORHideText(false);
    Object().SetActive(false);
}

bool RecenterRoot::NeedShow() {
    const auto* screen = VideoTextureManager::Singleton();
    if (input::IsAtHome() || !screen) return false;
    // Only a partial sphere can fall out of view; a full one surrounds the user.
    if (!input::IsFlatContent()) return VideoTextureManager::IsPartialSpheres(screen->CurTextureAngleType());
    const SceneManager& scenes = *SceneManager::Singleton();
    return scenes.ActiveScene() == SceneModelNames::VoidBackground || scenes.IsPassthrough();
}

void RecenterRoot::Reconsider() {
    ShowORHideText(false);
    Object().SetActive(NeedShow());
}

void RecenterRoot::Update() {
    if (input::IsCustomDragging()) return ShowORHideText(false);

    // NeedShow found a screen before this object was activated, so the pointer isn't checked here.
    const bool isInView = VideoTextureManager::Singleton()->CanSeeVideoPlane();
    const bool isShown = _text->IsActiveSelf();
    if (isInView && isShown) {
        _showTimer = 0;
        ShowORHideText(false);
    } else if (isShown) {
        TweenRotation(Object(), input::Head().Rotation(), FollowSeconds);
    } else if (!isInView) {
        _showTimer += Clock::DeltaTime();
        if (_showTimer < Patience) return;
        // Set at once while still hidden, so the prompt opens in front of the user and doesn't
        // swing in from its last place.
        Object().SetRotation(input::Head().Rotation());
        ShowORHideText(true);
    }
}

void RecenterRoot::ShowORHideText(bool show) {
    auto& group = _text->GetOrAdd<CanvasGroup>();
    _text->SetActive(show);
    if (show) {
        TweenAlpha(group, 1, FadeSeconds);
        ActionManager::OnClick.Subscribe(this, &RecenterRoot::ResetScreenPosAndPlayUI);
    } else {
        // A fade still running would raise the alpha again after it is set to 0, where the next
        // fade must start.
        KillTweens(group);
        group.SetAlpha(0);
        ActionManager::OnClick.Unsubscribe(this);
    }
}

void RecenterRoot::ResetScreenPosAndPlayUI() {
    if (input::Module().IsIgnoreInputEvent()) return;
    RecenterScript::Singleton()->RecenterScreenPos();
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
}

}  // namespace RidizuZO
