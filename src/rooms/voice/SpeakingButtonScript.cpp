/*
 * Ties a reusable tile to the voice of whichever member it shows. `Update` compares the tile's
 * user with the last one seen; on a change it drops the old voice, resets the look and searches
 * for the new voice each frame until it is found. From then on speaking and mute events drive the
 * light and the icon.
 */
#include "rooms/voice/SpeakingButtonScript.h"

#include "platform/ui/graphics/Image.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/friends/PlayerItemEvent.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/voice/VoiceComms.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

void SpeakingButtonScript::Awake() {
    SpriteButtonBehaviour::Awake();
    if (auto* rooms = MultiPlayerManager::Singleton()) {
        rooms->OnPlayerMuteStatusChanged.Subscribe(this, &SpeakingButtonScript::SetButtonStatus);
    }
}

// Forgetting the user makes the next `Update` set up a filled tile anew, even when it shows the
// same member as before.
void SpeakingButtonScript::OnEnable() {
    Release();
    _shownUid.clear();
}

void SpeakingButtonScript::OnDestroy() {
    Release();
}

// Unsubscribes before letting go of the pointer: the voice is shared and can outlive this button's
// interest in it. Calling it with no voice does nothing, so callers need not check.
void SpeakingButtonScript::Release() {
    if (!_player) return;
    _player->OnStartedSpeaking.Unsubscribe(this, &SpeakingButtonScript::OnStartSpeak);
    _player->OnStoppedSpeaking.Unsubscribe(this, &SpeakingButtonScript::OnStopSpeak);
    _player.reset();
}

// A tile without a player and a player without an id both give an empty text, which matches no
// local user.
std::string SpeakingButtonScript::TileUid() const {
    const auto& player = _playerItemEvent ? _playerItemEvent->Player() : nullptr;
    return player ? player->uid.value_or("") : "";
}

void SpeakingButtonScript::Update() {
    const std::string uid = TileUid();
    if (uid != _shownUid) {
        _shownUid = uid;
        Release();
        // The user's own player is the one of the user's id, whether or not the room has sent it yet.
        const auto* rooms = MultiPlayerManager::Singleton();
        isLocalPlayer = !uid.empty() && rooms && uid == std::to_string(rooms->ZorvixUserID);
        _spriteButton->SetDisabled(isLocalPlayer);
        _spriteButton->SetIsSelected(false, false);
        iconImage->SetSprite(playertag::NormalIcon);
    }
    if (!_player && !isLocalPlayer) InitStatus();
}

void SpeakingButtonScript::InitStatus() {
    const auto found = PlayerScript::AllPlayers.find(_shownUid);
    if (found == PlayerScript::AllPlayers.end()) return;
    _voiceId = found->second->VoiceId();
    const VoiceComms* comms = VoiceComms::Singleton();
    // The player can be in the room before its voice is known. Returning with `_player` still
    // empty makes `Update` try again.
    if (_voiceId.empty() || !comms) return;
    _player = comms->FindPlayer(_voiceId);
    if (!_player) return;
    _player->OnStartedSpeaking.Subscribe(this, &SpeakingButtonScript::OnStartSpeak);
    _player->OnStoppedSpeaking.Subscribe(this, &SpeakingButtonScript::OnStopSpeak);
    // Shows the present state at once, since the member may already be muted or in mid-speech when
    // the events are subscribed.
    SetButtonStatus(_player->Name());
}

void SpeakingButtonScript::OnButtonClicked() {
    if (isLocalPlayer || !_player) return;
    if (auto* rooms = MultiPlayerManager::Singleton()) rooms->MuteOrUnMutePlayer(_player);
}

void SpeakingButtonScript::SetButtonStatus(const std::string& voicePlayerName) {
    // The mute event names one voice, and buttons showing other members ignore it.
    if (isLocalPlayer || !_player || voicePlayerName != _player->Name()) return;
    _spriteButton->SetIsSelected(!_player->IsMutedLocally() && _player->IsSpeaking(), false);
    iconImage->SetSprite(_player->IsMutedLocally() ? playertag::MutedIcon : playertag::NormalIcon);
}

void SpeakingButtonScript::OnStartSpeak() {
    // A locally muted member still raises speaking events, which must not light the button.
    if (_player && !_player->IsMutedLocally()) _spriteButton->SetIsSelected(true, false);
}

void SpeakingButtonScript::OnStopSpeak() {
    if (_player && !_player->IsMutedLocally()) _spriteButton->SetIsSelected(false, false);
}

}  // namespace RidizuZO
