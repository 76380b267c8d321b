#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "platform/net/HttpMessage.h"

namespace platform {

struct HttpCredentials {
    std::string user;
    std::string password;
};

struct HttpRequest {
    std::string url;  ///< http or https. Any other scheme fails, also at the end of a redirect.
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    std::optional<HttpCredentials> credentials;  ///< Never sent to another host.
    /// Basic is sent with the first request. Otherwise the request goes without them, and they answer the server's
    /// challenge, in Basic or Digest, as it asks.
    bool sendCredentialsFirst = true;
    bool useProxy = true;                              ///< The system's proxy, for any host but this one.
    std::optional<std::chrono::milliseconds> timeout;  ///< For the whole exchange. The client's when absent.
    std::size_t maxBodySize = std::size_t{1} << 30;    ///< A longer answer, once inflated, fails the request.
    /// Called on the sending thread with each part of the body of an answer of 2xx as it arrives, inflated; the
    /// response still holds the whole body. Not for the answers of a login's challenge or of a redirect. It must not
    /// throw.
    std::function<void(std::string_view)> onSuccessBody;
};

struct HttpResponse {
    enum class Outcome { Answered, Failed, TimedOut, Cancelled, TooLarge };

    Outcome outcome = Outcome::Failed;
    int status = 0;  ///< 0 unless answered.
    HttpHeaders headers;
    std::string body;   ///< Already inflated.
    std::string error;  ///< Why this is no success, for the log. It holds no credentials.

    /// An answer came, with a status of 2xx.
    bool IsSuccess() const { return status >= 200 && status < 300; }
};

/// A request that runs on a thread of its own, for callers that must not block. Letting go of it cancels it.
///
///     auto request = client.Start({.url = url});
///     while (!request.IsDone()) co_await NextFrame();
///     if (request.Response().IsSuccess()) ...
class PendingRequest {
public:
    PendingRequest() = default;
    PendingRequest(PendingRequest&&) noexcept = default;
    PendingRequest& operator=(PendingRequest&& other) noexcept;
    /// Cancels the request if it still runs. Its thread ends elsewhere: the caller, often the main thread in a
    /// frame, never waits for it, not even for the moment a finished one takes to end.
    ~PendingRequest();

    bool IsDone() const;

    /// Blocks until the request is done.
    const HttpResponse& Response() const { return _response.get(); }

    void Cancel() { _thread.request_stop(); }

private:
    friend class HttpClient;

    void LetGo();

    std::shared_future<HttpResponse> _response;
    std::jthread _thread;
};

/// Sends HTTP requests. It follows redirects and accepts gzip. Nothing throws: a failure is told by the response.
/// Any thread, and any number of them at once.
class HttpClient {
public:
    explicit HttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(100)) : _timeout(timeout) {}

    /// Blocks until the answer is complete, the time is up or the request is cancelled, by `cancel` or by the client.
    HttpResponse Send(HttpRequest request, std::stop_token cancel = {});
    HttpResponse Get(std::string url) { return Send({.url = std::move(url)}); }

    /// Returns at once. The request may outlive the client.
    [[nodiscard]] PendingRequest Start(HttpRequest request);

    /// Ends every request in flight as cancelled. Later requests run as usual.
    void CancelPendingRequests();

private:
    std::stop_token CurrentToken();

    const std::chrono::milliseconds _timeout;
    std::mutex _lock;
    std::stop_source _pending;  // Guarded by _lock. Replaced by each cancellation.
};

}  // namespace platform
