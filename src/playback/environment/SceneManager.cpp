/*
 * Swaps environments, behind a fade if one is asked for, and then hands a record to the player or
 * to the PC stream. LoadScene starts LoadModel, which calls SwitchEnvironment and then Open, so
 * Open works with the new _activeScene. Seats and passthrough take paths of their own: they change
 * a field first and then raise actions, which reach the environment's root and the menu's
 * controls.
 */
#include "playback/environment/SceneManager.h"

#include "foundation/ActionManager.h"
#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/MediaFileInfo.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/headset/Headset.h"
#include "platform/scene/Scene.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/environment/places/Places.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/prompts/ControllerAndHandTutorials.h"

namespace RidizuZO {

// A stored value outside the range from Front to Back is dropped, which leaves the default,
// Middle.
void SceneManager::SingletonAwake() {
    const SeatType stored = PlayerPrefsSetting::GetSeatType();
    if (stored >= SeatType::Front && stored <= SeatType::Back) _currentSeatType = stored;
}

bool SceneManager::IsInHall() const {
    return _activeScene == SceneModelNames::CinemaSceneModel_3Cam || _activeScene == SceneModelNames::IMAXCinemaScene;
}

// Passthrough hides a hall without changing _activeScene, so it has to be asked about first: in a
// hall the answer is false, and turns true while passthrough is on.
bool SceneManager::ScreenCanChange() const {
    return _isPassthough || (!IsInHall() && _activeScene != SceneModelNames::Lobby);
}

bool SceneManager::CanChangeResolutionScale() const {
    return HelperScript::GetDeviceInfo() == "Quest 2" &&
           PlayerPrefsSetting::GetResolutionScale(HelperScript::GetResolutionScaleByDevice()) == ResolutionScale::Auto;
}

void SceneManager::ShowModel(bool show) {
    ActionManager::OnSceneModelNeedShowChanged.Raise(show && !_isPassthough);
}

// ---- Environments ----

void SceneManager::LoadScene(SceneModelNames sceneName, RecordPtr info, bool needUnload, bool needFade,
                             Action onComplete) {
    StartRoutine(LoadModel(sceneName, std::move(info), needUnload, needFade, std::move(onComplete)));
}

// The arguments come by value, because the routine goes on after LoadScene has returned.
Routine SceneManager::LoadModel(SceneModelNames sceneName, RecordPtr info, bool needUnload, bool needFade,
                                Action onComplete) {
    LogHelper::Info("SceneManager LoadModel LoadModel : {}", sceneName);
    // Awaited, so that the old place does not vanish before the view is dark.
    if (needFade) co_await ScreenFadeScript::Singleton()->FadeOut();
    SwitchEnvironment(sceneName, needUnload);

    // Holds copies of the record and the callback, since the tutorial may run it long after this
    // routine and its parameters are gone.
    const Action finish = [this, info, onComplete] {
        Open(info);
        if (onComplete) onComplete();
    };
    // Begun first, so that a record that fails to open does not leave the view black.
    if (needFade) StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
    // Only a medium waits for the tutorial. A PC's desktop or a null record goes straight to
    // finish.
    if (info && info->Is<MediaFileInfo>() && ControllerAndHandTutorials::NeedShowTutorial()) {
        ControllerAndHandTutorials::OnComplete = finish;
        InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
        shell.ShowOrHideSettingRoot(true, SettingRootType::ControllerAndHandTutorials);
        shell.ResetInterface();
        shell.ResetInterfaceSceneSelect();
    } else {
        finish();
    }
}

// A scene name without a template has nothing to unload or load, yet still becomes the active one.
void SceneManager::SwitchEnvironment(SceneModelNames sceneName, bool needUnload) {
    // Loading is additive, so without this test a second copy of the active place could be put
    // beside the first.
    if (sceneName != _activeScene) {
        const auto leaving = EnvironmentTemplate(_activeScene);
        if (leaving && needUnload) Scene::Current().Unload(leaving->name);
        if (const auto entering = EnvironmentTemplate(sceneName)) Scene::Current().LoadAdditive(*entering);
        _activeScene = sceneName;
    }
    // Stands outside the test above, so that a choice of Auto made since the last load takes
    // effect even when the scene stays the same.
    if (CanChangeResolutionScale()) {
        Headset::Current().Settings().eyeScale = _activeScene == SceneModelNames::IMAXCinemaScene ? 1.5f : 1.8f;
    }
}

void SceneManager::Open(const RecordPtr& info) {
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    if (const auto media = RecordCast<MediaFileInfo>(info)) {
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        player.Load(media);
        // Asks the player for its current item instead of using media, which need not be a video.
        // The screen loads nothing for other kinds.
        if (const auto video = RecordCast<VideoFileInfo>(player.GetCurrentPlayMediaFileInfo())) screen.Load(video);
    } else if (const auto device = RecordCast<QuillcastDeviceInfo>(info)) {
        PlayerAPILauncher::Singleton()->ConnectDevice(device);
        screen.SetPlayerAPIMesh();
    }
    // Runs for a null record too: when the menu changes only the place, what is playing goes on,
    // but the screen's limit must follow the new scene.
    screen.SetVideoMaxRatioByScene(_activeScene);
    if (PlayerAPIManager::IsPlaying()) PlayerAPILauncher::Singleton()->SetPlaneSize();
}

// ---- Seats ----

void SceneManager::SetCurrentSeatType(SeatType seat) {
    StartRoutine(ChangeSeatPosition(seat));
}

Routine SceneManager::ChangeSeatPosition(SeatType seat) {
    LogHelper::Debug("SceneManager ChangeSeatPosition type : {}", seat);
    co_await ScreenFadeScript::Singleton()->FadeOut();
    // Set before the action is raised, so that a listener which asks for CurrentSeatType gets the
    // new seat.
    _currentSeatType = seat;
    ActionManager::OnSeatTypeChanged.Raise(seat);
    PlayerPrefsSetting::SetSeatType(seat);
    StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
}

// ---- Passthrough ----

void SceneManager::SetPassthrough(bool isOn) {
    // Stores the new state and compares the old one in a single step. The field must be up to date
    // before the calls below, as ShowModel and the listeners read it.
    if (std::exchange(_isPassthough, isOn) == isOn) return;
    Headset::Current().Settings().passthrough = isOn;
    LogHelper::Debug("Set Passthrough ：{}", isOn);

    if (InterfaceAnimation& shell = *InterfaceAnimation::Singleton(); shell.IsInHomeInterface()) {
        shell.ShowHomeModel(!isOn);
    } else {
        const VideoTextureManager& screen = *VideoTextureManager::Singleton();
        // A room belongs only round a flat picture that is not frame-locked. ShowModel adds the
        // test for passthrough itself.
        ShowModel(screen.CurTextureAngleType() == TextureAngleType::NoVR && !screen.IsFrameLock());
        // The scene is the same as before, but the scene button and the seat row listen to this
        // action to work out their state again.
        ActionManager::OnCurrentSceneChanged.Raise(_activeScene);
        ActionManager::OnSceneModelRotate.Raise();
    }
    ActionManager::OnPassThroughChanged.Raise();
}

}  // namespace RidizuZO
