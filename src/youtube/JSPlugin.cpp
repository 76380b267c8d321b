#include "youtube/JSPlugin.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "browser/ScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Digests.h"
#include "foundation/helpers/LocalYoutubeServer.h"
#include "foundation/helpers/Paths.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Folders.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "youtube/NodeRunner.h"
#include "youtube/YoutubeManager.h"
#include "youtube/YoutubeReplies.h"

namespace RidizuZO {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr std::string_view ProgramName = "YoutubeQuestServer.cjs";

HttpClient& SharedClient() {
    static HttpClient client;
    return client;
}

/// The program and its published digest: from the device API host when one is set, else the copies that came with
/// the app. Both are checked the same way.
struct ProgramSource {
    std::string programUrl;
    std::string hashUrl;

    static ProgramSource Current() {
        const std::string host = PlayerPrefsSetting::GetDeviceApiHost();
        if (host.empty()) return {};
        return {host + "/s3/node/YoutubeQuestServer.cjs", host + "/s3/node/sha256.txt"};
    }

    std::future<std::string> FetchProgram() const { return Fetch(programUrl, ProgramName); }
    std::future<std::string> FetchHash() const { return Fetch(hashUrl, "YoutubeQuestServer.sha256"); }

private:
    static std::future<std::string> Fetch(const std::string& url, std::string_view packaged) {
        if (!url.empty()) return HelperScript::HttpRequest(url);
        return ThreadPool::Shared().Run([file = folders::Assets() / packaged] {
            auto text = files::Read(file);
            if (!text) throw std::runtime_error("Missing " + file.string());
            return std::move(*text);
        });
    }
};

template <class T>
bool IsReady(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

template <class T>
std::optional<T> TakeValue(std::future<T>& future) {
    try {
        return future.get();
    } catch (const std::exception& error) {
        LogHelper::Debug("The YouTube server program fetch failed: {}", error.what());
        return std::nullopt;
    }
}

bool MatchesDigest(std::string_view text, std::string_view published) {
    return strings::EqualsIgnoreCase(HelperScript::ComputeSHA256OfString(text), strings::Trim(published));
}

/// A listening socket on loopback at this port, or at a free one when another program holds it; -1 when neither
/// can be had. The server is handed the socket itself, so that no other program can take the port in between.
int ListenOnLoopback(int port) {
    const auto listenAt = [](int wanted) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<std::uint16_t>(wanted)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 128) == 0) return fd;
        ::close(fd);
        return -1;
    };
    if (const int fd = listenAt(port); fd >= 0) return fd;
    const int error = errno;
    const int fd = listenAt(0);
    if (fd < 0) {
        LogHelper::Error("The YouTube server cannot listen on 127.0.0.1:{}: {}", port, std::strerror(error));
        return -1;
    }
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    LogHelper::Warning("The YouTube server's port {} is taken ({}); it listens on {}", port, std::strerror(error),
                       ntohs(address.sin_port));
    return fd;
}

int PortOf(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

}  // namespace

std::string JSPlugin::ServerAddress() {
    return LocalYoutubeServer::Address();
}

JSPlugin::PendingRequest JSPlugin::GetHttpRequest2(std::string url, int seconds) {
    return Request("GET", std::move(url), seconds);
}

JSPlugin::PendingRequest JSPlugin::PostHttpRequest(std::string url, int seconds) {
    return Request("POST", std::move(url), seconds);
}

JSPlugin::PendingRequest JSPlugin::Request(std::string method, std::string url, int seconds, PendingRequest after) {
    return ThreadPool::Shared()
        .Run([method = std::move(method), url = std::move(url), seconds, after = std::move(after)] {
            if (after.valid()) after.wait();  // Bounded by that request's own time-out.
            HttpRequestResult result;
            const HttpResponse response = SharedClient().Send({.url = url,
                                                               .method = method,
                                                               .headers = {LocalYoutubeServer::SecretHeader()},
                                                               .timeout = std::chrono::seconds(seconds),
                                                               .maxBodySize = 64 << 20});
            if (response.outcome == HttpResponse::Outcome::Answered) {
                result.IsSuccess = true;
                result.Status = response.status;
                result.ResponseText = response.body;
            } else {
                result.IsTimedOut = response.outcome == HttpResponse::Outcome::TimedOut;
                result.Exception = response.error;
                LogHelper::Warning("NodeJS GetHttpRequest2 Failed,Task Url:{}, HttpRequestException:{}", url,
                                   response.error);
            }
            return result;
        })
        .share();
}

bool JSPlugin::IsDone(const PendingRequest& request) {
    return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void JSPlugin::SingletonAwake() {
    YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(this, &JSPlugin::OnCurrentYouTubeLoginMessageChanged);
    StartRoutine(LoadScriptAndStartNode());
}

Routine JSPlugin::LoadScriptAndStartNode() {
    if (std::exchange(isNodeExecuted, true)) co_return;
    if (PlayerPrefsSetting::GetYoutubeServerPort() <= 0) {
        LogHelper::Warning("The YouTube server has no port, and is not started");
        co_return;
    }
    // Nothing is sent to the site until its address is set; canned replies need none.
    if (PlayerPrefsSetting::GetYoutubeWebHost().empty() && PlayerPrefsSetting::GetYoutubeServerFixtures().empty()) {
        LogHelper::Warning("YouTube is off: the setting YoutubeWebHost is empty");
        _isSiteUnreachable = true;
        co_return;
    }
    const fs::path cached = fs::path(HelperScript::GetYouTubeUserPath()) / ProgramName;
    const ProgramSource source = ProgramSource::Current();

    auto hashRequest = source.FetchHash();
    co_await Until([&] { return IsReady(hashRequest); });
    const std::optional<std::string> published = TakeValue(hashRequest);

    std::optional<std::string> program = files::Read(cached);
    if (program && published && MatchesDigest(*program, *published)) {
        LogHelper::Info("node cjs Sha256 compare successfully.");
    } else {
        if (program && published) LogHelper::Info("node cjs updated,download begin.");
        auto download = source.FetchProgram();
        co_await Until([&] { return IsReady(download); });
        program = TakeValue(download);
        if (!program) {
            LogHelper::Info("Node ZIP file downloaded failed.");
            co_return;
        }
        // What the site's client would run has to be what was published; anything else is neither kept nor run.
        if (!published || !MatchesDigest(*program, *published)) {
            LogHelper::Error("The YouTube server program does not match its published SHA-256; it is not run.");
            co_return;
        }
        try {
            files::Replace(cached, *program);
            LogHelper::Info("Node ZIP file downloaded successfully.");
        } catch (const std::exception& error) {
            LogHelper::Error("Failed to load scripts from Node ZIP file: {}", error.what());
            co_return;
        }
    }

    const int socket = ListenOnLoopback(PlayerPrefsSetting::GetYoutubeServerPort());
    if (socket < 0) co_return;
    LocalYoutubeServer::SetPort(PortOf(socket));
    _isServerStopped = false;
    std::thread(&JSPlugin::StartNodeInBackground, this, std::move(*program), socket).detach();
    co_await WaitForNodeStart();
    if (_isServerStopped) {
        LogHelper::Error("nodejs _daemonThread Stopped");
        co_return;
    }
    LogHelper::Info("JS YouTube startUpJs Success!");
    SetCurrentYouTubeLoginState(YouTubeLoginState::NotLogin);
    StartRoutine(UpdateStates());
    SignIn();
}

void JSPlugin::StartNodeInBackground(std::string program, int socket) {
    // The thread shares nothing with the app but the program text, its socket, and the flag that tells its end.
    std::map<std::string, std::string> environment{{"YOUTUBESERVERPORT", std::to_string(LocalYoutubeServer::Port())},
                                                   {"YOUTUBESERVERLISTENFD", std::to_string(NodeRunner::GivenSocket)},
                                                   {"YOUTUBESERVERSECRETFD", std::to_string(NodeRunner::GivenSecret)}};
    if (const std::string fixtures = PlayerPrefsSetting::GetYoutubeServerFixtures(); !fixtures.empty())
        environment.emplace("YOUTUBESERVERFIXTURES", fixtures);
    const bool isSuccess =
        NodeRunner::JsStart(program, folders::Private() / ProgramName, environment,
                            folders::Data() / "Log" / "YoutubeServer.log", socket, LocalYoutubeServer::Secret());
    if (isSuccess) {
        LogHelper::Info("StartNodeInBackground Node.js server started successfully.");
    } else {
        LogHelper::Error("StartNodeInBackground Failed to start Node.js server.");
    }
    _isServerStopped = true;
}

Routine JSPlugin::WaitForNodeStart() {
    const std::string url = fmt::format("{}startUpJs?param={}&useQuest3={}", ServerAddress(),
                                        strings::PercentEncode(HelperScript::GetYouTubeUserPath()),
                                        HelperScript::GetDeviceInfo() == "Quest 3" ? "True" : "False");
    // Until it answers, whatever it answers is "not ready", a time-out included; only its end stops the wait.
    while (!_isServerStopped) {
        PendingRequest request = PostHttpRequest(url, 15);
        co_await Until([&] { return IsDone(request) || _isServerStopped; });
        if (_isServerStopped) co_return;
        const HttpRequestResult& result = request.get();
        if (result.IsSuccess && result.ResponseText == ReadyAnswer) co_return;
        const bool isUnreachable = result.IsSuccess && strings::Contains(*result.ResponseText, "cannot be reached");
        if (std::exchange(_isSiteUnreachable, isUnreachable) != isUnreachable && isUnreachable)
            LogHelper::Warning("The YouTube server cannot reach the site: {}", *result.ResponseText);
        co_await Delay(1.0);
    }
}

void JSPlugin::SetCurrentYouTubeLoginState(YouTubeLoginState state) {
    const YouTubeLoginState before = YouTubeAccount::CurrentYouTubeLoginState.exchange(state);
    if (before != state && state == YouTubeLoginState::SUCCESS)
        ZorvixEventTrackManager::UploadEventWithoutValue("youtube_signin");
    YouTubeAccount::YouTubeLoginMessageEvent.Raise(before, state);
}

void JSPlugin::SignIn() {
    if (CurrentYouTubeLoginState() != YouTubeLoginState::NotLogin) return;
    // Each request has a connection of its own, and the server takes them as they come: sent at once, a sign-in right
    // after a sign-out can reach it first, find the user still signed in, and be undone by the sign-out behind it.
    Request("POST", ServerAddress() + "signIn", 15, _signOut);
}

void JSPlugin::SignOut() {
    if (CurrentYouTubeLoginState() != YouTubeLoginState::SUCCESS) return;
    _signOut = PostHttpRequest(ServerAddress() + "signOut", 15);
    ++_signOuts;
    SetCurrentYouTubeLoginState(YouTubeLoginState::NotLogin);
    ZorvixEventTrackManager::UploadEventWithoutValue("youtube_signout");
}

Routine JSPlugin::UpdateStates() {
    const std::string url = ServerAddress() + "getloginStatus";
    while (!_isServerStopped) {
        if (_signOut.valid()) co_await Until([&] { return IsDone(_signOut); });
        const int signOuts = _signOuts;
        PendingRequest request = GetHttpRequest2(url, 15);
        co_await Until([&] { return IsDone(request); });
        const HttpRequestResult& result = request.get();
        if (signOuts != _signOuts) continue;  // Asked before the sign-out reached the server; the next one asks anew.
        try {
            if (!result.IsSuccess) throw std::runtime_error(result.Exception);
            const auto reply = YoutubeReplies::ParseLoginStatus(*result.ResponseText);
            ChangeStateAndCode(reply.loginStatus, reply.userCode, reply.verificationUrl);
        } catch (const std::exception& error) {
            // One lost answer must not freeze the sign-in for the rest of the run.
            LogHelper::Warning("The YouTube sign-in poll failed, and asks again in a second: {}", error.what());
        }
        co_await Delay(1.0);
    }
}

void JSPlugin::ChangeStateAndCode(const std::string& status, const std::string& code, const std::string& url) {
    const YouTubeLoginState current = CurrentYouTubeLoginState();
    if (code != _currentCode) {
        _currentCode = code;
        _browserUrl = url;
        YouTubeAccount::YouTubeLoginMessageEvent.Raise(current, current);
    }
    if (status == "LOGGED_SUCCESS") {
        SetCurrentYouTubeLoginState(YouTubeLoginState::SUCCESS);
    } else if (status == "NOT_LOGGED_IN") {
        SetCurrentYouTubeLoginState(YouTubeLoginState::NotLogin);
    } else if (status == "LOGGING_IN") {
        SetCurrentYouTubeLoginState(YouTubeLoginState::Logining);
    }
}

std::string JSPlugin::ChannelId() {
    const std::scoped_lock lock(_channelLock);
    return _channelID;
}

void JSPlugin::SetChannelId(std::string id) {
    const std::scoped_lock lock(_channelLock);
    _channelID = std::move(id);
}

}  // namespace RidizuZO

namespace RidizuZO {
namespace {

Job<std::string> GetAccountInformations() {
    co_return co_await YoutubeManager::RequestBody(JSPlugin::ServerAddress() + "getAccountInfo",
                                                   "GetAccountInformations Failed");
}

Job<std::string> GetMyChannelId() {
    // An error page must not become the channel's id.
    co_return co_await YoutubeManager::RequestBody(JSPlugin::ServerAddress() + "getMyChannel", "GetMyChannelId Failed",
                                                   true);
}

}  // namespace

void JSPlugin::OnCurrentYouTubeLoginMessageChanged(YouTubeLoginState old, YouTubeLoginState now) {
    if (old == now) return;
    if (now != YouTubeLoginState::SUCCESS) {
        YoutubeManager::accountThumbnial.reset();
        SetChannelId({});
        return;
    }
    UIThread::Singleton()->Enqueue([] {
        if (ScrollViewManager* browser = ScrollViewManager::Singleton()) browser->HideYoutubeLoginUI();
    });
    const auto onAccount = [](std::string body) {
        try {
            if (auto picture = YoutubeReplies::ParseAccountPicture(body)) {
                UIThread::Singleton()->Enqueue([picture = *picture] {
                    if (CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS)
                        YoutubeManager::accountThumbnial = picture;
                });
                return;
            }
            LogHelper::Warning("GetAccount information exception:{}", body);
        } catch (const std::exception& error) {
            LogHelper::Warning("GetAccount information exception:{},ResponseText:{}", error.what(), body);
        }
    };
    const auto onChannel = [](std::string body) {
        std::erase(body, '"');
        body = std::string(strings::Trim(body));
        if (body.empty()) return LogHelper::Error("GetMyChannelId Error");
        if (CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS) SetChannelId(std::move(body));
    };
    CoroutineManager::StartCoroutine(GetAccountInformations(),
                                     {.onSucceed = onAccount, .priority = CoroutinePriority::ReadDB});
    CoroutineManager::StartCoroutine(GetMyChannelId(), {.onSucceed = onChannel, .priority = CoroutinePriority::ReadDB});
}

}  // namespace RidizuZO
