#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// The stand-in for the PC program, serving folders of a temporary tree on port 8018 of a loopback address of its
/// own, so that tests can run side by side.
class PcPeer {
public:
    struct Options {
        std::vector<std::pair<std::string, std::filesystem::path>> shares;  ///< PC path, real folder.
        std::filesystem::path youtube;                                      ///< Fixture replies; none when empty.
        /// Runs it inside this network namespace, at `host` there, in place of a loopback address of its own.
        std::string network;
        /// Its address; without a network, one of the loopback that it picks when empty.
        std::string host;
        /// Also announces the program's DLNA media server under this name; only inside a namespace.
        std::string upnpName;
    };

    explicit PcPeer(const Options& options) : _network(options.network), _process(Command(options, _folder)) {
        const std::filesystem::path ready = _folder / "ready";
        if (!Eventually([&] { return std::filesystem::exists(ready) || !_process.IsRunning(); },
                        std::chrono::seconds(20))) {
            throw std::runtime_error("the PC stand-in did not start");
        }
        if (!std::filesystem::exists(ready)) throw std::runtime_error("the PC stand-in failed: " + _process.Errors());
        _host = ReadFile(ready);
    }

    /// A request that the headset would never send is a fault of the app's: the stand-in refuses it, and the test
    /// fails unless it said that it sends such requests itself.
    ~PcPeer() {
        if (_refusalsExpected) return;
        for (const auto& refused : Refusals()) ADD_FAILURE() << "the PC stand-in refused " << refused.dump();
    }
    PcPeer(const PcPeer&) = delete;
    PcPeer& operator=(const PcPeer&) = delete;

    const std::string& Host() const { return _host; }

    /// For a test that sends requests off the wire on purpose.
    void ExpectRefusals() { _refusalsExpected = true; }
    /// The requests refused so far, each with its reason as "refused".
    std::vector<nlohmann::ordered_json> Refusals() const {
        std::vector<nlohmann::ordered_json> refused;
        for (const auto& request : Requests()) {
            if (request.contains("refused")) refused.push_back(request);
        }
        return refused;
    }

    /// Changes how it behaves: {"mode": "down"}, {"fail": [{"path": ..., "status": 500}]}, {"probe_status": 200}.
    void Control(const nlohmann::ordered_json& change) const {
        Shell(InNetwork(_network) + "curl -sf -X POST --data-binary " + Quote(change.dump()) + " http://" + _host +
              ":8018/_control");
    }

    /// Every request so far, in order: method, path and query, body.
    std::vector<nlohmann::ordered_json> Requests() const {
        std::vector<nlohmann::ordered_json> requests;
        if (!std::filesystem::exists(_folder / "requests.jsonl")) return requests;
        const std::string text = ReadFile(_folder / "requests.jsonl");
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            requests.push_back(nlohmann::ordered_json::parse(text.substr(at, end - at)));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return requests;
    }

    /// How many requests to one path it has had so far; cheaper than `Requests` for a test that asks every frame.
    std::size_t CountTo(const std::string& path) const {
        if (!std::filesystem::exists(_folder / "requests.jsonl")) return 0;
        const std::string text = ReadFile(_folder / "requests.jsonl");
        const std::string key = "\"path\": \"" + path + "\"";
        std::size_t count = 0;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) ++count;
        return count;
    }

    /// The bodies of the requests to one path, in order.
    std::vector<std::string> BodiesTo(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& request : Requests()) {
            if (request["path"] == path && !request.contains("refused")) bodies.push_back(request["body"]);
        }
        return bodies;
    }

    void Stop() { _process.Signal(SIGKILL); }

private:
    static std::string InNetwork(const std::string& network) {
        return network.empty() ? "" : "ip netns exec " + network + " ";
    }

    static std::string Command(const Options& options, const TempFolder& folder) {
        const std::string host = options.host.empty() ? "auto" : options.host;
        std::string command = InNetwork(options.network) + "python3 " + Quote(std::string(PC_PEERS) + "/pc_server.py") +
                              " --host " + host + " --ready " + Quote((folder / "ready").string()) + " --log " +
                              Quote((folder / "requests.jsonl").string());
        for (const auto& [pcPath, real] : options.shares) {
            command += " --share " + Quote(pcPath + "=" + real.string());
        }
        if (!options.youtube.empty()) command += " --youtube " + Quote(options.youtube.string());
        if (!options.upnpName.empty()) command += " --upnp " + Quote(options.upnpName);
        return command;
    }

    TempFolder _folder;
    std::string _network;
    Process _process;
    std::string _host;
    bool _refusalsExpected = false;
};

}  // namespace test
