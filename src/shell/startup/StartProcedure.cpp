// The start-up procedure of MainProcedure. A step takes one frame, so that the headset keeps drawing.

#include <unistd.h>

#include "browser/FileScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/devices/VrControllerManager.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/pointer/ZorvixCameraRig.h"
#include "input/pointer/ZorvixPointer.h"
#include "input/recenter/RecenterScript.h"
#include "library/DataBaseManager.h"
#include "library/DatabaseUpdateHelper.h"
#include "media/VideoFileManager.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/scan/LocalScan.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/usb/UsbDrivePlugin.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/core/ThreadPool.h"
#include "platform/headset/Headset.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/environment/places/HomeModel.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "shares/webdav/WebDavManager.h"
#include "shell/MainProcedure.h"
#include "shell/interface/InterfaceTemplates.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/settings/InterfaceLanguage.h"
#include "shell/settings/SettingMenus.h"
#include "shell/startup/AppFiles.h"
#include "shell/startup/DefaultPicture.h"
#include "shell/startup/LogoImage.h"
#include "shell/startup/RuntimeData.h"
#include "shell/widgets/MessageTip.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "youtube/JSPlugin.h"
#include "youtube/YoutubeDownloader.h"

namespace RidizuZO {
namespace {

SceneObject& Create(const std::string& name, void (*build)(SceneObject&), SceneObject* parent = nullptr) {
    return HelperScript::CreateSceneObject({name, build}, parent, name);
}

// Sets the display up for the logo. The user's own multisampling level comes later, in ShowHome,
// which replaces the value set here.
void ConfigureHeadset() {
    constexpr int PerformanceLevel = 2;
    constexpr int LogoMultisampling = 8;

    HelperScript::SetMaxFrameRate();
    DisplaySettings& display = Headset::Current().Settings();
    display.foveationLevel = 0;
    display.eyeTrackedFoveation = false;
    display.cpuLevel = display.gpuLevel = PerformanceLevel;
    LogHelper::Info("CPU level: {}, GPU level: {}", display.cpuLevel, display.gpuLevel);
    display.sharpening = PlayerPrefsSetting::GetSharpenType();

    ResolutionScale scale = PlayerPrefsSetting::GetResolutionScale(HelperScript::GetResolutionScaleByDevice());
    // A stored OldOneDotEight is turned into Auto and written back, so the next start reads Auto
    // and skips this branch.
    if (scale == ResolutionScale::OldOneDotEight) {
        scale = ResolutionScale::Auto;
        PlayerPrefsSetting::SetResolutionScale(scale);
    }
    ResolutionScaleManager::SetResolutionScale(scale);
    LogHelper::Info("Eye texture resolution scale: {}", display.eyeScale);
    display.multisampling = LogoMultisampling;
}

/// The app's last words when it cannot go on. They come before any language is chosen.
void CreateMessageTip(const char* message, SceneObject& canvas, float secondsUntilQuit) {
    auto& tip = Create("MessageTip", BuildMessageTip, &canvas).Require<MessageTip>();
    tip.Bind(message, Scene::RequestQuit);
    tip.StartCallBack(secondsUntilQuit);
}

// Runs for as long as the routine lives. The wait comes first, so a session that ends within the
// first minute posts nothing, and one of 150 seconds posts twice.
Routine StartAddDurationTime() {
    while (true) {
        co_await Delay(60);
        // Saving it replaces the settings' file, and the file system may then write the file's bytes before the rename
        // returns: on a busy disk a frame waited for that (seen: 75 to 111 ms) once a minute.
        ThreadPool::Shared().Post([] { PlayerPrefsSetting::AddDurationTime(); });
    }
}

Routine ImportOldLibrary() {
    LogHelper::Info("DatabaseUpdateHelper import Database start");
    auto import = ThreadPool::Shared().Run([] { DatabaseUpdateHelper().ImportFromOldDB(); });
    // Checks for the result between frames instead of blocking, so drawing goes on during the
    // import. The lambda may refer to the future, which lives in this coroutine's frame until the
    // wait is over.
    co_await Until([&] { return IsReady(import); });
    try {
        import.get();
    } catch (const std::exception& error) {
        LogHelper::Warning("Import From OldDDB failed ex : {}", error.what());
    }
    LogHelper::Info("DatabaseUpdateHelper import Database end");
    // Reached after a failed import as well, because get() rethrows the worker's exception and the
    // handler above logs it without passing it on.
    DataBaseManager::Singleton()->DeleteOldUrl();
}

// Builds the home scene over several frames while the view is faded out. The caller awaits it, so
// the file list and the scan start with the interface in place.
Routine ShowHome(Ref<SceneObject> sceneRoot, Ref<SceneObject> canvas) {
    Create("HomeModel", BuildHomeModel, &*sceneRoot);
    co_await NextFrame();

    SceneObject& interface = Create("MainInterface", BuildMainInterface, &*canvas);
    // HomeRoot is looked up inside the interface made just before, so these two cannot change
    // places.
    Create("InterfaceDirRoot", BuildHomeInterface, interface.Find("HomeRoot"));
    Headset::Current().Settings().multisampling = PlayerPrefsSetting::GetAntiAliasingLevel();
    co_await NextFrame();

    RecenterScript::Singleton()->Recenter();
    // Started beside this routine and not awaited, so the tips are created without waiting for the
    // fade to end.
    MainProcedure::Singleton()->StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
    Create("TipsRoot", BuildTipsRoot, &*canvas);
    co_await NextFrame();
}

}  // namespace

// Adds the manager to this procedure's own object and returns it, so a caller can go on with it,
// as AddServices does with Init(). An empty line is not logged.
template <class Manager>
Manager& MainProcedure::AddManager(std::string_view line) {
    auto& manager = Object().Add<Manager>();
    if (!line.empty()) LogHelper::Log(line, LogLevel::Debug);
    return manager;
}

// Goes from headset and logo through data, library and player to home, input and services,
// yielding frames in between. Two checks can end it early: storage that cannot be read, and a
// headset that is absent. Both remove the logo, leave a message that leads to quitting, and return
// before _isStartedUp is set.
Routine MainProcedure::StartProcedure() {
    ClearAfterFactoryReset();
    Headset::Current().Settings().mirroring = PlayerPrefsSetting::GetScreenMirroring();
    PlayerPrefsSetting::IncreaseStartUpTime();
    SceneObject& cameraRig = Create("CameraRig", BuildCameraRig);
    co_await NextFrame();

    ConfigureHeadset();
    co_await NextFrame();

    // The scene must already hold SceneRoot with InterfaceRoot/PlayerCanvas beneath it, because
    // both results are dereferenced at once.
    SceneObject& sceneRoot = *Scene::Current().Find("SceneRoot");
    SceneObject& canvas = *sceneRoot.Find("InterfaceRoot/PlayerCanvas");
    RecenterScript::Singleton()->Recenter();
    auto& logo = Create("LogoImage", BuildLogoImage, &canvas).Require<LogoImage>();
    co_await NextFrame();

    // The bar gets 0.3 here, 0.5 from a Python package that is installed or fully unpacked, and
    // 0.2 at the end of UnpackRuntimeData, which makes 1 when one package is used.
    logo.Advance(0.3f);
    co_await NextFrame();

    // A folder needs the read right to be listed and the execute right to be entered, so both are
    // asked for.
    if (access(folders::Storage().c_str(), R_OK | X_OK) != 0) {
        logo.Object().Destroy();
        co_return CreateMessageTip("ZORVIX requires access to device's storage,\notherwise it cannot be used.", canvas,
                                   3);
    }
    // The lambda may hold the logo by reference, since the logo is destroyed after this await has
    // finished.
    co_await UnpackRuntimeData([&logo](float share) { logo.Advance(share); });
    AddMediaManagers();
    co_await NextFrame();

    if (!Headset::IsPresent()) {
        LogHelper::Debug("No Device Detected.");
        logo.Object().Destroy();
        co_return CreateMessageTip("Ooops… Your device was not detected.\nPlease check your device first.", canvas, 5);
    }
    StartRoutine(StartAddDurationTime());
    co_await ImportOldLibrary();
    AddPlayer(cameraRig);
    // Fills what earlier steps left open: with no Python package installed or unpacked, the bar
    // stands at 0.5 here.
    logo.Advance(1);
    // Waits for the fade to end, so that neither the logo's removal nor the building of the home
    // scene is seen. AddPlayer comes first because it creates ScreenFadeCanvas.
    co_await ScreenFadeScript::Singleton()->FadeOut();

    logo.Object().Destroy();
    co_await ShowHome(sceneRoot, canvas);

    FileScrollViewManager::Singleton()->SetFileListFromDBAndUpdate(ScrollViewType::AllFiles);
    LocalScan::StartAllVideoFileTask();
    AddManager<SourceInputManager>("StartProcedure AddComponent SourceInputManager");
    co_await NextFrame();

    AddInput();
    ApplyInterfaceLanguage(PlayerPrefsSetting::GetApplicationLanguage());
    MainTutorialManager::Singleton()->StartShowTutorials();
    AddServices();
    _isStartedUp = true;
    LogHelper::Info("StartProcedure end");
}

Routine MainProcedure::UnpackRuntimeData(std::function<void(float)> advance) {
    WriteDefaultPicture();
    co_await InstallPythonRuntime(YoutubeDownloader::InitYTDLP, advance);
    // The system's yt-dlp needs no packaged runtime, and is ready without one.
    if (!YoutubeDownloader::IsYTDLPReady) YoutubeDownloader::IsYTDLPReady = YoutubeDownloader::InitYTDLP({}) == 0;
    co_await NextFrame();

    InstallRendererFiles();
    co_await NextFrame();

    DirectorySafeCreate(folders::Private() / "airplay");
    // Read after both installers have run, since it is made from their flags: a ready renderer
    // without a ready yt-dlp still gives true. The input method installed below has no say in it.
    IsSubAccount = !MediaRenderer::IsReady || !YoutubeDownloader::IsYTDLPReady;
    LogHelper::Info("IsSubAccount? : {}", IsSubAccount.load());
    InstallInputMethodData();
    advance(0.2f);
}

void MainProcedure::AddMediaManagers() {
    AddManager<OldQuillcastManager>("AddComponent OldQuillcastManager");
    AddManager<SpriteManager>("StartProcedure AddComponent SpriteManager");
    AddManager<PictureInfoTool>("StartProcedure AddComponent PictureInfoTool");
    AddManager<VideoFileManager>("StartProcedure AddComponent VideoFileManager");
}

void MainProcedure::AddPlayer(SceneObject& cameraRig) {
    AddManager<VideoPlayerCtrl>("StartProcedure AddComponent MediaPlayerCtrl");
    AddManager<UsbDrivePlugin>().AndroidPlugin_GetUsbPermission();
    AddManager<OverlayLayerManager>("StartProcedure AddComponent OverlayLayerManager");
    AddManager<MultiPlayerManager>("StartProcedure AddComponent MultiPlayerManager");
    AddManager<JSPlugin>();

    centerEyeAnchor = cameraRig.Find("TrackingSpace/CenterEyeAnchor");
    // Hung on the eye anchor, so the fade moves with the view. The anchor must therefore be found
    // first.
    Create("ScreenFadeCanvas", BuildScreenFadeCanvas, centerEyeAnchor.Get());
}

void MainProcedure::AddInput() {
    _inputModule = SceneObject::Create("EventSystem").Add<ZorvixInputMoudule>();
    Create("ZorvixPointer", BuildPointer);
    Create("Controller", BuildControllerRig);
}

void MainProcedure::AddServices() {
    AddManager<ZorVixKeyboardManager>().Init();
    AddManager<NewQuillcastManager>("AddComponent NewQuillcastManager");
    AddManager<WebDavManager>("AddComponent WebDavManager");
    // Runs on its own through CoroutineManager, so start-up ends without waiting for it.
    CoroutineManager::StartCoroutine(DealFormerLogsAndDmps());
    AddManager<ZorvixEventTrackManager>("StartProcedure AddComponent ZorvixEventTrackManager");
}

}  // namespace RidizuZO
