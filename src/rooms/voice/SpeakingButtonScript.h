#pragma once

#include "rooms/voice/VoicePlayer.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Image;
}

namespace RidizuZO {

class PlayerItemEvent;

/// The speaking button of an audience tile: lit while that member speaks, and a click mutes or unmutes them on
/// this headset. On the user's own tile it is disabled. Main thread.
class SpeakingButtonScript final : public SpriteButtonBehaviour {
public:
    SpeakingButtonScript(PlayerItemEvent& tile, Image& icon) : _playerItemEvent(tile), iconImage(icon) {}

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void Release();
    void OnButtonClicked() override;
    void InitStatus();
    void SetButtonStatus(const std::string& voicePlayerName);
    void OnStartSpeak();
    void OnStopSpeak();
    std::string TileUid() const;

    Ref<PlayerItemEvent> _playerItemEvent;
    Ref<Image> iconImage;
    std::string _voiceId;
    std::string _shownUid;  // The member that `_player` is of; the pool refills tiles with others.
    std::shared_ptr<VoicePlayer> _player;
    bool isLocalPlayer = false;
};

}  // namespace RidizuZO
