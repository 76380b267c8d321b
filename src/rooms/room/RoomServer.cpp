/*
 * Hosts one room without a display: it builds a scene with the network objects, then steps that
 * scene at a fixed pace until a quit is requested.
 */
#include "rooms/room/RoomServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "platform/scene/Scene.h"
#include "rooms/room/ZorvixNetworkAuthenticator.h"
#include "rooms/room/ZorvixNetworkManager.h"

namespace RidizuZO {

void RunRoomServer(const std::string& address) {
    using Clock = std::chrono::steady_clock;
    // A hundred frames a second: a command waits 10 ms at most, and an idle room costs next to nothing.
    constexpr auto FramePeriod = std::chrono::milliseconds(10);

    platform::Scene scene;
    ZorvixNetworkManager* manager = nullptr;
    platform::Instantiate({"RoomServer", [&](platform::SceneObject& server) {
                               server.Add<ZorvixNetworkAuthenticator>();
                               manager = &server.Add<ZorvixNetworkManager>();
                               // The manager's Awake reads these fields and looks up the
                               // authenticator to hand it the tokens, so all of it is set up
                               // inside the builder.
                               manager->isRunasServer = true;
                               manager->listenAddress = address;
                           }});
    if (!manager->IsServerActive()) throw std::runtime_error(fmt::format("cannot listen for rooms on {}", address));

    auto next = Clock::now();
    while (!platform::Scene::IsQuitRequested()) {
        scene.Update();
        scene.EndFrame();
        next += FramePeriod;
        // After a 35 ms frame the due time is 25 ms past; moving it to now avoids a burst of
        // unslept frames to catch up.
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
    scene.NotifyQuit();
}

}  // namespace RidizuZO
