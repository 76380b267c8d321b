#include "support/Process.h"

#include <csignal>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

/// Each port that a test takes is locked, in a folder that all tests of the machine share, for as long as the test
/// runs: two tests that run at once would otherwise both find a port free before either has started the program that
/// listens on it.
bool Reserve(uint16_t port) {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zorvix-test-ports";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const int file = open((folder / std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) return true;                             // Without the folder the bind alone decides.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return true;  // Left open: the lock ends with this process.
    close(file);
    return false;
}

/// The state letter and the process group in /proc/ID/stat, or nothing once it is gone. The name before them may
/// hold spaces and parentheses, so they are read after its last parenthesis.
std::optional<std::pair<char, pid_t>> StateOf(const std::filesystem::path& stat) {
    std::ifstream stream(stat);
    const std::string line{std::istreambuf_iterator<char>(stream), {}};
    const auto name = line.rfind(')');
    if (name == std::string::npos) return std::nullopt;
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
    if (!(std::istringstream(line.substr(name + 1)) >> state >> parent >> group)) return std::nullopt;
    return std::pair{state, group};
}

bool HasStopped(pid_t id) {
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", id), gone)) {
        const auto state = StateOf(task.path() / "stat");
        if (state && state->first != 'T' && state->first != 't' && state->first != 'Z' && state->first != 'X')
            return false;
    }
    return true;
}

bool GroupHasStopped(pid_t group) {
    std::error_code unreadable;
    for (const auto& process : std::filesystem::directory_iterator("/proc", unreadable)) {
        const std::string name = process.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto state = StateOf(process.path() / "stat");
        if (state && state->second == group && !HasStopped(std::stoi(name))) return false;
    }
    return true;
}

}  // namespace

void WaitUntilStopped(pid_t id, bool wholeGroup) {
    (void)Eventually([&] { return wholeGroup ? GroupHasStopped(id) : HasStopped(id); }, std::chrono::seconds(10));
}

uint16_t FreePort() {
    int lowest = 32768;  // Where the system's own ports begin, unless it says otherwise.
    std::istringstream(ReadFile("/proc/sys/net/ipv4/ip_local_port_range")) >> lowest;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> ports(1024, lowest - 1);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto port = static_cast<uint16_t>(ports(random));
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        const bool isFree = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(socket);
        if (isFree && Reserve(port)) return port;
    }
    throw std::runtime_error("No port is free");
}

Process::Process(const std::string& command) {
    WriteFile(_folder / "output", "");
    WriteFile(_folder / "errors", "");
    const std::string line = fmt::format("exec {} >{} 2>{}", command, Quote((_folder / "output").string()),
                                         Quote((_folder / "errors").string()));
    _id = fork();
    if (_id < 0) throw std::runtime_error("Cannot start " + command);
    if (_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
        std::_Exit(127);
    }
}

Process::~Process() {
    if (!IsRunning()) return;
    Signal(SIGKILL);
    waitpid(_id, nullptr, 0);
}

void Process::Signal(int signal) const {
    if (_exitCode >= 0) return;
    kill(_id, signal);
    if (signal == SIGSTOP) WaitUntilStopped(_id);
}

bool Process::IsRunning() {
    int status = 0;
    if (_exitCode < 0 && waitpid(_id, &status, WNOHANG) == _id) {
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return _exitCode < 0;
}

int Process::Wait() {
    if (!Eventually([this] { return !IsRunning(); })) throw std::runtime_error("The program does not end");
    return _exitCode;
}

VirtualDisplay::VirtualDisplay() : _server("Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset") {
    if (!Eventually([this] { return _server.Output().ends_with('\n'); })) {
        throw std::runtime_error("Xvfb does not start: " + _server.Errors());
    }
    setenv("DISPLAY", fmt::format(":{}", std::stoi(_server.Output())).c_str(), true);
    unsetenv("WAYLAND_DISPLAY");
}

VirtualDisplay::~VirtualDisplay() {
    unsetenv("DISPLAY");
    _server.Signal(SIGTERM);  // Lets it remove its socket.
    (void)Eventually([this] { return !_server.IsRunning(); });
}

void VirtualDisplay::SavePicture(const std::filesystem::path& file) const {
    Ffmpeg("-f x11grab -draw_mouse 0 -i $DISPLAY -frames:v 1", file);
}

uint32_t VirtualDisplay::ColorAt(int x, int y) const {
    const std::string pixel = Shell(fmt::format(
        "ffmpeg -v error -f x11grab -draw_mouse 0 -video_size 1x1 -i $DISPLAY+{},{} -frames:v 1 -f rawvideo "
        "-pix_fmt rgb24 -",
        x, y));
    return uint8_t(pixel.at(0)) << 16 | uint8_t(pixel.at(1)) << 8 | uint8_t(pixel.at(2));
}

}  // namespace test
