/*
 * Connects the palm menu's buttons to playback, recentring, home and the hand lock, and keeps
 * their icons and tips in step with the app. Clicks go out through the handlers bound in
 * BindButtons; state comes back through two ActionManager events, which UpdateImage and
 * SetLockState turn into looks.
 */
#include "input/handmenu/MainHandUIActionListener.h"

#include "controls/transport/PlayControlTip.h"
#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/handmenu/HandUIActionListener.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/recenter/RecenterScript.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

void Recenter() {
    input::HidePanels();
    RecenterScript::Singleton()->StartRecenter();
}

void GoHome() {
    // In a room the way home is only asked about, so playback must go on for now. The room is
    // checked before the call, so that nothing the call does can alter the answer.
    const bool onlyAsks = MultiPlayerManager::Singleton()->IsInRoom();
    InterfaceAnimation::Singleton()->BackToHome(!SceneManager::Singleton()->IsPassthrough());
    if (onlyAsks) return;
    VideoPlayerCtrl::Singleton()->Stop();
    VideoTextureManager::Singleton()->ResetSettingByHomeButton();
}

void ToggleLock() {
    // The button's colour is not set here but follows OnHandLock.
    input::Module().SetIsLocked(!input::Module().IsLocked());
}

}  // namespace

void MainHandUIActionListener::Awake() {
    BindButtons();
    ActionManager::OnVideoplayerStateChanged.Subscribe(this, &MainHandUIActionListener::UpdateImage);
    ActionManager::OnHandLock.Subscribe(this, &MainHandUIActionListener::SetLockState);
}

void MainHandUIActionListener::Start() {
    // The events report changes only, so the present state is read once here.
    UpdateImage(VideoPlayerCtrl::Singleton()->CurrentState());
    SetLockState(input::Module().IsLocked());
}

void MainHandUIActionListener::OnDisable() {
    // An open second level suppresses the other hand's menu and drop in VrControllerManager, so a
    // hidden menu must not leave it open.
    if (IsSecondLevelOpen()) OperateSecondLevelMenu();
}

void MainHandUIActionListener::BindButtons() {
    _slots.firstLevel->OnButtonClicked.Subscribe(this, &MainHandUIActionListener::OperateSecondLevelMenu);
    _slots.play->OnButtonClicked.Subscribe(this, [] { PlayControlTip::Singleton()->VideoPlayPause(); });
    for (const bool forward : {false, true}) {
        HandUIActionListener& button = forward ? *_slots.forward : *_slots.backward;
        button.OnButtonClicked.Subscribe(this,
                                         [forward] { PlayControlTip::Singleton()->FastForwardBackward(forward); });
        button.OnButtonUp.Subscribe(this, [] {
            // The button also raises this when it is hidden, which can be at a time when the
            // transport is gone.
            if (auto* transport = PlayControlTip::Singleton()) transport->StopFastForwardBackward();
        });
    }
    _slots.recenter->OnButtonClicked.Subscribe(this, Recenter);
    _slots.home->OnButtonClicked.Subscribe(this, GoHome);
    _slots.lock->OnButtonClicked.Subscribe(this, ToggleLock);
}

void MainHandUIActionListener::OperateSecondLevelMenu() {
    _slots.level2Menu->SetActive(!IsSecondLevelOpen());
    // The state is read again after the switch, so the arrow is turned over while the second level
    // is open.
    _slots.firstLevel->IconImage().Object().SetLocalEulerAngles({0, 0, IsSecondLevelOpen() ? 180 : 0});
}

void MainHandUIActionListener::UpdateImage(VideoplayerState state) {
    const auto show = [this](IconName icon, const Term& tip) {
        _slots.play->IconImage().SetSprite(icon);
        _slots.play->TipText().SetText(tip);
    };
    // The button shows what a click will do and not the state itself: pause while playing, play
    // while paused. Other states leave the last look in place.
    switch (state) {
        case VideoplayerState::READY: return show("replay"_icon, "Hand Mini Bar Replay"_term);
        case VideoplayerState::PLAYING: return show("pause"_icon, "Hand Mini Bar Pause"_term);
        case VideoplayerState::PAUSED: return show("play_arrow"_icon, "Hand Mini Bar Play"_term);
        default: return;
    }
}

void MainHandUIActionListener::SetLockState(bool isLocked) {
    _slots.lock->ChangeLockColor(isLocked);
    // The tip, too, names the change that a click brings, so a locked hand is offered the pinch.
    _slots.lock->TipText().SetText(isLocked ? "Hand Mini Bar Pinch"_term : "Hand Mini Bar NoPinch"_term);
}

}  // namespace RidizuZO
