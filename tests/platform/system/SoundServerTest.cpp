/*
 * Checks how an output is recognised as Bluetooth, first from plain strings and then against a
 * private sound server that is started, switched and stopped. Changes arrive with a delay, so the
 * second test polls for them.
 */
#include "platform/system/SoundServer.h"

#include <gtest/gtest.h>

#include "support/SoundServer.h"

namespace platform {
namespace {

TEST(SoundServer, TellsABluetoothOutputByItsBusItsApiOrItsName) {
    struct Case {
        const char* name;
        const char* bus;
        const char* api;
        bool isBluetooth;
    };
    // The first entry names its type so that the list's type can be deduced. "headset" is
    // recognised by its bus alone, while a bare "bluez" is not enough.
    for (const auto [name, bus, api, isBluetooth] : {
             Case{"alsa_output.pci-0000_00_1f.3.analog-stereo", "pci", "alsa", false},
             {"alsa_output.usb-headset.analog-stereo", "usb", "alsa", false},
             {"bluez_sink.00_1B_66_AA_BB_CC.a2dp_sink", "bluetooth", "", true},
             {"bluez_output.00_1B_66_AA_BB_CC.1", "", "bluez5", true},
             {"headset", "bluetooth", "", true},
             {"bluez", "", "", false},
             {"", "", "", false},
         }) {
        EXPECT_EQ(SoundServer::IsBluetoothOutput(name, bus, api), isBluetooth) << name;
    }
}

TEST(SoundServer, FollowsTheDefaultOutputOfAServerThatComesAndGoes) {
    if (!test::PrivateSoundServer::IsInstalled()) GTEST_SKIP() << "no sound server is installed";
    test::PrivateSoundServer server;
    // The client is created before the server runs, so it has to find the server later by itself.
    const SoundServer sound(server.Address());
    EXPECT_FALSE(sound.IsConnected());
    EXPECT_FALSE(sound.IsDefaultOutputBluetooth());

    server.Start();
    ASSERT_TRUE(test::Eventually([&] { return sound.IsConnected(); })) << "found once it runs\n" << server.Errors();
    EXPECT_FALSE(sound.IsDefaultOutputBluetooth());
    server.SetDefaultOutput("headset");
    EXPECT_TRUE(test::Eventually([&] { return sound.IsDefaultOutputBluetooth(); }));
    server.SetDefaultOutput("speakers");
    EXPECT_TRUE(test::Eventually([&] { return !sound.IsDefaultOutputBluetooth(); }));

    // Back to Bluetooth before the stop: otherwise the last check could not show that losing the
    // server clears the answer.
    server.SetDefaultOutput("headset");
    ASSERT_TRUE(test::Eventually([&] { return sound.IsDefaultOutputBluetooth(); }));
    server.Stop();
    EXPECT_TRUE(test::Eventually([&] { return !sound.IsConnected() && !sound.IsDefaultOutputBluetooth(); }));
}

}  // namespace
}  // namespace platform
