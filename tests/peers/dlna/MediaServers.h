#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/Process.h"

namespace test {

/// Two network namespaces joined by a pair of virtual interfaces, each side with a route for multicast, since there
/// is no default route: a private network on which media servers may announce themselves. Removed at the end.
class PrivateNetwork {
public:
    /// With `isClientUp` false, the client's side has loopback alone until `BringUpClient`.
    explicit PrivateNetwork(const std::string& name, bool isClientUp = true);
    ~PrivateNetwork();
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    /// False, and a test skips, when this machine gives no right to make namespaces.
    bool IsMade() const { return _isMade; }
    std::string Server() const { return "zorvix-" + _name + "-server-" + _tag; }
    std::string Client() const { return "zorvix-" + _name + "-client-" + _tag; }
    std::string ServerInterface() const { return "z" + _name.substr(0, 3) + "a" + _tag; }
    std::string ClientInterface() const { return "z" + _name.substr(0, 3) + "b" + _tag; }
    const std::string& ServerAddress() const { return _serverAddress; }

    /// The client's link comes up, with its route for multicast: a network that joins late.
    bool BringUpClient() const;

    /// Moves the calling thread, and the threads that it starts from now on, into the client's namespace.
    bool EnterClient() const;

private:
    std::string _name;
    std::string _tag;
    std::string _serverAddress;
    bool _isMade = false;
};

struct MediaServerOptions {
    int port = 0;  ///< Its HTTP port; 0 for the server's usual one. Two servers of one host need two.
    /// How often it announces itself, in seconds; 0 for the test's usual pace. Its announcements' max-age follows from
    /// it: twice that and 10 s for minidlna, the interval itself for gerbera, which takes no less than 62.
    int announceSeconds = 0;
    bool seesNewFiles = false;  ///< minidlna lists files that come while it runs.
};

/// A real media server, minidlna or gerbera, on the server's side of a private network, serving one folder.
class MediaServer {
public:
    enum class Kind { Minidlna, Gerbera };

    using Options = MediaServerOptions;

    /// Waits until it lists as many videos and pictures, anywhere in its tree. Throws when it does not start.
    MediaServer(Kind kind, const PrivateNetwork& network, const std::filesystem::path& media, const std::string& name,
                const std::string& uuid, int items, Options options = {});
    ~MediaServer();

    static bool IsInstalled(Kind kind);

    /// The device description and the content directory's control address, as the client reaches them.
    std::string Location() const;
    std::string ControlUrl() const;
    /// A Browse of a container's children, as the client's side sends it; the SOAP answer's body, empty on failure.
    std::string Browse(const std::string& objectId, int start, int count) const;

    /// How many videos and pictures it lists, anywhere in its tree; -1 when it does not answer.
    int ItemCount() const;

    /// Ends it as a user would; it says goodbye on the network.
    void Stop();
    /// Sends it a signal: SIGKILL ends it as a crash would, without a goodbye.
    void Signal(int signal) const { _process->Signal(signal); }
    std::string Log() const;

private:
    Kind _kind;
    const PrivateNetwork& _network;
    TempFolder _folder;
    int _port;
    std::unique_ptr<Process> _process;
};

}  // namespace test
