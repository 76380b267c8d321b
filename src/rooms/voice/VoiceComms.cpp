/*
 * Holds the room's voices by id and sends the local user's speech. Each `Update` ticks the voices,
 * then cuts the captured sound into codec frames; a frame goes through the speech detector, and
 * only speech that is not muted is encoded and passed to the sender. `StartTransmitting` must come
 * first for anything to be captured.
 */
#include "rooms/voice/VoiceComms.h"

#include "foundation/LogHelper.h"
#include "platform/core/Clock.h"

namespace RidizuZO {

std::shared_ptr<VoicePlayer> VoiceComms::AddPlayer(const std::string& voiceId, bool isLocal) {
    // An id already present returns its existing voice, and `isLocal` is then ignored.
    auto& player = _players[voiceId];
    if (!player) player = std::make_shared<VoicePlayer>(voiceId, isLocal);
    return player;
}

void VoiceComms::RemovePlayer(const std::string& voiceId) {
    _players.erase(voiceId);
}

std::shared_ptr<VoicePlayer> VoiceComms::FindPlayer(const std::string& voiceId) const {
    const auto found = _players.find(voiceId);
    return found == _players.end() ? nullptr : found->second;
}

void VoiceComms::StartTransmitting(const std::string& voiceId, Sender send) {
    _localVoiceId = voiceId;
    _send = std::move(send);
    // With the microphone already open, only the id and the sender are replaced; capture goes on
    // undisturbed.
    if (_microphone) return;
    _microphone = std::make_unique<platform::Microphone>();
    _encoder.emplace();
    _activity.Reset();
    _captured.clear();
    LogHelper::Info("Voice: transmitting as {}, microphone {}", voiceId, _microphone->IsOpen() ? "open" : "absent");
}

void VoiceComms::StopTransmitting() {
    // Must come before the id is cleared, or the local voice could not be found and would go on
    // showing as speaking.
    if (auto local = FindPlayer(_localVoiceId)) local->SetLocalSpeaking(false);
    _microphone.reset();
    _encoder.reset();
    _send = nullptr;
    _localVoiceId.clear();
}

void VoiceComms::SetMicMuted(bool muted) {
    _isMicMuted = muted;
    if (muted) {
        if (auto local = FindPlayer(_localVoiceId)) local->SetLocalSpeaking(false);
    }
}

void VoiceComms::Update() {
    const double now = platform::Clock::Now();
    for (const auto& [id, player] : _players) player->Tick(now);
    if (!_microphone) return;

    _microphone->Read(_captured);
    std::size_t used = 0;
    // Only whole frames are sent. Of two and a half frames captured, two go out and the half stays
    // at the front of the buffer for the next update.
    for (; used + platform::opus::FrameSamples <= _captured.size(); used += platform::opus::FrameSamples) {
        SendFrame(std::span(_captured).subspan(used, platform::opus::FrameSamples));
    }
    _captured.erase(_captured.begin(), _captured.begin() + static_cast<std::ptrdiff_t>(used));
}

void VoiceComms::SendFrame(std::span<const float> frame) {
    // The detector is fed first, even while muted, so that it keeps following the sound and is up
    // to date on unmuting.
    const bool speaking = _activity.Feed(frame) && !_isMicMuted;
    if (auto local = FindPlayer(_localVoiceId)) local->SetLocalSpeaking(speaking);
    if (!speaking || !_send) return;
    _send(_encoder->Encode(frame));
    ++_packetsSent;
}

void VoiceComms::SingletonDestroy() {
    StopTransmitting();
    _players.clear();
}

}  // namespace RidizuZO
