/*
 * Moves the interface between the home browser and playback, and shows or hides the panel that
 * floats over a film or a PC stream. Load takes the interface into playback, building the play
 * panels the first time; BackToHome checks the room and then runs GoHome, which undoes that once
 * the screen has faded. Both pass through SetIsInHomeInterface, whose flag decides what clicks,
 * idle hiding and ResetInterface do. A counter of loads lets a GoHome that waits on its fade
 * notice that a newer film has taken over. Start must have run first, since the other methods use
 * the objects it finds without checking them.
 */
#include "shell/InterfaceAnimation.h"

#include "controls/PlayInterface.h"
#include "controls/transport/PlayLoadingImage.h"
#include "foundation/ActionManager.h"
#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/recenter/RecenterScript.h"
#include "media/VideoFileManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/panel/StreamPanelTemplate.h"
#include "platform/headset/Headset.h"
#include "platform/scene/Scene.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/layout/RectTransform.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/VideoBufferingImage.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/MainProcedure.h"
#include "shell/interface/Layout.h"
#include "shell/interface/Panels.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

constexpr double AutoHideSeconds = 5;
constexpr double FadeOutSeconds = 0.4;
constexpr float HomeEyeScale = 1.8f;
constexpr float KeyboardHideSeconds = 0.2f;

const ZorvixInputMoudule& Input() {
    return *MainProcedure::Singleton()->InputModule();
}

// A lock counts only while hands are the active input, so one left set does not hold up another
// input.
bool AreHandsLocked() {
    return Input().IsHandsActive() && Input().IsLocked();
}

Vector3 HeadAngles() {
    return MainProcedure::Singleton()->centerEyeAnchor->EulerAngles();
}

/// Whether a panel that has been ignored for long has faded out, and is to go. A look at any canvas counts as asking
/// for the panel again. It fades before it goes, so that a press that comes as it hides itself, aimed while it showed,
/// still reaches what it is on; and the pointer on it brings it back whole.
bool HasFadedOut(SceneObject& panel, double& wantedAt) {
    if (Input().IsGazeOnCanvas()) wantedAt = Clock::Now();
    // Negative until the panel has been ignored for five seconds. For a last look at 100 s, the
    // time 105.1 gives 0.1 and an alpha of 0.75, and at 105.5 the result is 0.5, past the fade, so
    // the panel is to go.
    const double fading = Clock::Now() - wantedAt - AutoHideSeconds;
    CanvasGroup& group = GroupOf(panel);
    // The alpha stays where the fade left it; the setters that hide the panels put it back to 1.
    if (fading > FadeOutSeconds) return true;
    if (fading > 0) {
        group.SetAlpha(static_cast<float>(1 - fading / FadeOutSeconds));
    } else if (group.Alpha() != 1) {
        group.SetAlpha(1);
    }
    return false;
}

void MoveBar(SceneObject& bar, SceneObject& parent, layout::BarPlace place) {
    bar.SetParent(&parent);
    RectOf(bar).SetAnchoredPosition({0, place.y});
    RectOf(bar).SetWidth(place.width);
}

}  // namespace

// Finds its objects by name and by nesting: this object sits two levels below the interface root,
// which sits directly below the scene root. Renaming or moving one of them breaks the lookups. The
// play panels are not among them, as CreatePlayInterface makes those later.
void InterfaceAnimation::Start() {
    _interfaceRoot = Object().Parent()->Parent();
    _sceneRoot = _interfaceRoot->Parent();
    _homeModel = _sceneRoot->Find("HomeModel");
    _homeRoot = Object().Find("HomeRoot");
    _playRoot = Object().Find("PlayRoot");
    _playerAPIRoot = Object().Find("PlayerAPIRoot");
    _settingRoot = Object().Find("SettingRoot");
    InterfaceDirRootTrans = _homeRoot->Find("InterfaceDirRoot");
    _globalSettingsBar = InterfaceDirRootTrans->Find("InterfaceDir/Global Settings Bar");

    Headset::Current().OnRecentered.Subscribe(this, &InterfaceAnimation::OnRecentered);
    ActionManager::OnClick.Subscribe(this, &InterfaceAnimation::OnClick);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(
        this, [](TextureAngleType angle) { SceneManager::Singleton()->ShowModel(angle == TextureAngleType::NoVR); });
}

void InterfaceAnimation::Update() {
    // The flags are tested before HasFadedOut because that call changes the alpha: a panel that
    // must stay would otherwise fade without ever being hidden.
    if (!_isInHomeInterface && _isPlayUIShow && !CannotHideUI && HasFadedOut(*_playRoot, _playUIWantedAt))
        SetIsPlayUIShow(false);
    if (PlayerAPIManager::IsPlaying() && _isPlayerAPIUIShow && HasFadedOut(*_playerAPIRoot, _playerAPIUIWantedAt)) {
        SetIsPlayerAPIUIShow(false);
    }
}

// Also serves to go from one film straight to another, in which case the home flag does not change
// and SetIsInHomeInterface returns at once.
void InterfaceAnimation::Load(RecordPtr info, bool needFade, bool isSpecifyScene, SceneModelNames scene,
                              Action onComplete) {
    // Tells a GoHome still waiting on its fade to give way.
    ++_loads;
    _lastLoadFades = needFade;
    SetIsPlayUIShow(false);
    if (auto& player = *VideoPlayerCtrl::Singleton(); player.CurrentMediaFileInfo()) player.Stop();

    ShowHomeModel(false);
    InterfaceDirRootTrans->SetActive(false);
    RectOf(*InterfaceDirRootTrans).SetOffsets(layout::BrowserInPlay.min, layout::BrowserInPlay.max);
    // The mesh doubles as the mark that the play interface exists, so the build happens on the
    // first load only. It has to precede MoveBar below, which needs InterfacePlayTrans.
    if (!_textureMesh) CreatePlayInterface();
    _textureMesh->SetActive(true);
    MoveBar(*_globalSettingsBar, *InterfacePlayTrans, layout::BarInPlay);

    // Read before the flag is cleared on the next line, after which it would be true every time.
    // Coming from home gives false, going from film to film gives true.
    const bool needUnload = !_isInHomeInterface;
    SetIsInHomeInterface(false);
    // Called here as well because SetIsPlayUIShow returns early when the panel was already hidden.
    // It needs the home flag cleared, or it would leave the browser in place.
    ResetInterface();
    // Undoes the block that BackToHome put on the panel.
    GroupOf(*_playRoot).SetBlocksRaycasts(true);
    OverlayLayerManager::Singleton()->SetUseOverlayUI(true);

    SceneManager::Singleton()->LoadScene(isSpecifyScene ? scene : PlayerPrefsSetting::GetSceneIndex(), std::move(info),
                                         needUnload, needFade, std::move(onComplete));
    VideoFileManager::Singleton()->UploadVideoFileCount();
}

// Fills InterfacePlayTrans and the parts inside it together; ResetInterface tests only the former
// before it uses them all.
void InterfaceAnimation::CreatePlayInterface() {
    _textureMesh = _sceneRoot->AddChild("TextureMesh", BuildTextureMesh);
    _playRoot->SetActive(true);
    InterfacePlayTrans = _playRoot->AddChild("InterfacePlay", BuildInterfacePlay);
    ManipulatorRoot = InterfacePlayTrans->Find("ManipulatorRoot");
    MainButtonRootPlay = InterfacePlayTrans->Find("MainButtonRootPlay");
    InterfacePlayerAPITrans = _playerAPIRoot->AddChild("InterfacePlayerAPI", BuildPlayerAPIInterface);
}

// Inside a room this only raises the request for the exit panel, and the film stays. With a room
// entry neither completed nor out, it leaves the room and carries on home.
void InterfaceAnimation::BackToHome(bool needFade) {
    auto& rooms = *MultiPlayerManager::Singleton();
    if (rooms.IsInRoom()) return rooms.OnShowExitRoomPanel.Raise();
    if (rooms.EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) {
        rooms.ExitRoom();
        LogHelper::Info("StopClient");
    }
    // Keeps the play panel from taking presses while the screen fades; the next Load allows them
    // again.
    GroupOf(*_playRoot).SetBlocksRaycasts(false);
    ActionManager::OnEndDrag.Raise();
    StartRoutine(GoHome(needFade));
    LogHelper::Info("InterfaceAnimation BackToHome");
}

Routine InterfaceAnimation::GoHome(bool needFade) {
    auto& scenes = *SceneManager::Singleton();
    if (scenes.ActiveScene() == SceneModelNames::Lobby) LogHelper::Warning("It seems scene already in Lobby");
    // Compared after the fade, the one place where this routine waits and a Load can slip in.
    const std::uint64_t loadsBefore = _loads;
    if (needFade) co_await ScreenFadeScript::Singleton()->FadeOut();
    // A film opened meanwhile, as a cast that came just after one that failed, has the screen now.
    if (_loads != loadsBefore) {
        LogHelper::Info("InterfaceAnimation BackToHome gives way to a load");
        // A load without a fade of its own would stay behind the dark screen this routine made, so
        // the fade in is started here.
        if (!_lastLoadFades) StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
        co_return;
    }

    if (scenes.CanChangeResolutionScale()) Headset::Current().Settings().eyeScale = HomeEyeScale;
    HelperScript::SetMaxFrameRate();

    ShowHomeModel(true);
    _homeRoot->SetActive(true);
    // Hidden directly, which leaves _isPlayUIShow as it was; Update and OnClick disregard it at
    // home.
    _playRoot->SetActive(false);
    if (_textureMesh) _textureMesh->SetActive(false);
    _globalSettingsBar->SetActive(true);
    MoveBar(*_globalSettingsBar, *InterfaceDirRootTrans->Find("InterfaceDir"), layout::BarAtHome);

    if (auto* screen = VideoTextureManager::Singleton()) screen->ResetSettingByHomeButton();
    CannotHideUI = false;
    IsSettingsRootShow = false;
    SetIsPlayerAPIUIShow(false);
    DismissPrompt();
    _settingRoot->SetActive(false);
    SetIsInHomeInterface(true);

    const auto& sceneNames = ConstValue::VideoPlaySceneMap;
    // Must come before SetActiveScene below, which replaces the scene to be unloaded with the
    // lobby. A scene that the map lacks is left alone.
    if (sceneNames.contains(scenes.ActiveScene())) Scene::Current().Unload(sceneNames.at(scenes.ActiveScene()));
    VideoPlayerCtrl::Singleton()->Stop();
    PlayerAPIManager::Stop();
    PlayLoadingImage::Singleton()->ShowLoadingImage(false);
    VideoBufferingImage::Singleton()->ShowBufferingImage(false, false);
    ZorVixKeyboardManager::Singleton()->HideWinKeyboard(KeyboardHideSeconds);
    scenes.SetActiveScene(SceneModelNames::Lobby);
    RecenterScript::Singleton()->SetSceneRootHeight(0);

    // Started and not awaited, so the overlay switch below does not wait for the picture to
    // return.
    if (needFade) StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
    OverlayLayerManager::Singleton()->SetUseOverlayUI(false);
}

// Listeners hear only of real changes, as a call with the present value returns at once. Thumbnail
// work is paused for as long as the interface is away from home.
void InterfaceAnimation::SetIsInHomeInterface(bool isHome) {
    if (std::exchange(_isInHomeInterface, isHome) == isHome) return;
    VideoInfoToolManager::Singleton()->SetPauseThumbnail(!isHome);
    ActionManager::OnIsHomeInterfaceChange.Raise(isHome);
    if (!isHome) return;

    SceneObject& browser = *InterfaceDirRootTrans;
    Freeze(browser, 1);
    // Replaces the offsets that Load gave the browser for its place in playback.
    RectOf(browser).SetOffsets(layout::BrowserAtHome.min, layout::BrowserAtHome.max);
    SetDepthAndScale(browser, 0, 1);
    browser.SetActive(true);
    if (InterfaceCinemaSceneTrans) PutAway(*InterfaceCinemaSceneTrans, layout::SceneSelectHiddenY);
    if (ManipulatorRoot) Freeze(*ManipulatorRoot, 1);
}

// Consulted for showing only; hiding depends on CannotHideUI alone.
bool InterfaceAnimation::MayShowPlayUI() const {
    // At home it would take the browser away and leave nothing to point at.
    return !_isInHomeInterface && CanShowPlayUI && !AreHandsLocked() &&
           !SourceInputManager::Singleton()->IsCustomDragging() && !PlayerAPIManager::IsPlaying();
}

void InterfaceAnimation::SetIsPlayUIShow(bool show) {
    // A refused request is dropped, not kept for later: the caller has to ask again once the
    // conditions allow it.
    if (show == _isPlayUIShow || (show ? !MayShowPlayUI() : CannotHideUI)) return;
    if (show) {
        // Restarts the idle time; with the old value, Update could hide the panel as soon as it
        // appeared.
        _playUIWantedAt = Clock::Now();
        _globalSettingsBar->SetActive(true);
    }
    _isPlayUIShow = show;
    // Comes before the panel is activated below, because it deactivates both panel roots.
    ResetInterface();
    GroupOf(*_playRoot).SetAlpha(1);
    _playRoot->SetActive(show);
    SetManipulatorRootBlocksRaycasts(show);
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
}

// Unlike SetIsPlayUIShow it has no conditions, so GoHome can rely on it to hide the panel. An
// unchanged value does nothing and sends no event.
void InterfaceAnimation::SetIsPlayerAPIUIShow(bool show) {
    if (std::exchange(_isPlayerAPIUIShow, show) == show) return;
    if (show) {
        _playerAPIUIWantedAt = Clock::Now();
        SetManipulatorRootBlocksRaycasts(true);
    }
    GroupOf(*_playerAPIRoot).SetAlpha(1);
    _playerAPIRoot->SetActive(show);
    ZorvixEventTrackManager::UploadEventWithoutValue(show ? "show_control_panel" : "hide_control_panel");
}

void InterfaceAnimation::OnClick() {
    // A PC's desktop has its own panel, which the stream's session shows and hides.
    if (PlayerAPIManager::IsPlaying()) return;
    // These cases block hiding as well as showing, whereas MayShowPlayUI would stop only the
    // showing.
    if (_isInHomeInterface || IsControllerTutorialsShow || Input().IsHandsPalmup() || AreHandsLocked()) return;
    SetIsPlayUIShow(!_isPlayUIShow);
}

// With passthrough on, the model stays hidden even when asked for.
void InterfaceAnimation::ShowHomeModel(bool show) {
    _homeModel->SetActive(show && !SceneManager::Singleton()->IsPassthrough());
}

// Returns the panels to their starting places and turns the interface to the viewer. It leaves
// both panel roots inactive, so a caller that wants one shown must activate it afterwards.
void InterfaceAnimation::ResetInterface() {
    if (!_isInHomeInterface) PutAway(*InterfaceDirRootTrans, layout::BrowserHiddenY);
    if (InterfaceCinemaSceneTrans) PutAway(*InterfaceCinemaSceneTrans, layout::SceneSelectHiddenY);
    // Until the first Load there are no play panels to reset.
    if (!InterfacePlayTrans) return;

    Freeze(*InterfacePlayTrans, 1);
    RectOf(*InterfacePlayTrans).SetAnchoredY(layout::PlayPanelY);
    Freeze(*ManipulatorRoot, 1);
    for (const auto& part : {InterfacePlayTrans, ManipulatorRoot, MainButtonRootPlay}) part->SetLocalEulerAngles({});
    _playRoot->SetActive(false);
    _playerAPIRoot->SetActive(false);

    const auto& screen = *VideoTextureManager::Singleton();
    if (screen.CurTextureAngleType() == TextureAngleType::NoVR) {
        _interfaceRoot->SetLocalRotation(screen.GetCinemaMeshRotation());
    } else {
        // Follows the head up and down as well as sideways, but drops its tilt: head angles of
        // (20, 90, 5) give (20, 90, 0).
        _interfaceRoot->SetEulerAngles({HeadAngles().x, HeadAngles().y, 0});
    }
}

// Keeps the interface level, unlike ResetInterface: head angles of (20, 90, 5) give (0, 90, 0). It
// goes by the texture's category, and falls back on the head when there is no screen yet.
void InterfaceAnimation::ResetInterfaceRootRotation() {
    const auto* screen = VideoTextureManager::Singleton();
    if (screen && screen->CurTextureCategory() == TextureCategory::Normal) {
        _interfaceRoot->SetLocalRotation(screen->GetCinemaMeshRotation());
    } else {
        _interfaceRoot->SetEulerAngles({0, HeadAngles().y, 0});
    }
}

void InterfaceAnimation::ResetInterfaceRoot() {
    _interfaceRoot->SetLocalEulerAngles({});
}

void InterfaceAnimation::OnRecentered() {
    // Only the sideways angle is taken, so the scene stays level when the user recentres while
    // looking up or down. Everything below the scene root turns with it, and the panel roots then
    // drop any turn of their own.
    _sceneRoot->SetEulerAngles({0, HeadAngles().y, 0});
    _playRoot->SetLocalEulerAngles({});
    _playerAPIRoot->SetLocalEulerAngles({});
    ActionManager::OnSceneModelRotate.Raise();
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->SetAxisGeneratedPos();
    ZorvixEventTrackManager::UploadEventWithoutValue("recenter_headset");
}

}  // namespace RidizuZO
