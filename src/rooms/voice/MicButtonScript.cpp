/*
 * Keeps the button's icon and light in step with the shared voice object, which holds the real
 * mute state; `isMuted` is a copy taken at the start and after each click.
 */
#include "rooms/voice/MicButtonScript.h"

#include "platform/ui/graphics/Image.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/voice/VoiceComms.h"

namespace RidizuZO {

void MicButtonScript::Awake() {
    SpriteButtonBehaviour::Awake();
    if (const VoiceComms* comms = VoiceComms::Singleton()) isMuted = comms->IsMicMuted();
    iconImage->SetSprite(isMuted ? playertag::MutedIcon : playertag::NormalIcon);
}

void MicButtonScript::Update() {
    // Tried again each frame until the voice is found, as it may be added after the button
    // appears.
    if (!_player) InitStatus();
    // While muted, the light stays as the click left it.
    if (_player && !isMuted) _spriteButton->SetIsSelected(_player->IsSpeaking(), false);
}

void MicButtonScript::InitStatus() {
    const VoiceComms* comms = VoiceComms::Singleton();
    const MultiPlayerManager* rooms = MultiPlayerManager::Singleton();
    // The user's voice is known once the user's own player has joined the room.
    if (!comms || !rooms || rooms->ZorvixUserID == 0) return;
    _player = comms->FindPlayer(std::to_string(rooms->ZorvixUserID));
}

void MicButtonScript::OnButtonClicked() {
    MuteOrUnMutePlayer();
}

void MicButtonScript::MuteOrUnMutePlayer() {
    VoiceComms* comms = VoiceComms::Singleton();
    if (!comms) return;
    comms->SetMicMuted(!comms->IsMicMuted());
    // Read back rather than assumed, so the icon shows the state actually in force.
    isMuted = comms->IsMicMuted();
    _spriteButton->SetIsSelected(!isMuted);
    iconImage->SetSprite(isMuted ? playertag::MutedIcon : playertag::NormalIcon);
}

}  // namespace RidizuZO
