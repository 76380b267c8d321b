/*
 * Polls the native player once a frame for the subtitle's kind and layout, then shows, sizes and
 * places the planes that draw its texture. On a flat screen the subtitle is a child of the cinema
 * mesh and is laid out in the video's pixels. In a surrounding picture it hangs from a parent that
 * follows the head. The layout and text scale read by the poll are shared with the later steps, so
 * the poll has to come first.
 */
#include "playback/subtitles/SubtitleUpdateScript.h"

#include "foundation/ActionManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

/// By `SubtitleSizeItem`.
constexpr std::array SubtitleScaleArray{5, 7, 9, 10, 12};

/// As far away as a flat screen, and below the line of sight.
constexpr Vector3 SubtitleVrPosition{0, -4.5f, 20};
constexpr float SubtitleZOffset = -0.1f;

/// A share of the subtitle's width. The eyes meet it at under two metres, before most of what a stereo film shows.
constexpr float StereoShift = 0.05f;

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

bool IsFlat() {
    return Screen().CurTextureAngleType() == TextureAngleType::NoVR;
}

// A scale alone is no height, so it is multiplied by the size of the plane's mesh. The curved
// screen keeps its scale in a field of its own.
float ScreenHeight(bool isCurve) {
    return ProjectionMeshes::PlaneSize *
           (isCurve ? Screen().CurveScreenScale() : Screen().PlaneMeshTrs().LocalScale().y);
}

// The enum's value is the index, and at() throws for a value without an entry, so the array has to
// grow with the enum.
int FontSize(SubtitleSizeItem size) {
    return SubtitleScaleArray.at(static_cast<std::size_t>(size));
}

}  // namespace

void SubtitleUpdateScript::SingletonAwake() {
    // The texture id arrives as a pointer. It goes through uintptr_t because a pointer cannot be
    // cast straight to a narrower integer.
    const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ZorvixPlayerGetSubImgTextureID()));
    _slots.material->SetTexture("_MainTex", Texture::External(handle, {2, 2}));
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &SubtitleUpdateScript::OnAngleTypeChanged);
}

void SubtitleUpdateScript::OnEnable() {
    // The event tells of changes alone, so the type already in force is applied here.
    OnAngleTypeChanged(Screen().CurTextureAngleType());
}

void SubtitleUpdateScript::LateUpdate() {
    const bool hasSubtitle = UpdateEexternalImgSub();
    ShowPlanes(hasSubtitle);
    // Past this line the video's width and height are above zero, which the division in
    // CalculateSubtitlePos relies on.
    if (!hasSubtitle) return;

    const bool isCurve = IsFlat() && Screen().IsCurveScreen();
    // Scale comes before position, because the position is worked out from the scaled height.
    CalculateSubtitleScale(isCurve);
    if (IsFlat()) {
        CalculateSubtitlePos(isCurve);
    } else {
        FollowHead();
    }
}

void SubtitleUpdateScript::SetTextSizeType(SubtitleSizeItem size) {
    if (std::exchange(_textSizeType, size) != size) ZorvixPlayerSetTextSubFontSize(FontSize(size));
}

void SubtitleUpdateScript::OnAngleTypeChanged(TextureAngleType angleType) {
    // There is no telling what lies behind a subtitle that moves with the head, so it brings its own background.
    const bool isFlat = angleType == TextureAngleType::NoVR;
    VideoPlayerCtrl::Singleton()->SetTextSubtitleBackColor(isFlat ? "#00000000" : "#FF000000");
    SceneObject& parent = isFlat ? Screen().CinemaMesh() : *_slots.subtitleVRObj;
    if (Object().Parent() != &parent) Object().SetParent(&parent);
    // Clears the world rotation that FollowHead leaves behind, which would set the subtitle askew
    // on a flat screen.
    Object().SetLocalRotation({});
}

/// Whether there is a subtitle to show.
bool SubtitleUpdateScript::UpdateEexternalImgSub() {
    const auto kind = static_cast<SubtitleKind>(ZorvixPlayerGetSubtitleAttr());
    if (kind == SubtitleKind::Picture || kind == SubtitleKind::Text) {
        const bool isText = kind == SubtitleKind::Text;
        _slots.material->SetFloat("_IsGammaCorrect", isText ? 0 : 1);
        // Text of size 12 is drawn at 1.2 and of size 5 at 0.5, while pictures keep the video's
        // own scale.
        _offsetScale = isText ? static_cast<float>(FontSize(_textSizeType)) / 10 : 1;
        ZorvixPlayerGetSubImgMsg(&_layout.originSubH, &_layout.posY);
        ZorvixGetDstTexMsg(&_layout.videoW, &_layout.videoH);
    }
    return kind != SubtitleKind::None && _layout.videoW > 0 && _layout.videoH > 0;
}

void SubtitleUpdateScript::CalculateSubtitleScale(bool isCurve) {
    // Callers outside the frame update can get here before a layout has been read; the old scale
    // then stays.
    if (_layout.videoH == 0 || _layout.originSubH == 0) return;
    // On a screen 5.4 high, a video of 1080 rows gives 0.005 per pixel at an offset scale of 1. A
    // subtitle 200 rows high in a video 1920 wide is then scaled to 9.6 by -1.
    const float perPixel = _offsetScale * ScreenHeight(isCurve) / static_cast<float>(_layout.videoH);
    // The texture has its top row first.
    Object().SetLocalScale(Vector3(perPixel * Vector2(_layout.videoW, -_layout.originSubH), 1));
}

void SubtitleUpdateScript::CalculateSubtitlePos(bool isCurve) {
    const Vector3 screen = Screen().PlaneMeshTrs().LocalPosition();
    const float top =
        ScreenHeight(isCurve) * (0.5f - static_cast<float>(_layout.posY) / static_cast<float>(_layout.videoH));
    // With that subtitle and a posY of 972, top is 5.4 * (0.5 - 0.9) = -2.16 and the centre is
    // half a height lower, at -2.66. The scale's y is negative, hence the absolute value.
    Object().SetLocalPosition({0, screen.y + top - std::abs(Object().LocalScale().y / 2), screen.z + SubtitleZOffset});
}

void SubtitleUpdateScript::FollowHead() {
    const Vector3 head = Camera::Main()->Object().EulerAngles();
    const Vector3 sphere = Screen().VRMesh().LocalEulerAngles();
    // Partial spheres carry their tilt about z and full ones about x, as SetScreenTilt sets them.
    const float tilt = VideoTextureManager::IsPartialSpheres(Screen().CurTextureAngleType()) ? sphere.z : sphere.x;
    // Turning the parent swings the subtitle round with the viewer's yaw, but a nod does not raise
    // or lower it.
    _slots.subtitleVRObj->SetEulerAngles({tilt, head.y, 0});
    Object().SetLocalPosition(SubtitleVrPosition);
    // These are world angles, so they are set after the parent has turned. Without roll the text
    // stays level when the head leans.
    Object().SetEulerAngles({head.x, head.y, 0});
}

void SubtitleUpdateScript::ShowPlanes(bool show) {
    const bool isStereo = !IsFlat() && Screen().CurTextureDirection() != TextureDirection::Same &&
                          !InterfaceAnimation::Singleton()->IsPlayUIShow();
    // Without stereo the left plane serves both eyes and the right one is hidden. With it, the
    // left plane alone moves, which makes the whole shift between the eyes 0.05.
    _slots.subtitleLeft->SetLayer(isStereo ? Layer::LeftEye : Layer::Default);
    _slots.subtitleLeft->SetLocalPosition({isStereo ? StereoShift : 0, 0, 0});
    _slots.subtitleLeft->SetActive(show);
    _slots.subtitleRight->SetActive(show && isStereo);
}

void BuildSubtitles(SceneObject& textureMesh) {
    // Over the screen and its room, and under the panels.
    RenderState state = RenderState::Transparent();
    state.queue -= 1;
    state.depthTest = false;
    // Both planes share this material, so one texture and one gamma setting serve both eyes.
    const auto material = Material::Create("Subtitle", state);
    const auto quad = Mesh::Create(shapes::Quad());

    SceneObject& vrParent = textureMesh.AddChild("SubtitleVR");
    // The manager must already be on textureMesh, since its cinema mesh becomes the first parent.
    SceneObject& subtitle = textureMesh.Require<VideoTextureManager>().CinemaMesh().AddChild("Subtitle");
    const auto addPlane = [&](std::string name, Layer layer) -> SceneObject& {
        SceneObject& plane = subtitle.AddChild(std::move(name));
        plane.SetActive(false);
        plane.SetLayer(layer);
        return plane.Add<MeshRenderer>(quad, material).Object();
    };
    subtitle.Add<SubtitleUpdateScript>(SubtitleUpdateScript::Slots{
        addPlane("SubtitleLeft", Layer::Default), addPlane("SubtitleRight", Layer::RightEye), vrParent, material});
}

}  // namespace RidizuZO
