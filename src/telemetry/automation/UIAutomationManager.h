#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/SceneSingleton.h"
#include "platform/net/WebSocketServer.h"

namespace RidizuZO {

/// Lets a test rig drive the interface over a WebSocket at "/UIAuto". It exists only when the app was started with
/// --automation. docs/AUTOMATION.md lists the commands.
///
/// Each message is {"version", "type", "values"}, and so is each answer. Commands are read on the server's thread and
/// carried out on the main one, in order, once the app has started up.
class UIAutomationManager final : public SceneSingleton<UIAutomationManager> {
public:
    using Json = nlohmann::ordered_json;
    /// Sends the values of an answer to whoever asked.
    using Reply = std::function<void(Json values)>;

    /// Throws std::runtime_error when it cannot listen there.
    UIAutomationManager(const std::string& address, std::uint16_t port);

    std::uint16_t Port() const { return _server.Port(); }

    /// These take a while. A new one stops the last of its kind, which then never answers.
    void FindItem(const std::string& name, const Reply& reply);
    void VideoTypePlayTest(const std::string& path, const Reply& reply);
    void VideoFPSTest(const std::string& path, const Reply& reply);

private:
    void Restart(RoutineHandle& slot, Routine routine);

    WebSocketServer _server;
    RoutineHandle _findItemCoroutine;
    RoutineHandle _videoTypeCoroutine;
    RoutineHandle _videoFPSCoroutine;
};

}  // namespace RidizuZO
