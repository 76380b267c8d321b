/*
 * Starts the X servers and the test PC program as child processes and talks to them through their
 * output, a command file and signals. A PeerScreen must be up first, as PcPeer puts the screens'
 * display names on the program's command line; its constructor then returns once the program has
 * printed its port. From there tests build the signalling address, append command lines, and read
 * refusals back out of the same output, which the destructor turns into test failures.
 */
#include "PcPeer.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace test {

PeerScreen::PeerScreen(int width, int height)
    : _server(std::make_unique<Process>(
          fmt::format("Xvfb -displayfd 1 -screen 0 {}x{}x24 -nolisten tcp -noreset -nocursor", width, height))) {
    // The server takes a free display itself and names it, so that tests side by side never meet.
    if (!Eventually([this] { return _server->Output().ends_with('\n') || !_server->IsRunning(); }) ||
        !_server->IsRunning()) {
        throw std::runtime_error("Xvfb does not start: " + _server->Errors());
    }
    _name = fmt::format(":{}", std::stoi(_server->Output()));
    // A printed number does not prove that clients get in, so a real one has to connect first.
    if (!Eventually([this] { return Shell("xdpyinfo -display " + _name + " >/dev/null 2>&1; echo $?") == "0\n"; },
                    std::chrono::seconds(10))) {
        throw std::runtime_error("Xvfb does not answer on " + _name);
    }
}

PeerScreen::~PeerScreen() {
    _server->Signal(SIGTERM);
    (void)Eventually([this] { return !_server->IsRunning(); });
}

std::string PeerScreen::Run(const std::string& command) const {
    return Shell("DISPLAY=" + _name + " " + command);
}

std::pair<int, int> PeerScreen::Pointer() const {
    // Both stay -1 when the output does not match, a place that no pointer can have.
    int x = -1, y = -1;
    std::sscanf(Run("xdotool getmouselocation").c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
}

PcPeer::PcPeer(const Options& options) : PcPeer(options, {}) {}

PcPeer::PcPeer(const Options& options, const std::filesystem::path& kept) {
    std::string monitors;
    for (const PeerScreen* screen : options.monitors) monitors += (monitors.empty() ? "" : ",") + screen->Name();
    const auto state = kept.empty() ? _folder / "paired" : kept;
    // A kept file that exists is left alone, so pairings from an earlier run count and
    // options.paired is ignored.
    if (kept.empty() || !std::filesystem::exists(kept)) {
        std::ofstream(state) << fmt::format("{}\n", fmt::join(options.paired, "\n"));
    }
    // Made empty before the program starts, so that the path it is given exists.
    std::ofstream(_folder / "commands").flush();
    std::string command = fmt::format("{} --monitors {} --pin {} --state {} --commands {}", PCSTREAM_PEER, monitors,
                                      options.pin, state.string(), (_folder / "commands").string());
    if (options.port) command += fmt::format(" --port {}", options.port);
    if (options.ownAddress) command += " --host auto";
    if (!options.fail.empty()) command += " --fail " + options.fail;
    if (options.stamp) command += " --stamp";
    if (options.paint) command += " --paint";
    if (options.animate) command += " --animate";
    if (options.h265) command += " --h265";
    if (options.pcm) command += " --pcm";
    _process = std::make_unique<Process>(command);
    if (!Eventually([this] {
            return _process->Output().starts_with("port ") && _process->Output().find('\n') != std::string::npos;
        })) {
        throw std::runtime_error("the test PC does not start: " + _process->Errors());
    }
    // Skips the five characters of "port ": "port 40123" gives 40123, and with ownAddress a second
    // word gives the address.
    std::istringstream said(_process->Output().substr(5));
    said >> _port;
    if (options.ownAddress) said >> _ip;
}

PcPeer::~PcPeer() {
    if (_refusalsExpected) return;
    try {
        for (const std::string& reason : Refusals()) ADD_FAILURE() << "the test PC refused " << reason;
    } catch (const std::runtime_error&) {
        // Its output is gone: a copy of this object in the app's process has ended it, and checked it there.
    }
}

std::vector<std::string> PcPeer::Refusals() const {
    std::vector<std::string> reasons;
    std::istringstream lines(_process->Output());
    for (std::string line; std::getline(lines, line);) {
        // The prefix is 14 characters long; what follows it is the reason.
        if (line.starts_with("off the wire: ")) reasons.push_back(line.substr(14));
    }
    return reasons;
}

std::string PcPeer::SignalingUrl(const std::string& uuid) const {
    return fmt::format("ws://{}:{}/v1/ws/signaling?uuid={}", _ip, _port, uuid);
}

void PcPeer::Command(const std::string& line) const {
    // Closing the temporary stream flushes it, so the whole line is in the file when this returns.
    std::ofstream(_folder / "commands", std::ios::app) << line << '\n';
}

void PcPeer::Kill() {
    _process->Signal(SIGKILL);
    (void)_process->Wait();
}

}  // namespace test
