#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/OpusCodec.h"
#include "rooms/voice/VoiceActivity.h"
#include "rooms/voice/VoicePlayer.h"

namespace RidizuZO {

/// The voice chat of a room on this headset: the microphone, its mute, and the voice of every member.
///
/// The microphone is open only while the local user's player object transmits (`StartTransmitting`), that is while
/// the user is in a room. It is cut into frames of 20 ms; the frames in which the user speaks are coded and handed to
/// the sender, and silence sends nothing. Members' voices are registered by their voice ids by their player objects,
/// which carry the packets between the headsets. Main thread.
class VoiceComms final : public SceneSingleton<VoiceComms> {
public:
    using Sender = std::function<void(std::vector<std::uint8_t> packet)>;

    /// Registers a member's voice; a second call for the same id returns the first one.
    std::shared_ptr<VoicePlayer> AddPlayer(const std::string& voiceId, bool isLocal);
    void RemovePlayer(const std::string& voiceId);
    /// Null when no member has this voice id.
    std::shared_ptr<VoicePlayer> FindPlayer(const std::string& voiceId) const;

    /// Opens the microphone and sends what the user says as `voiceId`, until `StopTransmitting`.
    void StartTransmitting(const std::string& voiceId, Sender send);
    void StopTransmitting();
    bool IsTransmitting() const { return _microphone != nullptr; }

    /// The local microphone: a muted one sends nothing, and the user is never shown speaking.
    bool IsMicMuted() const { return _isMicMuted; }
    void SetMicMuted(bool muted);

    std::int64_t PacketsSent() const { return _packetsSent; }

private:
    void Update() override;
    void SingletonDestroy() override;
    void SendFrame(std::span<const float> frame);

    std::map<std::string, std::shared_ptr<VoicePlayer>> _players;
    std::unique_ptr<platform::Microphone> _microphone;
    std::optional<platform::VoiceEncoder> _encoder;
    std::string _localVoiceId;
    Sender _send;
    VoiceActivity _activity;
    std::vector<float> _captured;
    bool _isMicMuted = false;
    std::int64_t _packetsSent = 0;
};

}  // namespace RidizuZO
