#pragma once

#include <string>

#include "platform/core/Event.h"

/// The push channel: one GraphQL subscription, over the real-time WebSocket protocol with the sub-protocol
/// "graphql-ws", to the user's own channel "user_" + uid. Every data message's payload is raised on the main thread
/// as `OnReceivedMessage`.
///
/// The endpoint is the setting "PushEndpoint", an "https://" address; while it is empty nothing connects, and friend
/// requests still come with their poll. The connection is made once a process and not made again after it ends.
/// Any thread may call these; the connection's own work runs on its thread, and hands over through `UIThread`.
namespace RidizuZO::EventLoopUtil {

/// Starts the subscription once a process. A failure is logged, and nothing retries.
void StartSubAndConsumeData(const std::string& token, const std::string& channel);
/// Ends the subscription.
void StopEventLoop();

/// The address that the connection goes to, which carries the token: it is never logged.
std::string ConnectionAddress(const std::string& endpoint, const std::string& token);
/// The message that starts the subscription.
std::string SubscriptionMessage(const std::string& endpoint, const std::string& token, const std::string& channel);

/// Main thread.
inline platform::Event<const std::string&> OnReceivedMessage;

}  // namespace RidizuZO::EventLoopUtil
