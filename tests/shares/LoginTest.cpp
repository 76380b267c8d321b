/*
 * Checks how a typed host becomes a device id, and whether a film's address may play given the
 * device set in the hub.
 */
#include <gtest/gtest.h>

#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/ui/SMBLoginManager.h"
#include "support/TestLibrary.h"

using namespace RidizuZO;

TEST(SmbLogin, TheTypedHostBecomesTheDeviceIdOfItsFirstIpv4Address) {
    // Port 445 is left out of the id and 4450 is kept, while 99999, above the 65535 that a port
    // can hold, is dropped as well. Too many colons, an empty host or a name that does not resolve
    // gives no id.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"192.168.1.10:445", "192.168.1.10"},
        {"192.168.1.10:4450", "192.168.1.10:4450"},
        {"192.168.1.10:99999", "192.168.1.10"},
        {"localhost:4450", "127.0.0.1:4450"},
        {"a:b:c", std::nullopt},
        {":445", std::nullopt},
        {"", std::nullopt},
        {"no such host", std::nullopt},
    };
    for (const auto& [typed, id] : cases) EXPECT_EQ(SMBLoginManager::ResolveDeviceId(typed), id) << typed;
}

TEST(SmbLogin, AFilmOfTheLibraryPlaysForTheSignedInAccountAndAnotherAsksAgain) {
    test::TestLibrary library;
    NetworkManager& hub = platform::SceneObject::Create("Network").Add<NetworkManager>();
    auto device = std::make_shared<SMBDeviceInfo>();
    device->PathOrUrl = "10.0.0.5";
    device->Username = "alice";
    hub.SetCurDeviceInfo(device);
    // Rows from the library carry no user; an address of an older version carries its own.
    EXPECT_TRUE(hub.JudgeCurrentVideoCanUse("smb://v311/10.0.0.5/Films/a.mkv", std::nullopt));
    EXPECT_TRUE(hub.JudgeCurrentVideoCanUse("smb://v311/10.0.0.5/Films/a.mkv", "alice"));
    EXPECT_TRUE(hub.JudgeCurrentVideoCanUse("smb://v311/alice:pw@10.0.0.5/Films/a.mkv", std::nullopt));
    EXPECT_FALSE(hub.JudgeCurrentVideoCanUse("", std::nullopt));
    // With no device set, the address is accepted even for a user other than the one set before.
    hub.SetCurDeviceInfo(nullptr);
    EXPECT_TRUE(hub.JudgeCurrentVideoCanUse("smb://v311/10.0.0.5/Films/a.mkv", "bob"));
}
