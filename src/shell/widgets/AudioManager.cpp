/*
 * Answers each audio event with one clip on a single shared source, at the volume and pitch listed
 * for its type, and with a short controller pulse for the types that vibrate. SingletonAwake makes
 * the source and the clips before it subscribes, so OnAudioPlay finds both ready.
 */
#include "shell/widgets/AudioManager.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/module/ZorvixInputMoudule.h"
#include "platform/audio/AudioSource.h"
#include "platform/headset/Headset.h"
#include "shell/widgets/Gaze.h"
#include "shell/widgets/InterfaceSounds.h"

namespace RidizuZO {
namespace {

struct Voicing {
    float volume;
    float pitch;
    bool vibrates = false;
};

/// By AudioType.
constexpr std::array<Voicing, 6> Voicings{{
    {0.05f, 0.65f, true},
    {0.7f, 0.78f, true},
    {0.2f, 0.8f},
    {0.5f, 0.78f},
    {0.5f, 0.78f},
    {0.5f, 0.78f},
}};

constexpr float PulseAmplitude = 0.8f;
// The routine still counts as running during this pause, which keeps the next pulse at a distance.
constexpr double PauseAfterPulse = 0.05;

}  // namespace

void AudioManager::OnAudioPlay(AudioType type) {
    if (!EnableAudio) return;
    // Voicings and _clips both have six slots indexed by type, so a new AudioType needs both to
    // grow.
    const Voicing& voicing = Voicings.at(fmt::underlying(type));
    _audioSource->clip = _clips[fmt::underlying(type)];
    _audioSource->volume = voicing.volume;
    _audioSource->pitch = voicing.pitch;
    // A pulse still under way is left to finish; the sound plays regardless.
    if (voicing.vibrates && !_vibrateCoroutine.IsRunning()) _vibrateCoroutine = StartRoutine(Vibrate());
    _audioSource->Play();
}

void AudioManager::SingletonAwake() {
    EnableAudio = PlayerPrefsSetting::GetEnableAudioEffect();
    _audioSource = Object().Add<AudioSource>();
    for (const AudioType type : EnumValues<AudioType>()) {
        _clips[fmt::underlying(type)] = std::make_shared<const AudioClip>(MakeInterfaceSound(type));
    }
    ActionManager::OnAudioPlay.Subscribe(this, &AudioManager::OnAudioPlay);
}

Routine AudioManager::Vibrate() {
    const ZorvixInputMoudule* input = CurrentInputModule();
    Headset::Current().SetVibration(input ? input->LaserSide() : Side::Right, 0, PulseAmplitude);
    co_await NextFrame();
    // Stops both sides, so the pulse ends even if the laser changed hands during that frame.
    for (const Side side : BothSides) Headset::Current().SetVibration(side, 0, 0);
    co_await Delay(PauseAfterPulse);
}

}  // namespace RidizuZO
