/*
 * Scales and tilts the screen within what the environment allows. Both sliders run ApplyRules when
 * they wake and when the scene or the projection changes; it settles whether the slider can be
 * used, and takes over the kept value or resets it. A change by the user goes through
 * OnValueChanged to the screen and then to where it is kept: the settings for the scale, the
 * shared Tilt2DValue for the tilt. Scrolling and dragging reach the sliders as events.
 */
#include "controls/picture/ScreenSliders.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

struct TiltRange {
    int min;
    int max;
};

// The ends of both ranges are multiples of this, so they are entries themselves: the full range
// has 37 entries, the limited one 13.
constexpr int TiltStep = 5;
constexpr TiltRange FullTilt{-90, 90};
constexpr TiltRange LimitedTilt{-10, 50};

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

bool ScreenCanChange() {
    return SceneManager::Singleton()->ScreenCanChange();
}

bool CanScale() {
    return ScreenCanChange() || Screen().IsFrameLock();
}

bool HasFloorBelowScreen() {
    // Passthrough rules out a floor whatever the active scene is.
    const SceneManager& scenes = *SceneManager::Singleton();
    return !scenes.IsPassthrough() && (scenes.ActiveScene() == SceneModelNames::SpaceScene ||
                                       scenes.ActiveScene() == SceneModelNames::LunarCinemaMesh);
}

/// Confines a part of the slider to the stretch of its track that a range takes.
void Confine(SceneObject& area, TiltRange range) {
    // Anchors are fractions of the parent's width. The limited range gives (-10 + 90) / 180 = 0.44
    // and (50 + 90) / 180 = 0.78, so a tilt keeps its place on the track under either range.
    RectTransform& rect = RectOf(area);
    rect.SetAnchors({InverseLerp(FullTilt.min, FullTilt.max, float(range.min)), rect.AnchorMin().y},
                    {InverseLerp(FullTilt.min, FullTilt.max, float(range.max)), rect.AnchorMax().y});
}

}  // namespace

// ---- Scale ----

ScaleSliderScript::ScaleSliderScript()
    : AdvancedSettingSliderControlScript({0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1.5f, 2, 2.5f, 3, 3.5f}) {}

void ScaleSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &ScaleSliderScript::ApplyRules);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &ScaleSliderScript::ApplyRules);
    ActionManager::OnLockFrameChanged.Subscribe(this, &ScaleSliderScript::OnLockFrameChanged);
    ActionManager::OnScrollScaleScreen.Subscribe(this, &ScaleSliderScript::OnScrollScaleScreen);
    ApplyRules();
}

void ScaleSliderScript::Refresh() {
    // In a hall the slider stays as ApplyRules or OnLockFrameChanged has set it.
    if (ScreenCanChange()) SetUIValue(GetIndexByValue(PlayerPrefsSetting::GetScreenScale()));
}

void ScaleSliderScript::ApplyRules() {
    if (!CurrentMedia::IsFlat()) {
        SetEnable(AdvancedSettingStyle::Hide);
        return SetUIValue(Middle());
    }
    SetUsable(CanScale());
    CanScale() ? SetScaleByScrollValue() : Reset();
}

void ScaleSliderScript::OnLockFrameChanged(bool isLocked) {
    // Locking the screen in a hall is the one special case. Every other change of the lock follows
    // the common rules.
    if (!isLocked || ScreenCanChange()) return ApplyRules();
    // A hall's screen leaves the wall at the size that it had there.
    SetUsable(true);
    Reset();
}

void ScaleSliderScript::OnScrollScaleScreen(float scale) {
    if (!CurrentMedia::IsFlat()) return;
    SetUIValue(GetIndexByValue(scale));
    // Carries the entry that the slider found for the scale, not the scale of the scroll itself.
    ActionManager::OnCinemaMeshScaleChanged.Raise(ValueAt(_slider->Value()));
}

void ScaleSliderScript::SetScaleByScrollValue() {
    const float scale = PlayerPrefsSetting::GetScreenScale();
    SetUIValue(GetIndexByValue(scale));
    // The stored scale is applied as it is, even if the slider can show no more than an entry of
    // its list.
    Screen().SetMeshScale(scale);
}

void ScaleSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    Screen().SetMeshScale(ValueAt(value));
    // In a hall without frame lock a reset passes through here too, and must not overwrite the
    // scale that the user chose for other places.
    if (CanScale()) PlayerPrefsSetting::SetScreenScale(ValueAt(value));
}

void ScaleSliderScript::Reset() {
    // The stick may have left the screen between two entries, so this applies even when the slider stays.
    SetUIValue(Middle());
    // Position 5 of 0 to 10 holds the scale 1.
    OnValueChanged(float(Middle()));
}

// ---- Tilt ----

TiltSliderScript::TiltSliderScript()
    : AdvancedSettingSliderControlScript(Steps(FullTilt.min, FullTilt.max, TiltStep)) {}

void TiltSliderScript::OnAdded() {
    _limitMarks = Area(*Object().Find("Background"), "LimitMarks");
    // The marks hang on the left and right edges of this area, so confining it once places both.
    // Later it is just shown or hidden.
    Confine(*_limitMarks, LimitedTilt);
    Box(*_limitMarks, "Lowest", {.size = {4, 24}, .anchor = Anchor::Left}, {.color = theme::TextMuted, .radius = 2});
    Box(*_limitMarks, "Highest", {.size = {4, 24}, .anchor = Anchor::Right}, {.color = theme::TextMuted, .radius = 2});
}

void TiltSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &TiltSliderScript::ApplyRules);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &TiltSliderScript::ApplyRules);
    // The lock affects neither the range nor the tilt kept, but whether the slider is usable, so
    // Refresh is enough.
    ActionManager::OnLockFrameChanged.Subscribe(this, &TiltSliderScript::Refresh);
    ActionManager::OnTiltChangedByDrag.Subscribe(this, [this](float tilt) { SetUIValue(GetIndexInValueList(tilt)); });
    ApplyRules();
}

void TiltSliderScript::Refresh() {
    SetUIValue(GetIndexInValueList(VideoTextureManager::Tilt2DValue));
    // A surrounding picture can be tilted in any environment, locked or not. A flat one needs a
    // free screen without frame lock.
    SetUsable(!CurrentMedia::IsFlat() || (ScreenCanChange() && !Screen().IsFrameLock()));
}

void TiltSliderScript::ApplyRules() {
    // Of the spheres, only a 220° fisheye keeps whichever range the screen has.
    if (Screen().CurTextureAngleType() != TextureAngleType::Angle220) {
        LimitTiltValue(CurrentMedia::IsFlat() && HasFloorBelowScreen());
    }
    Refresh();
    // This must follow the choice of the range, since Reset looks up 0 in the current list: it is
    // position 18 of the full one, but position 2 of the limited one.
    if (CurrentMedia::IsFlat() && !ScreenCanChange()) Reset();
}

void TiltSliderScript::LimitTiltValue(bool needLimit) {
    const TiltRange range = needLimit ? LimitedTilt : FullTilt;
    _limitMarks->SetActive(needLimit);
    // Handle and fill take the same stretch as the new list, or a position would no longer match
    // its degrees on the track.
    Confine(*Object().Find("Handle Slide Area"), range);
    Confine(*Object().Find("Fill Area"), range);
    SetValueList(Steps(range.min, range.max, TiltStep));

    float& tilt = VideoTextureManager::Tilt2DValue;
    // Changes the shared tilt itself: 70 becomes 50 under the limited range, and stays 50 when the
    // full range returns.
    tilt = std::clamp(tilt, float(range.min), float(range.max));
    Screen().SetScreenTilt(tilt, false);
    // Inside a sphere the panel stays where the user called it up.
    if (CurrentMedia::IsFlat()) InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
}

int TiltSliderScript::GetIndexInValueList(float degrees) const {
    // Rounding first makes the lookup ask for a real step: 13 / 5 = 2.6 goes to 3, so 15 is looked
    // up.
    return GetIndexByValue(float(TiltStep * RoundToInt(degrees / TiltStep)));
}

void TiltSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    Screen().SetScreenTilt(ValueAt(value), true);
    VideoTextureManager::Tilt2DValue = ValueAt(value);
}

void TiltSliderScript::Reset() {
    // A drag may have left the picture between two entries, so this applies even when the slider stays.
    SetUIValue(GetIndexInValueList(0));
    // The slider stands at 0 by now, so its value both levels the screen and clears the shared
    // tilt.
    if (VideoTextureManager::Tilt2DValue != 0) OnValueChanged(_slider->Value());
}

}  // namespace RidizuZO
