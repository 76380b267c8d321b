#include "peers/webdav/LighttpdServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {
namespace {

constexpr const char* Realm = "zorvix";

bool Accepts(std::uint16_t port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool isOpen = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return isOpen;
}

}  // namespace

LighttpdServer::LighttpdServer() : _port(FreePort()) {
    std::filesystem::create_directories(Folder());
    // The htdigest file holds MD5(user:realm:password).
    const std::string hash = Shell(fmt::format("printf %s {}:{}:{} | md5sum", User, Realm, Password)).substr(0, 32);
    WriteFile(_folder / "users", fmt::format("{}:{}:{}\n", User, Realm, hash));
    WriteFile(_folder / "lighttpd.conf", fmt::format(R"(server.document-root = "{0}/served"
server.bind = "127.0.0.1"
server.port = {1}
server.errorlog = "{0}/error.log"
server.modules = ("mod_webdav", "mod_auth", "mod_authn_file", "mod_accesslog")
accesslog.filename = "{0}/access.log"
webdav.activate = "enable"
auth.backend = "htdigest"
auth.backend.htdigest.userfile = "{0}/users"
auth.require = ("/" => ("method" => "digest", "algorithm" => "MD5", "realm" => "{2}", "require" => "valid-user"))
)",
                                                     _folder.Path().string(), _port, Realm));
    _process = std::make_unique<Process>("lighttpd -D -f " + Quote((_folder / "lighttpd.conf").string()));
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Accepts(_port)) return;
        if (!_process->IsRunning()) throw std::runtime_error("lighttpd ended: " + _process->Errors());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("lighttpd does not answer");
}

bool LighttpdServer::IsInstalled() {
    return std::system("command -v lighttpd >/dev/null") == 0;
}

std::string LighttpdServer::Log() const {
    return std::filesystem::exists(_folder / "access.log") ? ReadFile(_folder / "access.log") : "";
}

}  // namespace test
