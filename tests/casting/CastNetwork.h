#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppRig.h"
#include "support/Process.h"

namespace test {

/// Two network namespaces joined by a pair of virtual interfaces, with multicast between them: the headset's, where
/// the app runs, and the sender's, where the control point does. Removed at the end.
class CastNetwork {
public:
    CastNetwork();
    ~CastNetwork();
    CastNetwork(const CastNetwork&) = delete;
    CastNetwork& operator=(const CastNetwork&) = delete;

    bool IsMade() const { return _isMade; }
    std::string Headset() const { return "zorvix-cast-headset-" + _tag; }
    std::string Sender() const { return "zorvix-cast-sender-" + _tag; }
    const std::string& SenderAddress() const { return _senderAddress; }
    /// The headset's end of the link.
    std::string HeadsetInterface() const { return "zca" + _tag; }

    /// Moves the calling thread, and the processes that it starts from now on, into the headset's namespace.
    bool EnterHeadset() const;

    /// `command` run in the sender's namespace, or in the headset's.
    std::string InSender(const std::string& command) const { return "ip netns exec " + Sender() + " " + command; }
    std::string InHeadset(const std::string& command) const { return "ip netns exec " + Headset() + " " + command; }

private:
    std::string _tag;
    std::string _senderAddress;
    bool _isMade = false;
};

/// The words, each quoted for the shell.
std::string Quoted(const std::vector<std::string>& words);

/// Runs our control point in the sender's namespace while the app runs frames, and returns what it printed. Fails
/// the test when it does not end within the patience, or ends with an error.
std::string ControlPoint(App& app, const CastNetwork& network, const std::vector<std::string>& words,
                         std::chrono::seconds patience = std::chrono::seconds(40));

/// One action on the renderer at `location`, and its output arguments; {"error": code} for a fault.
nlohmann::json Call(App& app, const CastNetwork& network, const std::string& location, const std::string& service,
                    const std::string& action, const std::vector<std::string>& arguments = {});

}  // namespace test
