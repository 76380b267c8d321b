#include "peers/samba/SambaServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Process.h"

extern char** environ;

namespace test {
namespace {

bool Accepts(uint16_t port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool connected = connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(sock);
    return connected;
}

bool Accepts(const std::filesystem::path& socketPath) {
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    socketPath.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected = connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(sock);
    return connected;
}

}  // namespace

bool SambaServer::IsInstalled() {
    return access("/usr/sbin/smbd", X_OK) == 0 && access("/usr/bin/pdbedit", X_OK) == 0;
}

SambaServer::SambaServer() : _port(FreePort()) {
    const std::string script = ZORVIX_PEERS "/samba/start-samba";
    const std::string folder = _folder.Path().string();
    const std::string port = std::to_string(_port);
    const std::string log = folder + "/server.out";
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(script.c_str()), const_cast<char*>(folder.c_str()),
                    const_cast<char*>(port.c_str()), nullptr};
    const int failed = posix_spawn(&_id, script.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) throw std::runtime_error("start-samba could not be started");
    // smbd and the RPC daemon start side by side, and a list of shares goes through the daemon's srvsvc pipe: until
    // that accepts, smbd answers such a list with "No such file or directory".
    const std::filesystem::path shareLister = _folder.Path() / "state/ncalrpc/np/srvsvc";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Accepts(_port) || !Accepts(shareLister)) {
        if (std::chrono::steady_clock::now() > deadline || waitpid(_id, nullptr, WNOHANG) == _id) {
            throw std::runtime_error("Samba did not start: " + ReadFile(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

SambaServer::~SambaServer() {
    Kill();
}

void SambaServer::Signal(int signal) const {
    if (_id <= 0) return;
    kill(-_id, signal);
    if (signal == SIGSTOP) WaitUntilStopped(_id, true);
}

void SambaServer::Kill() {
    if (_id <= 0) return;
    kill(-_id, SIGKILL);
    waitpid(_id, nullptr, 0);
    _id = -1;
    // Its children may outlive the leader by a moment; the session is gone once none answers.
    for (int attempt = 0; attempt < 100 && Accepts(_port); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

double SambaServer::CpuSeconds() const {
    // Every process of its session; a process that served a connection and ended is counted in its parent's
    // children's times once reaped, which smbd does as soon as it ends.
    long ticks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto end = stat.rfind(')');
        if (end == std::string::npos) continue;
        // After the name: state, parent, group, session, ..., and the four times as the 12th to the 15th.
        std::istringstream fields(stat.substr(end + 2));
        std::string field;
        long session = 0;
        for (int index = 0; index < 3; ++index) fields >> field;
        fields >> session;
        if (session != _id) continue;
        for (int index = 4; index < 11; ++index) fields >> field;
        long user = 0, system = 0, childrenUser = 0, childrenSystem = 0;
        fields >> user >> system >> childrenUser >> childrenSystem;
        ticks += user + system + childrenUser + childrenSystem;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string SambaServer::Host() const {
    return "127.0.0.1:" + std::to_string(_port);
}

std::string SambaServer::Log() const {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.Path() / "log")) {
        if (entry.is_regular_file()) all += ReadFile(entry.path());
    }
    return all + ReadFile(_folder.Path() / "server.out");
}

}  // namespace test
