/*
 * Puts one MultiPlayerManager on a bare stage, with storage in a temporary folder and requests
 * going to a local peer. The constructor writes folders, account and preferences first; Start then
 * adds the manager and runs the stage until it is signed in.
 */
#pragma once

#include <mutex>
#include <string>

#include "platform/account/UserService.h"
#include "platform/core/Console.h"
#include "platform/system/Folders.h"
#include "platform/system/Preferences.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "support/Stage.h"

namespace RidizuZO {

/// The rooms' manager alone on a stage, signed in as its own user against the device API stand-in.
class RoomsStage : public testing::Test {
protected:
    RoomsStage() {
        folders::Open({.storage = root.Path(), .data = root / "data"});
        platform::account::Reset();
        platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
        platform::preferences::SetString("PlatformUserId", "7001");
        platform::preferences::SetString("PlatformUserName", "Ada");
        console::SetSink([this](console::Severity, std::string_view text) {
            std::scoped_lock lock(_consoleLock);
            _console.append(text).append("\n");
        });
    }

    ~RoomsStage() override {
        managers.Destroy();
        stage.Step();
        // The sink captures `this`, so it is cleared before the lock and the text it writes to are
        // destroyed.
        console::SetSink({});
    }

    MultiPlayerManager& Start() {
        auto& manager = managers.Add<MultiPlayerManager>();
        // An EXPECT, since a reference must be returned: after a timeout the test has failed but
        // still runs on with the manager.
        EXPECT_TRUE(stage.Until([&] { return manager.IsLogin && manager.ZorvixUserID != 0; }));
        return manager;
    }

    std::string Console() {
        std::scoped_lock lock(_consoleLock);
        return _console;
    }

    test::TempFolder root;
    test::DeviceApiPeer peer;
    test::Stage stage;
    platform::SceneObject& managers = platform::SceneObject::Create("Managers");

private:
    std::mutex _consoleLock;
    std::string _console;
};

}  // namespace RidizuZO
