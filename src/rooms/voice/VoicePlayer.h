#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/OpusCodec.h"
#include "platform/audio/StreamedVoice.h"
#include "platform/core/Event.h"
#include "rooms/voice/VoiceActivity.h"

namespace RidizuZO {

/// One member's voice as this headset hears it: what the buttons of the name tag and the audience list show and mute.
///
/// A remote member's player decodes the packets that the room relays and plays them; the local user's own player
/// plays nothing and only reports whether the user is speaking. Main thread; the sound itself is pulled by the mixer.
class VoicePlayer {
public:
    VoicePlayer(std::string name, bool isLocal);

    /// The voice id, by which the tags and tiles find this player.
    const std::string& Name() const { return _name; }
    bool IsLocal() const { return _isLocal; }

    bool IsSpeaking() const { return _isSpeaking; }
    /// Muted on this headset only: the member goes on speaking for the others.
    bool IsMutedLocally() const { return _isMuted; }
    void SetMutedLocally(bool muted);

    platform::Event<> OnStartedSpeaking;
    platform::Event<> OnStoppedSpeaking;

    /// A packet of the member's voice. A corrupt one is dropped, and the sound goes on.
    void Receive(std::span<const std::uint8_t> packet);
    /// Called once a frame: a member whose packets stopped has stopped speaking.
    void Tick(double now);

    /// The local user's state, from the capture.
    void SetLocalSpeaking(bool speaking);

    /// The packets and samples that came, for the log and for tests.
    std::int64_t PacketsReceived() const { return _packets; }
    std::int64_t PacketsRefused() const { return _refused; }

    /// The longest that a member may fall silent between two packets before speech is said to have ended.
    static constexpr double SilenceAfter = 0.3;

private:
    void SetSpeaking(bool speaking);

    std::string _name;
    bool _isLocal;
    bool _isMuted = false;
    bool _isSpeaking = false;
    std::optional<platform::VoiceDecoder> _decoder;
    std::unique_ptr<platform::StreamedVoice> _sound;
    VoiceActivity _activity;
    std::vector<float> _decoded;
    double _lastPacket = -1;
    std::int64_t _packets = 0, _refused = 0;
};

}  // namespace RidizuZO
