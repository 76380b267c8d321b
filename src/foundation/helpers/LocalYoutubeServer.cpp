/*
 * Keeps the port and the secret that callers combine into the address and header for the local
 * server. SetPort replaces the configured port for the rest of the run.
 */
#include "foundation/helpers/LocalYoutubeServer.h"

#include <atomic>

#include <fmt/format.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"

namespace RidizuZO::LocalYoutubeServer {
namespace {

std::atomic<int> chosenPort = 0;  // 0 until the server has a port.

}  // namespace

int Port() {
    // Read once, so that the value tested is the value returned even if SetPort runs meanwhile.
    const int port = chosenPort;
    return port > 0 ? port : PlayerPrefsSetting::GetYoutubeServerPort();
}

void SetPort(int port) {
    chosenPort = port;
}

std::string Address() {
    return fmt::format("http://localhost:{}/", Port());
}

const std::string& Secret() {
    static const std::string secret = platform::crypto::ToHex(platform::crypto::RandomBytes(32));
    return secret;
}

std::pair<std::string, std::string> SecretHeader() {
    return {"Authorization", "Bearer " + Secret()};
}

}  // namespace RidizuZO::LocalYoutubeServer
