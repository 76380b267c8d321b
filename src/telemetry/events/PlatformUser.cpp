#include "telemetry/events/PlatformUser.h"

#include <cstdint>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"
#include "platform/system/SystemInfo.h"

namespace RidizuZO::platformuser {
namespace {

InitStatus status = InitStatus::NotStarted;

}  // namespace

InitStatus Status() {
    return status;
}

void Initialize() {
    status = InitStatus::Succeeded;
}

std::optional<std::string> LoggedInUserId() try {
    if (auto stored = PlayerPrefsSetting::GetPlatformUserId(); !stored.empty()) return stored;
    const std::string machine = SystemInfo::Read().uniqueIdentifier;
    if (machine.empty()) return std::nullopt;
    // The first 63 bits of a digest, so that the id is positive wherever it is read as a signed number.
    const std::string digest = crypto::ToHex(crypto::Sha256(machine + "/zorvix-user"));
    const std::uint64_t id = std::stoull(digest.substr(0, 16), nullptr, 16) >> 1;
    PlayerPrefsSetting::SetPlatformUserId(std::to_string(id));
    return std::to_string(id);
} catch (const std::exception&) {
    return std::nullopt;
}

}  // namespace RidizuZO::platformuser
