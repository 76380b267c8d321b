/*
 * Keeps the slider, the mute flag, the player's volume and the bars in step. The user's changes
 * arrive through the slider's event and go on to the player; levels reported from outside are put
 * in without notifying, so they are not taken for the user's. Muting sends 0 but leaves the
 * slider's level for unmuting.
 */
#include "controls/volume/VolumeButtonScript.h"

#include "foundation/ActionManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {

void VolumeButtonScript::Awake() {
    SpriteButtonBehaviour::Awake();
    _slider->SetWholeNumbers(true);
    _slider->SetMaxValue(MaxVolumeValue);
    OnSystemVolumeValueChanged(VideoPlayerCtrl::Singleton()->GetAndroidVolume());
    SetSystemVolume();

    // Subscribing only now keeps the setting up of range and level out of OnValueChanged and its
    // time limit.
    _slider->OnValueChanged.Subscribe(this, &VolumeButtonScript::OnValueChanged);
    ActionManager::OnScrollVolume.Subscribe(this, &VolumeButtonScript::OnScrollVolume);
    ActionManager::OnSystemVolumeValueChanged.Subscribe(this, &VolumeButtonScript::OnSystemVolumeValueChanged);
    ActionManager::OnListenerCastVolumeValueChanged.Subscribe(this,
                                                              &VolumeButtonScript::OnListenerCastVolumeValueChanged);
}

void VolumeButtonScript::OnButtonClicked() {
    _isVolumeOn = !_isVolumeOn;
    // Unmuting at level 0 would stay silent, so the level becomes at least 1.
    if (_isVolumeOn) _slider->SetValueWithoutNotify(std::max(_slider->Value(), 1.0f));
    SetSystemVolume();
    ApplyVolumeImage();
}

void VolumeButtonScript::OnValueChanged(float value) {
    // A refused change does not renew the time: after a change at 5.0, one at 5.1 is undone and
    // one at 5.3 is taken.
    if (Clock::Now() - _lastChangedTime <= 0.2) return _slider->SetValueWithoutNotify(_lastChangedValue);
    _lastChangedTime = Clock::Now();
    _lastChangedValue = value;
    _isVolumeOn = value != 0;
    SetSystemVolume();
    ApplyVolumeImage();
}

void VolumeButtonScript::OnScrollVolume(bool up) {
    if (up && _slider->Value() == MaxVolumeValue) {
        TipsManager::Singleton()->ShowTipsWithNoKillSeq("Tips Max Volume"_term, TipLevel::Normal, 1);
    }
    // This passes through OnValueChanged, so scrolling obeys the same limit and, at any level but
    // 0, ends muting.
    _slider->SetValue(_slider->Value() + (up ? 1 : -1));
}

void VolumeButtonScript::OnSystemVolumeValueChanged(int value) {
    _slider->SetValueWithoutNotify(float(value));
    _isVolumeOn = _slider->Value() != 0;
    ApplyVolumeImage();
}

void VolumeButtonScript::OnListenerCastVolumeValueChanged(int value) {
    OnSystemVolumeValueChanged(value);
    // The call above updates only the slider, the flag and the icons; the player still has to be
    // given the level.
    SetSystemVolume();
}

void VolumeButtonScript::SetSystemVolume() {
    VideoPlayerCtrl::Singleton()->SetAndroidVolume(_isVolumeOn ? int(_slider->Value()) : 0);
}

void VolumeButtonScript::ApplyVolumeImage() {
    IconOf(*this).SetSprite(_isVolumeOn ? "volume_up"_icon : "volume_off"_icon);
    _spriteButton->SetIsSelected(!_isVolumeOn);

    // Rounds up, so levels 5 and 6 both light 3 bars, 15 lights all 8 and 0 lights none.
    const size_t lit = (size_t(_slider->Value()) + 1) / 2;
    for (size_t index = 0; index < _volumeItemList.size(); ++index) {
        _volumeItemList[index]->SetDisabled(!_isVolumeOn);
        _volumeItemList[index]->SetIsSelected(index < lit);
    }
}

}  // namespace RidizuZO
