#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "foundation/Prelude.h"
#include "platform/net/replica/NetworkBehaviour.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;
class VoicePlayer;

/// One member of a room, as the room server spawns them for everyone: who they are, their avatar's body stream,
/// their voice, and the name tag above their head.
///
/// The server sets the identity (`ServerInitPlayer`) and relays what the member's own headset sends: body samples
/// about twelve times a second, and voice packets while they speak. Every headset shows itself at the origin of its
/// room and the others where the server seated them, relative to it. Main thread only.
class PlayerScript final : public platform::net::NetworkBehaviour {
public:
    PlayerScript();
    ~PlayerScript() override;

    /// The players present in this process, by their user id on the device API server: on a headset the ones it
    /// was sent, in a room server the ones it spawned.
    static inline std::map<std::string, PlayerScript*> AllPlayers;
    /// A player was added to the table, or left it, on a headset.
    static inline Event<> OnAllPlayerChanged;
    /// How far the local scene was moved so that the local user stands at its origin; zero out of a room.
    static inline Vector3 _offSetVector{0};

    static constexpr std::size_t MostStreamedPackets = 11;
    /// What the server relays of a member: a body sample, a voice packet. Anything longer is dropped.
    static constexpr std::size_t LongestBodyPacket = 512;
    static constexpr std::size_t LongestVoicePacket = 1276;

    platform::net::SyncVar<std::uint64_t> oculusUserID{this, 0};
    platform::net::SyncVar<std::string> zorvixUserID{this, ""};
    platform::net::SyncVar<std::string> zorvixDisplayID{this, ""};
    platform::net::SyncVar<std::string> oculusDisplayName{this, ""};
    platform::net::SyncVar<bool> isHost{this, false};
    platform::net::SyncVar<bool> skeletonLoaded{this, false};

    /// Body samples received for this member, oldest first.
    std::deque<platform::net::Bytes> StreamedDataQueue;

    /// Server: the member's identity, and their place in the table.
    void ServerInitPlayer(const std::string& userId, std::uint64_t headsetUserId, const std::string& displayId,
                          const std::string& displayName, bool owner);

    /// The member's voice id, by which the voice chat knows them.
    std::string VoiceId() const { return zorvixUserID; }
    /// This member's voice on this headset; null until it is known.
    const std::shared_ptr<VoicePlayer>& Voice() const { return _voicePlayer; }

    SceneObject* AvatarHead() const { return _avatarHead.Get(); }
    SceneObject& Tip() const { return *tipTransform; }
    /// The name that the tag shows.
    std::string ShownName() const;

    // Calls between the member's headset, the server and everyone.
    void CmdEnqueueStreamDataQueue(platform::net::Bytes packet);
    void RpcEnqueueStreamedAvatarData(platform::net::Bytes packet);
    void CmdSetSkeletonLoaded(bool loaded);
    void CmdSendVoice(platform::net::Bytes packet);
    void RpcReceiveVoice(platform::net::Bytes packet);

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnStopServer() override;

    void BuildTag();
    void SubscribeButtonEvent();
    void SetButtonStatus(const std::string& voicePlayerName);
    void OnStartSpeak();
    void OnStopSpeak();
    void Leave();

    Ref<SceneObject> tipTransform;
    Ref<Text> playerName;
    Ref<SpriteButton> speakingButton;
    Ref<Image> iconImage;
    std::shared_ptr<VoicePlayer> _voicePlayer;
    Ref<SceneObject> _avatarHead;
    bool _isOnClient = false;
};

}  // namespace RidizuZO
