#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace test {

/// The program that the journeys run, which is built beside them.
inline std::filesystem::path Zorvix() {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename("zorvix");
}

/// A point on the virtual display, counted from its top left.
struct Pixel {
    int x, y;
};

/// A run of the whole program in a temporary folder, on a display of its own, with its automation server on a port
/// that is free. The test starts `program` itself.
class Journey : public testing::Test {
protected:
    using Json = nlohmann::json;

    /// Writes the settings of a start whose first prompts were seen before, with `more` besides.
    void WriteSettings(Json more = Json::object()) const {
        const std::string version = Shell(Quote(Zorvix().string()) + " --version");
        more["NewFeaturesFlag"] = version.substr(0, version.size() - 1);
        more["ControllerTutorialHasShowFlag"] = 1;
        // Media servers are searched for only on the private networks that a test makes.
        if (!more.contains("DlnaDiscovery")) more["DlnaDiscovery"] = 0;
        WriteFile(folder / "data/settings.json", more.dump());
    }

    /// Through a client that shares no code with the server, on the program's network.
    Json Ask(const std::string& command) const {
        const std::string within = programNetwork.empty() ? "" : "ip netns exec " + programNetwork + " ";
        return Json::parse(Shell(
            fmt::format("{}/usr/bin/python3 {}/automation_client.py {} {} 2>&1", within, JOURNEYS, port, command)));
    }

    /// Waits for an answer that holds `expected`.
    bool Answers(const std::string& command, std::string_view expected,
                 std::chrono::seconds patience = std::chrono::seconds(120)) const {
        const auto isAnswered = [&] {
            try {
                return Ask(command).dump().find(expected) != std::string::npos;
            } catch (const std::runtime_error&) {
                return false;  // It does not listen yet.
            }
        };
        return Eventually(isAnswered, patience);
    }

    /// Waits for the pixel to show this colour, near enough for what a compositor does to it.
    bool Shows(Pixel pixel, std::uint32_t color, std::chrono::seconds patience = std::chrono::seconds(60)) const {
        return Eventually(
            [&] {
                const std::uint32_t seen = display.ColorAt(pixel.x, pixel.y);
                return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
                    return std::abs(int(seen >> shift & 255) - int(color >> shift & 255)) < 48;
                });
            },
            patience);
    }

    /// Everything that the program has logged in its data folder.
    std::string Log() const {
        std::string text;
        if (!std::filesystem::is_directory(folder / "data/Log")) return text;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "data/Log"))
            if (entry.is_regular_file()) text += ReadFile(entry.path());
        return text;
    }

    /// Every journey also checks that a window leaves no frame undrawn that would have looked different: the program
    /// draws them all, and compares those that nothing asked to redraw with the frame before.
    Journey() { setenv("ZORVIX_CHECK_REDRAW", "1", 1); }

    /// What the program said, for a journey that went wrong.
    void TearDown() override {
        if (program) EXPECT_THAT(program->Errors(), testing::Not(testing::HasSubstr("nothing asked for a redraw")));
        if (HasFailure() && program) {
            std::cerr << "The program " << (program->IsRunning() ? "still runs" : "has ended") << ". It wrote:\n"
                      << program->Errors();
        }
    }

    TempFolder folder;
    const std::uint16_t port = FreePort();
    /// The network namespace of a program that does not run in the test's own, whose loopback its automation server
    /// listens on.
    std::string programNetwork;
    VirtualDisplay display;
    std::optional<Process> program;
};

}  // namespace test
