#pragma once

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/ui/text/Caption.h"

namespace RidizuZO {

/// Switches between the home interface and the play interface, and moves the panels of the latter. `Load` is the one
/// way to open any media, and `BackToHome` the one way back. Main thread only.
///
///     SceneRoot
///       HomeModel, TextureMesh
///       InterfaceRoot / PlayerCanvas / MainInterface    this component
///         HomeRoot / InterfaceDirRoot / InterfaceDir    the file browser, also shown over the play panel
///         PlayRoot / InterfacePlay, SceneSelect         active while the play panel shows
///         PlayerAPIRoot / InterfacePlayerAPI            the controls of a PC stream
///         SettingRoot                                   track settings, tutorials and prompts
///
/// The screen and the panels of the play interface are made when they are first needed, and kept.
class InterfaceAnimation final : public SceneSingleton<InterfaceAnimation> {
public:
    /// Opens a record; the play list is already set. The scene is the stored one unless `isSpecifyScene`.
    void Load(RecordPtr info, bool needFade = true, bool isSpecifyScene = false,
              SceneModelNames scene = SceneModelNames::CinemaSceneModel_3Cam, Action onComplete = {});

    /// In a room this only asks whether to leave it. A `Load` that comes while the way home fades out stops it there.
    void BackToHome(bool needFade = true);

    bool IsInHomeInterface() const { return _isInHomeInterface; }
    void SetIsInHomeInterface(bool isHome);

    /// The play panel. Showing it is refused at home, during a drag, a hand lock or a PC stream and unless
    /// `CanShowPlayUI`; hiding it while `CannotHideUI`. It hides itself when the user has not looked at the interface
    /// for 5 s.
    bool IsPlayUIShow() const { return _isPlayUIShow; }
    void SetIsPlayUIShow(bool show);

    /// The control panel of a PC stream.
    bool IsPlayerAPIUIShow() const { return _isPlayerAPIUIShow; }
    void SetIsPlayerAPIUIShow(bool show);

    /// Toggles the file browser over the play panel.
    void ShowOrHideDirInPlay();
    bool IsInterfaceDirShow() const;

    /// Puts the file browser away, and opens or closes the scene menu in its place.
    void ShowOrHideSceneSelect(bool isClose);
    void ShowSceneSelect();
    void HideSceneSelect();
    /// Slides the scene menu away and leaves the play panel where it is.
    void ResetInterfaceSceneSelect();

    /// Opens the setting root with one of its prompts in place of the play panel, or closes it.
    void ShowOrHideSettingRoot(bool show, SettingRootType type = SettingRootType::None);

    /// With one button when there is no `noCallback`. An empty message shows nothing.
    void CreateMessageBoxPanel(SceneObject& parent, const Caption& title, const Caption& message, Action okCallback,
                               const Term& okTerm, Action noCallback = {}, const Term& noTerm = {});

    /// The home room never shows in passthrough.
    void ShowHomeModel(bool show);

    /// Slides a panel to this height, or a little higher in a front seat.
    void MoveInterface(SceneObject& panel, float endY);

    void SetManipulatorRootBlocksRaycasts(bool blocks);

    /// Hides the panels of the play interface at their rest positions, and turns the interface to the screen, or to
    /// where the user looks when the picture surrounds them.
    void ResetInterface();
    /// Turns the interface to the screen, or for fisheye and cubemap media to the heading of the head.
    void ResetInterfaceRootRotation();
    void ResetInterfaceRoot();

    bool CannotHideUI = false;  ///< While a slider is dragged.
    bool CanShowPlayUI = true;  ///< Not during a recentre, a spring-back of the screen or the video-error prompt.
    bool IsSettingsRootShow = false;
    bool IsControllerTutorialsShow = false;  ///< Clicks then leave the play panel alone.
    bool IsThumbStickMessageIsShow = false;

    Ref<SceneObject> InterfaceDirRootTrans;  ///< From this component's first frame on.
    Ref<SceneObject> InterfacePlayTrans;     ///< This and the next three from the first `Load` on.
    Ref<SceneObject> ManipulatorRoot;
    Ref<SceneObject> MainButtonRootPlay;
    Ref<SceneObject> InterfacePlayerAPITrans;
    Ref<SceneObject> InterfaceCinemaSceneTrans;  ///< Once the scene menu has been asked for.

private:
    void Start() override;
    void Update() override;

    void CreatePlayInterface();
    Routine GoHome(bool needFade);
    bool MayShowPlayUI() const;
    void OnClick();
    void OnRecentered();

    // Panels
    void HideBrowser();
    void ShowControls(bool show, float playPanelY);

    // The setting root
    void ShowSettingPage(const Template* page);
    void ShowVolumeGainTips();
    void ShowVideoError();
    void ShowAudioError();
    void DismissPrompt();

    Ref<SceneObject> _sceneRoot;
    Ref<SceneObject> _interfaceRoot;
    Ref<SceneObject> _homeModel;
    Ref<SceneObject> _homeRoot;
    Ref<SceneObject> _playRoot;
    Ref<SceneObject> _playerAPIRoot;
    Ref<SceneObject> _settingRoot;
    Ref<SceneObject> _globalSettingsBar;
    Ref<SceneObject> _textureMesh;
    Ref<SceneObject> _messageBox;

    bool _isInHomeInterface = true;
    bool _isPlayUIShow = false;
    bool _isPlayerAPIUIShow = false;
    double _playUIWantedAt = 0;
    double _playerAPIUIWantedAt = 0;
    /// Counts the calls of `Load`, so that the way home can tell whether one came while it faded.
    std::uint64_t _loads = 0;
    bool _lastLoadFades = false;
};

}  // namespace RidizuZO
