/*
 * Lets the user adjust the zoom, roll, height and stereo offset of the current picture. Slider
 * positions are indices into a list of steps: Refresh turns a kept value into a position, and
 * OnValueChanged turns the position back with ValueAt, applies it to the screen and stores it.
 * Zoom and height also apply their value again when the projection changes, because a flat picture
 * has no zoom and takes its height from the settings.
 */
#include "controls/picture/RecordSliders.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/widgets/ZorvixSlider.h"

namespace RidizuZO {
namespace {

// The scroll depth that makes one step of zoom: a depth of 9 gives 9 / 1.8 = 5 steps from the
// middle, which is a zoom of 5.
constexpr float DepthPerZoomStep = 1.8f;

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

std::string SceneName() {
    return EnumName(SceneManager::Singleton()->ActiveScene());
}

}  // namespace

// ---- Zoom ----

void ZoomSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    ActionManager::OnScrollScaleScreen.Subscribe(this, &ZoomSliderScript::OnScrollScaleScreen);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &ZoomSliderScript::CheckShowState);
    // The events report later changes alone, so the present state is taken over here.
    Refresh();
}

void ZoomSliderScript::Refresh() {
    SetUIValue(Middle() + (CurrentMedia::IsFlat() ? 0 : RoundToInt(CurrentMedia::Get(&MediaFields::VRZoom))));
    SetEnable(CurrentMedia::IsFlat() ? AdvancedSettingStyle::Hide : AdvancedSettingStyle::Enable);
}

void ZoomSliderScript::CheckShowState() {
    Refresh();
    // Read from the slider after Refresh has set it, so a flat picture gets a zoom of 0 and a
    // surrounding one that of its record.
    Screen().SetTextureZoom(ValueAt(_slider->Value()));
}

void ZoomSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    Screen().SetTextureZoom(ValueAt(value));
    CurrentMedia::Store(&MediaFields::VRZoom, DBMediaTableColumn::VRZoom, ValueAt(value));
}

void ZoomSliderScript::OnScrollScaleScreen(float depth) {
    // For a flat picture the same event carries a scale, which ScaleSliderScript handles. Without
    // a record there is nothing to write to.
    if (CurrentMedia::IsFlat() || !CurrentMedia::Record()) return;
    SetUIValue(Middle() + RoundToInt(depth / DepthPerZoomStep));
    // Sets the field directly, without the database column that Store takes. The zoom kept is the
    // rounded step: a depth of 4 gives 2.2, so 2.
    CurrentMedia::Record()->VRZoom = ValueAt(_slider->Value());
}

// ---- Rotation ----

void RotateSliderScript::Refresh() {
    // The record keeps degrees and the slider counts quarter turns: 180 / 90 = 2 steps right of
    // the middle, position 5 of 0 to 6.
    SetUIValue(Middle() + RoundToInt(CurrentMedia::Get(&MediaFields::ScreenRotate) / 90));
}

void RotateSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    Screen().SetScreenRotate(ValueAt(value), true);
    CurrentMedia::Store(&MediaFields::ScreenRotate, DBMediaTableColumn::ScreenRotate, ValueAt(value));
}

// ---- Height ----

void HeightSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &HeightSliderScript::CheckShowState);
}

void HeightSliderScript::Refresh() {
    // Either source holds a step from -10 to 10, so a height of -4 is found at position 6.
    SetUIValue(GetIndexByValue(float(CurrentMedia::IsFlat()
                                         ? PlayerPrefsSetting::GetPlaneVideoHeightIndexBySceneName(SceneName())
                                         : CurrentMedia::Get(&MediaFields::ScreenHeight))));
}

void HeightSliderScript::CheckShowState() {
    Refresh();
    // The projection decides which height counts, so it is applied anew. The flat screen looks its
    // own up by scene and does not take the slider's.
    CurrentMedia::IsFlat() ? Screen().SetPlaneTextureMeshHeightByScene()
                           : Screen().SetVRTextureMeshHeight(ValueAt(_slider->Value()));
}

void HeightSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    const int step = int(ValueAt(value));
    if (CurrentMedia::IsFlat()) {
        Screen().SetPlaneTextureMeshHeight(step);
        PlayerPrefsSetting::SetPlaneVideoHeightIndexBySceneName(SceneName(), step);
    } else {
        Screen().SetVRTextureMeshHeight(float(step));
        CurrentMedia::Store(&MediaFields::ScreenHeight, DBMediaTableColumn::ScreenHeight, step);
    }
}

// ---- 3D offset ----

void Offset3DSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    ActionManager::OnForceMonoscopicChanged.Subscribe(this, &Offset3DSliderScript::Refresh);
    ActionManager::OnTextureDirectionChanged.Subscribe(this, &Offset3DSliderScript::Refresh);
}

void Offset3DSliderScript::Refresh() {
    // With a single picture in the frame, or with one forced on both eyes, there are no two
    // pictures to move apart.
    SetUsable(Screen().CurTextureDirection() != TextureDirection::Same && !Screen().IsForceMonoscopic());
    SetUIValue(GetIndexByValue(CurrentMedia::Get(&MediaFields::Offset3D)));
}

void Offset3DSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    // Stored first, since a compositor layer takes an offset of 0 to mean the record's.
    CurrentMedia::Store(&MediaFields::Offset3D, DBMediaTableColumn::Offset3D, ValueAt(value));
    Screen().SetOffset3D(ValueAt(value));
}

void Offset3DSliderScript::HandleDrag(bool endDrag) {
    AdvancedSettingSliderControlScript::HandleDrag(endDrag);
    Screen().Offset3DWith3DEffect(!endDrag);
}

}  // namespace RidizuZO
