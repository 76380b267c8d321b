#include "rooms/player/PlayerScript.h"

#include <fmt/format.h>

#include "platform/core/Console.h"

namespace RidizuZO {

PlayerScript::PlayerScript() = default;

void PlayerScript::ServerInitPlayer(const std::string& userId, std::uint64_t headsetUserId,
                                    const std::string& displayId, const std::string& displayName, bool owner) {
    zorvixUserID = userId;
    oculusUserID = headsetUserId;
    zorvixDisplayID = displayId;
    oculusDisplayName = displayName;
    isHost = owner;
    AllPlayers[userId] = this;
    platform::console::Error(fmt::format("ServerInitPlayer {}", userId));
}

void PlayerScript::OnStopServer() {
    Forget();
}

void PlayerScript::OnStartClient() {
    AllPlayers[zorvixUserID] = this;
    OnAllPlayerChanged.Raise();
}

void PlayerScript::OnStopClient() {
    Forget();
    OnAllPlayerChanged.Raise();
}

void PlayerScript::Forget() {
    const auto found = AllPlayers.find(zorvixUserID);
    if (found != AllPlayers.end() && found->second == this) AllPlayers.erase(found);
}

}  // namespace RidizuZO
