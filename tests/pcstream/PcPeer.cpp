#include "PcPeer.h"

#include <csignal>
#include <fstream>
#include <stdexcept>

namespace test {

PeerScreen::PeerScreen(int width, int height) {
    for (int display = 141; display <= 149 && !_server; ++display) {
        if (std::filesystem::exists(fmt::format("/tmp/.X{}-lock", display))) continue;  // Another's.
        auto server = std::make_unique<Process>(
            fmt::format("Xvfb :{} -screen 0 {}x{}x24 -nolisten tcp -noreset -nocursor", display, width, height));
        const std::string name = fmt::format(":{}", display);
        if (Eventually(
                [&] {
                    return !server->IsRunning() ||
                           Shell("xdpyinfo -display " + name + " >/dev/null 2>&1; echo $?") == "0\n";
                },
                std::chrono::seconds(10)) &&
            (std::this_thread::sleep_for(std::chrono::milliseconds(50)), server->IsRunning())) {
            _server = std::move(server);
            _name = name;
        }
    }
    if (!_server) throw std::runtime_error("no free display from :141 to :149");
}

PeerScreen::~PeerScreen() {
    _server->Signal(SIGTERM);
    (void)Eventually([this] { return !_server->IsRunning(); });
}

std::string PeerScreen::Run(const std::string& command) const {
    return Shell("DISPLAY=" + _name + " " + command);
}

std::pair<int, int> PeerScreen::Pointer() const {
    int x = -1, y = -1;
    std::sscanf(Run("xdotool getmouselocation").c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
}

PcPeer::PcPeer(const Options& options) : PcPeer(options, {}) {}

PcPeer::PcPeer(const Options& options, const std::filesystem::path& kept) {
    std::string monitors;
    for (const PeerScreen* screen : options.monitors) monitors += (monitors.empty() ? "" : ",") + screen->Name();
    const auto state = kept.empty() ? _folder / "paired" : kept;
    if (kept.empty() || !std::filesystem::exists(kept)) {
        std::ofstream(state) << fmt::format("{}\n", fmt::join(options.paired, "\n"));
    }
    std::ofstream(_folder / "commands").flush();
    std::string command = fmt::format("{} --monitors {} --pin {} --state {} --commands {}", PCSTREAM_PEER, monitors,
                                      options.pin, state.string(), (_folder / "commands").string());
    if (!options.fail.empty()) command += " --fail " + options.fail;
    if (options.stamp) command += " --stamp";
    if (options.paint) command += " --paint";
    if (options.animate) command += " --animate";
    if (options.port) command += fmt::format(" --port {}", options.port);
    _process = std::make_unique<Process>(command);
    if (!Eventually([this] {
            return _process->Output().starts_with("port ") && _process->Output().find('\n') != std::string::npos;
        })) {
        throw std::runtime_error("the test PC does not start: " + _process->Errors());
    }
    _port = std::stoi(_process->Output().substr(5));
}

std::string PcPeer::SignalingUrl(const std::string& uuid) const {
    return fmt::format("ws://127.0.0.1:{}/v1/ws/signaling?uuid={}", _port, uuid);
}

void PcPeer::Command(const std::string& line) const {
    std::ofstream(_folder / "commands", std::ios::app) << line << '\n';
}

void PcPeer::Kill() {
    _process->Signal(SIGKILL);
    (void)_process->Wait();
}

}  // namespace test
