/*
 * Opens a WebSocket whose address already carries the credentials, queues the message that starts
 * the subscription, and passes what comes back to the main thread. StartSubAndConsumeData builds
 * the address and the message from the same endpoint and token, then keeps the client for
 * StopEventLoop to end. Incoming text goes through HandleWebSocketMessage on the connection's
 * thread, and payloads cross to listeners through the UIThread queue. The client and its lock are
 * shared by starting and stopping; the message handlers touch neither.
 */
#include "rooms/push/EventLoopUtil.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"
#include "platform/net/WebSocketClient.h"
#include "rooms/api/DeviceApiReplies.h"

namespace RidizuZO::EventLoopUtil {
namespace {

using Json = nlohmann::ordered_json;

std::mutex clientLock;
std::unique_ptr<platform::WebSocketClient> client;  // Guarded by clientLock.
// Stays true after StopEventLoop, so a stopped channel cannot be started again in the same
// process.
std::atomic<bool> started = false;

// Replaces the first occurrence only, and leaves the text as it is when `from` is empty or not
// found.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    if (const std::size_t at = text.find(from); at != std::string::npos && !from.empty())
        text.replace(at, from.size(), to);
    return text;
}

/// The endpoint without its scheme.
std::string HostOf(const std::string& endpoint) {
    const std::size_t scheme = endpoint.find("://");
    return scheme == std::string::npos ? endpoint : endpoint.substr(scheme + 3);
}

// Used both in the address and in the start message, so the two carry the same host and token.
Json AwsRealTimeApiKeyHeader(const std::string& host, const std::string& token) {
    return {{"host", host}, {"Authorization", token}};
}

// The catch keeps malformed JSON from throwing into the socket's thread. It does not cover
// listeners, which run later on the main thread.
void HandleWebSocketMessage(std::string_view text) {
    LogHelper::Info("Received message: {}", deviceapi::WithoutSecrets(text));
    try {
        const Json message = Json::parse(text);
        if (!message.is_object() || !message.contains("type")) return LogHelper::Info("Received message without type");
        // A type that is not a string becomes empty and so matches no branch.
        const std::string type = message["type"].is_string() ? message["type"].get<std::string>() : "";
        if (type == "data") {
            LogHelper::Info("Received data");
            // The payload is handed on as JSON text: a string keeps its quotes, and a missing
            // payload arrives as "null".
            std::string payload = message.value("payload", Json()).dump();
            if (auto* main = UIThread::Singleton(); main && !payload.empty()) {
                main->Enqueue([payload = std::move(payload)] { OnReceivedMessage.Raise(payload); });
            }
        } else if (type == "start_ack") {
            LogHelper::Info("Received start_ack");
        }
    } catch (const std::exception& error) {
        LogHelper::Error("Error: {}", error.what());
    }
}

}  // namespace

std::string ConnectionAddress(const std::string& endpoint, const std::string& token) {
    std::string address = endpoint;
    if (address.starts_with("https://")) address = "wss://" + address.substr(8);
    // A stand-in on this machine speaks plain HTTP, and so plain WebSocket.
    else if (address.starts_with("http://"))
        address = "ws://" + address.substr(7);
    address = Replace(address, "appsync-api", "appsync-realtime-api");
    address = Replace(address, PlayerPrefsSetting::GetPushHostLabel(), PlayerPrefsSetting::GetPushRealtimeHostLabel());
    // The host here comes from the endpoint as configured, not from the rewritten real-time
    // address.
    const std::string header = AwsRealTimeApiKeyHeader(HostOf(endpoint), token).dump();
    // An endpoint that already has a query is extended with "&", so its own parameters survive.
    address += address.find('?') == std::string::npos ? "?" : "&";
    return address + "header=" + platform::crypto::ToBase64(header) + "&payload=" + platform::crypto::ToBase64("{}");
}

std::string SubscriptionMessage(const std::string& endpoint, const std::string& token, const std::string& channel) {
    const Json request{{"query", "subscription($name: String!) { subscribe(name: $name) { name data } }"},
                       {"variables", {{"name", channel}}}};
    // The request travels as a string inside the JSON, so its quotes are escaped by the outer
    // dump; "data" is not a nested object.
    const Json message{{"id", platform::crypto::NewUuid()},
                       {"payload",
                        {{"data", "\n" + request.dump(2) + "\n"},
                         {"extensions", {{"authorization", AwsRealTimeApiKeyHeader(HostOf(endpoint), token)}}}}},
                       {"type", "start"}};
    return message.dump();
}

void StartSubAndConsumeData(const std::string& token, const std::string& channel) {
    const std::string endpoint = PlayerPrefsSetting::GetPushEndpoint();
    if (endpoint.empty()) return LogHelper::Info("EventLoopUtil: no push endpoint, friend requests come with the poll");
    // Checked after the endpoint, so a call made while that is empty does not use up the one
    // start.
    if (started.exchange(true)) return LogHelper::Error("Error: the push channel was used already");

    platform::WebSocketHandlers handlers{
        .onOpen = [](const std::string&) { LogHelper::Info("EventLoopUtil Connected"); },
        .onMessage =
            [](std::string_view message, bool binary) {
                if (!binary) HandleWebSocketMessage(message);
            },
        .onError = [](const std::string& error) { LogHelper::Error("Error: {}", error); },
        .onClose = [](int code, const std::string&) { LogHelper::Error("Received close message {}", code); },
    };
    platform::WebSocketOptions options{.url = ConnectionAddress(endpoint, token), .subprotocols = {"graphql-ws"}};
    // Held until the subscription is queued, so StopEventLoop finds either no client or one that
    // has been given its message.
    std::scoped_lock lock(clientLock);
    client = std::make_unique<platform::WebSocketClient>(std::move(options), std::move(handlers));
    // Queued until the connection is open; nothing waits for an acknowledgement.
    client->Send(SubscriptionMessage(endpoint, token, channel));
}

void StopEventLoop() {
    std::unique_ptr<platform::WebSocketClient> ending;
    {
        std::scoped_lock lock(clientLock);
        // Leaves `client` null, so a second call, or one before any start, ends nothing.
        ending = std::move(client);
    }
    // Destroyed outside the lock, since it waits for the connection's thread, whose handlers take none.
}

}  // namespace RidizuZO::EventLoopUtil
