#include "peers/webdav/RcloneServer.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {
namespace {

bool Accepts(std::uint16_t port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool isOpen = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return isOpen;
}

}  // namespace

RcloneServer::RcloneServer() : _port(FreePort()) {
    std::filesystem::create_directories(Folder());
    Start();
}

bool RcloneServer::IsInstalled() {
    return std::system("command -v rclone >/dev/null") == 0;
}

void RcloneServer::StartKeepingListings(const std::string& time) {
    _process = std::make_unique<Process>("rclone serve webdav " + Quote(Folder().string()) +
                                         " --addr 127.0.0.1:" + std::to_string(_port) + " --user " + User + " --pass " +
                                         Password + " --dir-cache-time " + time + " --config /dev/null -v --log-file " +
                                         Quote((_folder / "rclone.log").string()));
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Accepts(_port)) return;
        if (!_process->IsRunning()) throw std::runtime_error("rclone ended: " + _process->Errors());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("rclone does not answer");
}

void RcloneServer::Kill() {
    // Also from the forked process of an app, which cannot wait for it: it is gone once its port is.
    _process->Signal(SIGKILL);
    for (int attempt = 0; attempt < 200 && Accepts(_port); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace test
