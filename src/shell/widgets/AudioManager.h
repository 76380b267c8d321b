#pragma once

#include <array>
#include <memory>

#include "foundation/SceneSingleton.h"

namespace platform {
struct AudioClip;
class AudioSource;
}  // namespace platform

namespace RidizuZO {

/// Plays the interface's sounds on `ActionManager::OnAudioPlay`, one at a time, and gives a button's hover and click
/// a tick on the controller that holds the laser. Add it to an object of its own; it brings its source and its sounds.
class AudioManager final : public SceneSingleton<AudioManager> {
public:
    void OnAudioPlay(AudioType type);

    /// Off silences the vibration too. Read from the settings when it wakes; whoever changes it stores it.
    bool EnableAudio = true;

private:
    void SingletonAwake() override;

    Routine Vibrate();

    Ref<AudioSource> _audioSource;
    std::array<std::shared_ptr<const AudioClip>, 6> _clips;
    RoutineHandle _vibrateCoroutine;
};

}  // namespace RidizuZO
