#pragma once

#include <cstdlib>
#include <memory>

#include "Journey.h"
#include "rooms/DeviceApiPeer.h"

namespace test {

/// One user of the device API stand-in: a data folder, the display that was made last, an automation port and the
/// program, started at once with these settings and `more` besides, its sound going to `audio` (null or a .wav file).
struct Member {
    Member(const std::filesystem::path& root, const DeviceApiPeer& peer, const std::string& platformId,
           const std::string& name, nlohmann::json more = nlohmann::json::object(), const std::string& audio = "null")
        : data(root / name / "data") {
        using namespace std::chrono_literals;
        const std::string version = Shell(Quote(Zorvix().string()) + " --version");
        more.update({{"NewFeaturesFlag", version.substr(0, version.size() - 1)},
                     {"ControllerTutorialHasShowFlag", 1},
                     {"DlnaDiscovery", 0},
                     {"DeviceApiBaseUrl", peer.BaseUrl()},
                     {"PushEndpoint", peer.BaseUrl() + "graphql"},
                     {"PlatformUserId", platformId},
                     {"PlatformUserName", name},
                     // The headset platform's records of the users of this machine, which they share.
                     {"PlatformDirectory", (root / "platform").string()}});
        WriteFile(data / "settings.json", more.dump());
        std::filesystem::create_directories(root / name / "storage");
        display = std::getenv("DISPLAY");
        program = std::make_unique<Process>(
            fmt::format("env DISPLAY={0} {1} --headset window --storage {2}/storage --data {2}/data --audio {4} "
                        "--automation {3}",
                        display, Quote(Zorvix().string()), (root / name).string(), port, Quote(audio)));
    }

    void Click(Pixel pixel) const {
        Shell(fmt::format("DISPLAY={} xdotool mousemove {} {} click 1", display, pixel.x, pixel.y));
    }
    void SavePicture(const std::filesystem::path& file) const {
        Ffmpeg(fmt::format("-f x11grab -draw_mouse 0 -i {} -frames:v 1", display), file);
    }
    /// Keys go to the window under the pointer, which is moved onto it first.
    void Type(const std::string& text) const {
        Shell(fmt::format("DISPLAY={} xdotool mousemove 2 2 type {}", display, Quote(text)));
    }

    /// One automation command, its arguments quoted for the shell.
    nlohmann::json Ask(const std::string& command, const std::vector<std::string>& arguments = {}) const {
        std::string line = fmt::format("/usr/bin/python3 {}/automation_client.py {} {}", JOURNEYS, port, command);
        for (const std::string& argument : arguments) line += " " + Quote(argument);
        return nlohmann::json::parse(Shell(line + " 2>&1"));
    }

    /// Waits until a button of this name is shown.
    bool Shows(const std::string& button, std::chrono::seconds patience = std::chrono::seconds(60)) const {
        return Eventually([&] { return Answers("checkUI", {"button", button}); }, patience);
    }
    /// Clicks a button through the automation server, once it is there.
    bool Press(const std::string& button, std::chrono::seconds patience = std::chrono::seconds(60)) const {
        return Eventually([&] { return Answers("clickButton", {"button", button}); }, patience);
    }

    /// What the program wrote to its standard error so far.
    std::string Errors() const { return program->Errors(); }

    std::filesystem::path data;
    std::string display;
    const std::uint16_t port = FreePort();
    std::unique_ptr<Process> program;

private:
    bool Answers(const std::string& command, const std::vector<std::string>& arguments) const {
        try {
            return Ask(command, arguments).dump().find("\"True\"") != std::string::npos;
        } catch (const std::exception&) {
            return false;  // It does not listen yet, or no more.
        }
    }
};

}  // namespace test
