#include "platform/net/HttpClient.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/net/PeerAddress.h"

namespace platform {
namespace {

using Outcome = HttpResponse::Outcome;

constexpr const char* Schemes = "http,https";
constexpr long MaxRedirects = 10;
constexpr int PollMilliseconds = 1000;

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};

HttpResponse Failure(Outcome outcome, std::string error) {
    return {.outcome = outcome, .error = std::move(error)};
}

bool BreaksLine(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

/// The connections and name lookups that every exchange of the process shares, so that requests to one server reuse
/// a kept-alive connection instead of opening one each.
class SharedConnections {
public:
    /// This process's own. A forked child holds its parent's sockets, and a kept-alive connection that both went on
    /// using would carry their requests and answers mixed, each reading what the other was sent: so a process never
    /// takes up the connections of the one it was forked from, and leaves them to it. Those stay reachable through
    /// its own, never closed here, since closing a connection can write to it.
    static CURLSH* Handle() {
        static std::atomic<SharedConnections*> current = nullptr;
        const pid_t process = getpid();
        SharedConnections* seen = current.load(std::memory_order_acquire);
        while (!seen || seen->_process != process) {
            auto made = std::make_unique<SharedConnections>(process, seen);
            if (current.compare_exchange_weak(seen, made.get(), std::memory_order_acq_rel)) {
                return made.release()->_share.get();
            }
        }
        return seen->_share.get();
    }

    SharedConnections(pid_t process, const SharedConnections* parents) : _process(process), _parents(parents) {
        curl_share_setopt(_share.get(), CURLSHOPT_LOCKFUNC, &SharedConnections::Lock);
        curl_share_setopt(_share.get(), CURLSHOPT_UNLOCKFUNC, &SharedConnections::Unlock);
        curl_share_setopt(_share.get(), CURLSHOPT_USERDATA, this);
        curl_share_setopt(_share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(_share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) noexcept {
        static_cast<SharedConnections*>(self)->_locks.at(data).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) noexcept {
        static_cast<SharedConnections*>(self)->_locks.at(data).unlock();
    }

    const pid_t _process;
    [[maybe_unused]] const SharedConnections* const _parents;  // Kept, never used.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> _locks;
    std::unique_ptr<CURLSH, Releaser<curl_share_cleanup>> _share{curl_share_init()};
};

/// One exchange. It is driven through a multi handle because only the wait of that can be woken from outside.
class Transfer {
public:
    explicit Transfer(const HttpRequest& request) : _request(request) {
        Set(CURLOPT_URL, request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, Schemes);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, Schemes);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L);  // A cancellation does not wait for a name to resolve.
        Set(CURLOPT_NOPROXY, request.useProxy ? "localhost,127.0.0.1,::1" : "*");
        Set(CURLOPT_ACCEPT_ENCODING, "gzip");
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
        Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_SHARE, SharedConnections::Handle());
        if (IsOutsideOnly(request)) {
            Set(CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnConnecting);
            Set(CURLOPT_OPENSOCKETDATA, this);
        }
        SetMethod();
        SetHeaders();
        curl_multi_add_handle(_multi.get(), _easy.get());
    }

    ~Transfer() { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    HttpResponse Run(const std::stop_token& byCaller, const std::stop_token& byClient) {
        const auto wake = [this] { curl_multi_wakeup(_multi.get()); };
        const std::stop_callback wakeForCaller(byCaller, wake);
        const std::stop_callback wakeForClient(byClient, wake);
        while (!byCaller.stop_requested() && !byClient.stop_requested()) {
            int count = 0;
            if (const auto code = curl_multi_perform(_multi.get(), &count); code != CURLM_OK) {
                return Failure(Outcome::Failed, curl_multi_strerror(code));
            }
            if (const CURLMsg* done = curl_multi_info_read(_multi.get(), &count)) return Finish(done->data.result);
            curl_multi_poll(_multi.get(), nullptr, 0, PollMilliseconds, nullptr);
        }
        return Failure(Outcome::Cancelled, "The request was cancelled");
    }

private:
    void Set(CURLoption option, auto value) { curl_easy_setopt(_easy.get(), option, value); }

    void SetMethod() {
        if (!_request.body.empty() || _request.method == "POST") {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
            Set(CURLOPT_POSTFIELDS, _request.body.data());
        }
        if (_request.method == "HEAD") {
            Set(CURLOPT_NOBODY, 1L);
        } else if (_request.method != "POST") {
            Set(CURLOPT_CUSTOMREQUEST, _request.method.c_str());
        }
    }

    void SetHeaders() {
        bool isTyped = false;
        for (const auto& [name, value] : _request.headers) {
            _headers.reset(curl_slist_append(_headers.release(), fmt::format("{}: {}", name, value).c_str()));
            isTyped = isTyped || strings::EqualsIgnoreCase(name, "Content-Type");
        }
        // curl names a type for whatever it posts, nothing included; a request without a body has no type.
        if (_request.body.empty() && !isTyped) {
            _headers.reset(curl_slist_append(_headers.release(), "Content-Type:"));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
        if (_request.credentials) {
            Set(CURLOPT_USERNAME, _request.credentials->user.c_str());
            Set(CURLOPT_PASSWORD, _request.credentials->password.c_str());
            // With two methods allowed, curl waits for the challenge and answers in the one that it names.
            Set(CURLOPT_HTTPAUTH, _request.sendCredentialsFirst ? CURLAUTH_BASIC : CURLAUTH_BASIC | CURLAUTH_DIGEST);
        }
    }

    /// A request to another machine goes on to no address of this one: a redirect there, or a name that resolves
    /// there, would make the server of another machine a caller of this machine's own servers. Where a proxy of the
    /// system carries the request, the proxy is what is connected to, and it decides.
    static bool IsOutsideOnly(const HttpRequest& request) {
        const auto host = peer::HostOf(request.url);
        if (!host || peer::IsThisMachine(*host)) return false;
        if (!request.useProxy) return true;
        return std::ranges::none_of(std::array{"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"},
                                    [](const char* name) { return std::getenv(name) != nullptr; });
    }

    /// Called with the address of each connection that is about to be made, for redirects too; an address of this
    /// machine is never connected to.
    static curl_socket_t OnConnecting(void* transfer, curlsocktype, curl_sockaddr* address) noexcept {
        if (peer::IsThisMachine(peer::Numeric(&address->addr))) {
            static_cast<Transfer*>(transfer)->_wasLedHere = true;
            return CURL_SOCKET_BAD;
        }
        return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static std::size_t OnBody(char* bytes, std::size_t, std::size_t count, void* transfer) noexcept {
        auto& self = *static_cast<Transfer*>(transfer);
        if (count > self._request.maxBodySize - self._body.size()) return 0;
        try {
            self._body.append(bytes, count);
            if (self._request.onSuccessBody && self.IsSuccess()) self._request.onSuccessBody({bytes, count});
            return count;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }

    /// The status of the answer whose body arrives, which curl knows by then.
    bool IsSuccess() const {
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status < 300;
    }

    HttpResponse Finish(CURLcode code) {
        if (code == CURLE_OPERATION_TIMEDOUT) return Failure(Outcome::TimedOut, curl_easy_strerror(code));
        if (code == CURLE_WRITE_ERROR) return Failure(Outcome::TooLarge, "The answer is too large");
        if (_wasLedHere) return Failure(Outcome::Failed, "The server sent the request on to this machine");
        if (code != CURLE_OK) return Failure(Outcome::Failed, curl_easy_strerror(code));

        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        HttpResponse response{
            .outcome = Outcome::Answered, .status = static_cast<int>(status), .body = std::move(_body)};
        constexpr int AfterRedirects = -1;
        for (curl_header* field = nullptr;
             (field = curl_easy_nextheader(_easy.get(), CURLH_HEADER, AfterRedirects, field));) {
            response.headers.emplace_back(field->name, field->value);
        }
        if (!response.IsSuccess()) response.error = fmt::format("HTTP status {}", status);
        return response;
    }

    const HttpRequest& _request;
    bool _wasLedHere = false;
    std::string _body;
    std::unique_ptr<curl_slist, Releaser<curl_slist_free_all>> _headers;
    std::unique_ptr<CURLM, Releaser<curl_multi_cleanup>> _multi{curl_multi_init()};
    std::unique_ptr<CURL, Releaser<curl_easy_cleanup>> _easy{curl_easy_init()};
};

HttpResponse Exchange(const HttpRequest& request, const std::stop_token& byCaller, const std::stop_token& byClient) {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) return Failure(Outcome::Failed, curl_easy_strerror(initialised));
    for (const auto& [name, value] : request.headers) {
        if (BreaksLine(name) || BreaksLine(value)) return Failure(Outcome::Failed, "A header holds a line break");
    }
    return Transfer(request).Run(byCaller, byClient);
}

}  // namespace

PendingRequest& PendingRequest::operator=(PendingRequest&& other) noexcept {
    if (this != &other) {
        LetGo();
        _response = std::move(other._response);
        _thread = std::move(other._thread);
    }
    return *this;
}

PendingRequest::~PendingRequest() {
    LetGo();
}

void PendingRequest::LetGo() {
    if (!_thread.joinable()) return;
    _thread.request_stop();
    // The pool's thread joins it, when the task that holds it is dropped there.
    ThreadPool::Shared().Post([thread = std::make_shared<std::jthread>(std::move(_thread))] {});
}

bool PendingRequest::IsDone() const {
    return _response.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

HttpResponse HttpClient::Send(HttpRequest request, std::stop_token cancel) {
    request.timeout = request.timeout.value_or(_timeout);
    return Exchange(request, cancel, CurrentToken());
}

PendingRequest HttpClient::Start(HttpRequest request) {
    request.timeout = request.timeout.value_or(_timeout);
    std::packaged_task<HttpResponse(std::stop_token)> task(
        [request = std::move(request), byClient = CurrentToken()](const std::stop_token& byCaller) {
            return Exchange(request, byCaller, byClient);
        });
    PendingRequest pending;
    pending._response = task.get_future();
    pending._thread = std::jthread(std::move(task));
    return pending;
}

void HttpClient::CancelPendingRequests() {
    std::stop_source cancelled;
    {
        const std::scoped_lock guard(_lock);
        cancelled.swap(_pending);
    }
    cancelled.request_stop();
}

std::stop_token HttpClient::CurrentToken() {
    const std::scoped_lock guard(_lock);
    return _pending.get_token();
}

}  // namespace platform
