#include <csignal>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/OpenHeadset.h"
#include "rooms/room/RoomServer.h"
#include "shell/FirstScene.h"
#include "shell/startup/OneProgram.h"

using namespace platform;

namespace {

/// The first signal quits as the app's own quit does. Should that hang, the second ends the process.
void QuitOnSignals() {
    struct sigaction action{};
    action.sa_handler = [](int) { Scene::RequestQuit(); };
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

[[noreturn]] void Run(const LaunchOptions& options) {
    QuitOnSignals();
    folders::Open(options.folders);
    if (options.roomServer) {
        // No display, graphics or sound: only the room and its network.
        RidizuZO::RunRoomServer(fmt::format("{}:{}", options.roomServer->host, options.roomServer->port));
        std::_Exit(EXIT_SUCCESS);
    }
    RidizuZO::TakeTheDataFolder();
    Engine engine(OpenHeadset(options, "Zorvix"), options.audio);
    RidizuZO::BuildFirstScene();
    if (options.automation) RidizuZO::StartAutomation(options.automation->host, options.automation->port);
    engine.Run();

    // The app's threads are still running, so nothing may be destroyed.
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) try {
    if (const auto options = LaunchOptions::Parse({argv, size_t(argc)}, ZORVIX_VERSION)) Run(*options);
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "zorvix: {}\n", error.what());
    return EXIT_FAILURE;
}
