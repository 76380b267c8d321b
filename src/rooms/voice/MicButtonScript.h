#pragma once

#include "rooms/voice/VoicePlayer.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// The local user's microphone button in a room: lit while the user speaks, and a click mutes or unmutes the
/// microphone for everyone. It finds the user's voice once the user's player has joined. Main thread.
class MicButtonScript final : public SpriteButtonBehaviour {
public:
    explicit MicButtonScript(Image& icon) : iconImage(icon) {}

    bool IsMuted() const { return isMuted; }

private:
    void Awake() override;
    void Update() override;
    void OnButtonClicked() override;
    void InitStatus();
    void MuteOrUnMutePlayer();

    Ref<Image> iconImage;
    std::shared_ptr<VoicePlayer> _player;
    bool isMuted = false;
};

}  // namespace RidizuZO
