#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "platform/net/replica/NetworkBehaviour.h"

namespace RidizuZO {

/// One member of a room, made by the room server from the player template when the member's headset announces
/// itself, and spawned on every member's headset.
///
/// It carries the member's synced identity, which the server sets and every headset follows, and the table of the
/// players present: on the server, every member's; on a headset, those spawned there. Main thread only.
class PlayerScript : public platform::net::NetworkBehaviour {
public:
    PlayerScript();

    /// By user id.
    static inline std::map<std::string, PlayerScript*> AllPlayers;
    /// A player was added to the table on a headset, or left it.
    static inline platform::Event<> OnAllPlayerChanged;

    platform::net::SyncVar<std::uint64_t> oculusUserID{this, 0};
    platform::net::SyncVar<std::string> zorvixUserID{this, {}};
    platform::net::SyncVar<std::string> zorvixDisplayID{this, {}};
    platform::net::SyncVar<std::string> oculusDisplayName{this, {}};
    platform::net::SyncVar<bool> isHost{this, false};
    platform::net::SyncVar<bool> skeletonLoaded{this, false};

    /// Server: the member's identity, and its place in the table.
    void ServerInitPlayer(const std::string& userId, std::uint64_t headsetUserId, const std::string& displayId,
                          const std::string& displayName, bool owner);

protected:
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

private:
    void Forget();
};

}  // namespace RidizuZO
