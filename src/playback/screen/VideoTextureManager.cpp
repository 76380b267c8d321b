/*
 * Runs the screen during playback: it opens a video on it, feeds it the frame's texture, takes
 * snapshots and applies the colour settings. Load lays the video out at once and, when its size is
 * unknown, starts a routine that lays it out again as soon as the player knows it. SingletonAwake
 * prepares the objects, then subscribes to the events that change the screen. Most work goes
 * through the ScreenObjects received at construction, and the player and overlay singletons have
 * to exist before their first use here.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/pictures/ImageTool.h"
#include "media/records/MediaFileInfo.h"
#include "platform/headset/Headset.h"
#include "platform/native/image/ImageEdit.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/PlaneAspect.h"
#include "playback/screen/ScreenObjects.h"

namespace RidizuZO {
namespace {

// How long WaitForSize polls the player before it goes on with whatever size it reports.
constexpr double SizeWaitSeconds = 10;

}  // namespace

VideoTextureManager::VideoTextureManager(ScreenObjects objects)
    : _objects(std::make_unique<ScreenObjects>(std::move(objects))), _maxPlaneSize(PlaneAspect::OrdinaryMaxSize) {}

// Defaulted here, where ScreenObjects is a complete type, as unique_ptr needs in order to delete
// it.
VideoTextureManager::~VideoTextureManager() = default;

void VideoTextureManager::SingletonAwake() {
    InitSetLRGoTexture();
    InitImageAdjust();
    OverlayModelInit();
    // Recorded before the subscriptions below, so that no event handled here can have changed the
    // scale that counts as the original.
    _planeOriginScale = GetPlaneMeshRootScale();

    using Self = VideoTextureManager;
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &Self::OnCurrentSceneChanged);
    ActionManager::OnSeatTypeChanged.Subscribe(this, &Self::OnSeatPositionChanged);
    ActionManager::OnSettingPanelShow.Subscribe(this, &Self::OnSettingPanelShow);
    ActionManager::OnUserChangeTextureType.Subscribe(this, &Self::OnUserChangeTextureType);
    ActionManager::OnScroll.Subscribe(this, &Self::OnScroll);
    ActionManager::OnScrollEnd.Subscribe(this, &Self::StopScroll);
    // A drag ends a running scroll in the same way as the scroll's own end does.
    ActionManager::OnBeginDrag.Subscribe(this, &Self::StopScroll);
    Headset::Current().OnRecentered.Subscribe(this, &Self::ResetCinemaMeshAndVRMeshRotation);
    SetIsCurveScreen(PlayerPrefsSetting::GetCurveDisplay());
}

void VideoTextureManager::Update() {
    if (_isFrameLock) FrameLockMode();
}

MediaPtr VideoTextureManager::CurrentMedia() {
    return VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
}

// ---- Opening ----

void VideoTextureManager::Load(const VideoPtr& videoFileInfo) {
    LogHelper::Info("VideoTextureManager Load videoFileInfo.Width : {}, videoFileInfo.Height : {}",
                    videoFileInfo->Width, videoFileInfo->Height);
    LoadVideoFile(videoFileInfo);
    // Ends the wait for the previous video, so that at most one is running.
    _sizeWait.Stop();
    if (videoFileInfo->Width == 0 || videoFileInfo->Height == 0)
        _sizeWait = StartRoutine(WaitForSize(videoFileInfo->PathOrUrl));
}

// Looks at the player once a frame until it knows the size, the time is up or another file is
// current. `url` is taken by value because a coroutine outlives the call that starts it, and a
// reference could dangle.
Routine VideoTextureManager::WaitForSize(std::string url) {
    const double deadline = Clock::Now() + SizeWaitSeconds;
    for (;; co_await NextFrame()) {
        // Fetched anew in each round, since the current file may change between frames; a picture
        // or no file at all ends the wait too.
        const VideoPtr video = RecordCast<VideoFileInfo>(CurrentMedia());
        if (!video || video->PathOrUrl != url) co_return;

        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        // After ten seconds the player's numbers are taken as they are, so a width or height of 0
        // can be stored here.
        if ((player.Width() != 0 && player.Height() != 0) || Clock::Now() > deadline) {
            video->Width = player.Width();
            video->Height = player.Height();
            video->Duration = player.Duration();
            video->Framerate = float(player.FrameRate());
            // Calls LoadVideoFile and not Load, which would stop this routine and, with a size
            // still 0, start another wait.
            LoadVideoFile(video);
            co_return;
        }
    }
}

void VideoTextureManager::LoadVideoFile(const VideoPtr& videoFileInfo) {
    if (OverlayLayerManager::Singleton()->UseOverlay()) {
        OverlayRun();
    } else {
        OverlayModelUninit();
    }
    // A VR video switches the frame lock off; a flat one leaves it as it was.
    if (videoFileInfo->IsVRVideo()) SetFrameLock(false);
    SetCurTextureTypeByIndex(HelperScript::GetVideoRecognitionResult(*videoFileInfo));
    InItVideoFileInfo(*videoFileInfo);
    ApplySetting();
}

// Brings the screen back to a plain flat picture: planes on, the wrap-around surfaces and the
// curve off, height and roll 0, the whole frame for both eyes.
void VideoTextureManager::SetPlayerAPIMesh() {
    const ScreenObjects& screen = *_objects;
    for (const auto* pair : {&screen.planes, &screen.spheres, &screen.domes, &screen.cubemaps}) {
        for (const auto& surface : pair->Both()) surface->Object().SetActive(pair == &screen.planes);
    }
    SwitchCurveScreen(false);
    TweenLocalY(CinemaMesh(), 0, MoveSeconds);
    SetScreenRotate(0, true);
    // Has to come before the layout: for `Same` the plane's tiling is left alone, so the offset of
    // an earlier stacked video would stay.
    _objects->materials.ResetTilingAndOffset(false);
    _objects->materials.SetShaderProperty({TextureCategory::Normal, TextureAngleType::NoVR, TextureDirection::Same});
}

// ---- The frame ----

void VideoTextureManager::InitSetLRGoTexture() {
    SetLRGoTexture(VideoPlayerCtrl::Singleton()->TexRGBA());
}

void VideoTextureManager::SetLRGoTexture(const std::shared_ptr<Texture>& texture) {
    _objects->materials.SetTexture(texture);
}

std::shared_ptr<Texture> VideoTextureManager::ShownTexture() {
    const OverlayLayerManager& layers = *OverlayLayerManager::Singleton();
    const auto onLayer = layers.UseOverlay() ? layers.GetMediaTex() : nullptr;
    // Falls back to the player's texture when the overlay is in use but has no texture to give.
    return onLayer ? onLayer : VideoPlayerCtrl::Singleton()->TexRGBA();
}

// Draws the shown texture into a target of thumbnail size and reads it back. Without a current
// file, or with an empty frame size, the standard thumbnail size is used.
RgbImage VideoTextureManager::GetCurrentTexture() {
    const MediaPtr media = CurrentMedia();
    const ImageSize frame = media ? ImageSize{media->Width, media->Height} : ImageSize{};
    const ImageSize size = frame.IsEmpty() ? ImageSize{ConstValue::ThumbnailWidth, ConstValue::ThumbnailHeight}
                                           : ImageTool::getThumbnailWH(frame);
    RenderTarget target({size.width, size.height});
    Blit(ShownTexture(), target);
    RgbImage snapshot{size.width, size.height, target.Read().Rgb()};
    // The rows are read back the other way up from the picture that is returned.
    FlipRows(snapshot);
    return snapshot;
}

// ---- Colour ----

void VideoTextureManager::InitImageAdjust() {
    SetContrast(PlayerPrefsSetting::GetContrast());
    SetLuminance(PlayerPrefsSetting::GetLuminance());
    SetSaturation(PlayerPrefsSetting::GetSaturation());
}

void VideoTextureManager::SetContrast(float value) {
    // 10 is neutral. Below it the steps are fine and continuous, so 8 gives -0.1; above it only
    // whole steps count, so 12.7 gives 0.4.
    const float contrast = value < 10 ? (value - 10) * 0.05f : std::trunc(value - 10) * 0.2f;
    // Small negative values are pushed to -0.06: a setting of 9.5 works out at -0.025 and is sent
    // as -0.06, while exactly 0 passes unchanged.
    ZorvixRenderSetContrast(contrast >= -0.05f && contrast < 0 ? -0.06f : contrast);
}

void VideoTextureManager::SetLuminance(float value) {
    // Centred on 1 rather than 0: a setting of 10 gives 1, 5 gives 0.6 and 15 gives 1.4.
    ZorvixRenderSetLuminance(1 + (value - 10) * 0.08f);
}

void VideoTextureManager::SetSaturation(float value) {
    // A setting of 10 gives 0, 0 gives -1 and 15 gives 0.5.
    ZorvixRenderSetSaturation((value - 10) * 0.1f);
}

// ---- The objects ----

SceneObject& VideoTextureManager::CinemaMesh() const {
    // The reference is mutable although the method is const, because constness does not reach
    // through the pointer.
    return *_objects->cinemaMesh;
}

SceneObject& VideoTextureManager::PlaneMeshTrs() const {
    return *_objects->planeMeshTrs;
}

SceneObject& VideoTextureManager::VRMesh() const {
    return *_objects->vrMesh;
}

Quaternion VideoTextureManager::GetCinemaMeshRotation() const {
    return CinemaMesh().LocalRotation();
}

Vector3 VideoTextureManager::GetPlaneMeshRootScale() const {
    return PlaneMeshTrs().LocalScale();
}

Vector3 VideoTextureManager::GetLeftPlaneScale() const {
    // Only the left plane's own scale; that of PlaneMesh above it comes from
    // GetPlaneMeshRootScale.
    return _objects->planes.left->Object().LocalScale();
}

Vector3 VideoTextureManager::GetLeftPlaneMeshSize() const {
    // Measured on the mesh, before any object's scale: 10 by 10 and flat for the mesh that Plane()
    // builds.
    return _objects->planes.left->mesh->GetBounds().Size();
}

}  // namespace RidizuZO
