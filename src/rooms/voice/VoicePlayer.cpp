/*
 * Turns a remote member's packets into sound and a speaking state, and keeps that state alone for
 * the local user. Receive and SetLocalSpeaking both end in SetSpeaking, which raises an event only
 * when the state changes; Tick ends speech when packets stop coming.
 */
#include "rooms/voice/VoicePlayer.h"

#include "platform/core/Clock.h"

namespace RidizuZO {

VoicePlayer::VoicePlayer(std::string name, bool isLocal) : _name(std::move(name)), _isLocal(isLocal) {
    if (_isLocal) return;
    _decoder.emplace();
    _sound = std::make_unique<platform::StreamedVoice>();
}

void VoicePlayer::SetMutedLocally(bool muted) {
    _isMuted = muted;
    if (_sound) _sound->SetVolume(muted ? 0 : 1);
}

void VoicePlayer::Receive(std::span<const std::uint8_t> packet) {
    if (!_decoder) return;
    _decoded.clear();
    if (!_decoder->Decode(packet, _decoded)) {
        ++_refused;
        return;
    }
    ++_packets;
    _lastPacket = platform::Clock::Now();
    _sound->Push(_decoded);
    SetSpeaking(_activity.Feed(_decoded));
}

void VoicePlayer::Tick(double now) {
    if (_isLocal || !_isSpeaking || _lastPacket < 0) return;
    // With the last packet at 10.0, a tick at 10.2 still waits and one at 10.4 ends the speech.
    if (now - _lastPacket < SilenceAfter) return;
    _activity.Reset();
    SetSpeaking(false);
}

void VoicePlayer::SetLocalSpeaking(bool speaking) {
    if (_isLocal) SetSpeaking(speaking);
}

void VoicePlayer::SetSpeaking(bool speaking) {
    if (speaking == _isSpeaking) return;
    _isSpeaking = speaking;
    (speaking ? OnStartedSpeaking : OnStoppedSpeaking).Raise();
}

}  // namespace RidizuZO
