#pragma once

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/SceneSingleton.h"
#include "youtube/YouTubeAccount.h"

namespace RidizuZO {

/// Runs the local YouTube server and is its only client. Everything the YouTube channel knows comes from that server,
/// through commands to "http://localhost:{port}/" (`ServerAddress`), each with the secret of the run: GETs, except
/// the start and the sign-in and sign-out, which change the account and are POSTs.
///
/// When it wakes it fetches the server program, checks it against its published SHA-256, starts it with Node.js in a
/// child process that dies with ours, on a loopback socket of the port of the settings (of a free one when another
/// program has that), and polls until it answers "Innertube initialized". From then on it polls the
/// sign-in state once a second. The start runs once in a process; a later failure is not retried until the next run.
///
/// Main thread, except where a member says otherwise.
class JSPlugin final : public SceneSingleton<JSPlugin> {
public:
    /// The outcome of one request to the local server.
    struct HttpRequestResult {
        bool IsSuccess = false;  ///< The server answered, whatever the status.
        int Status = 0;
        std::optional<std::string> ResponseText;  ///< Absent unless it answered.
        std::string Exception;                    ///< Why it did not, for the log.
        bool IsTimedOut = false;

        bool IsSuccessStatus() const { return IsSuccess && Status >= 200 && Status < 300; }
    };
    using PendingRequest = std::shared_future<HttpRequestResult>;

    /// The readiness answer of the server.
    static constexpr std::string_view ReadyAnswer = "Innertube initialized";

    /// Any thread. "http://localhost:4007/" with the port that the server listens on.
    static std::string ServerAddress();
    /// Any thread. One GET on the thread pool, returned at once; poll it with `IsDone`. A refused or broken connection
    /// is logged and gives `IsSuccess` false.
    static PendingRequest GetHttpRequest2(std::string url, int seconds);
    /// Any thread. The same as a POST, for the commands that change the account.
    static PendingRequest PostHttpRequest(std::string url, int seconds);
    static bool IsDone(const PendingRequest& request);

    static YouTubeLoginState CurrentYouTubeLoginState() { return YouTubeAccount::CurrentYouTubeLoginState; }
    /// Stores the state and raises `YouTubeAccount::YouTubeLoginMessageEvent` with (before, state), also when the state
    /// stays the same.
    void SetCurrentYouTubeLoginState(YouTubeLoginState state);

    /// Asks the server to begin a device sign-in, when nobody is signed in; otherwise nothing. A sign-out still on its
    /// way goes first: a sign-in that overtook it would be undone by it.
    void SignIn();
    /// Signs out, when signed in, without waiting for the server.
    void SignOut();

    /// The device sign-in's code and the https address where the user enters it; empty until the server gives them.
    const std::string& CurrentCode() const { return _currentCode; }
    const std::string& BrowserUrl() const { return _browserUrl; }
    /// Any thread. The signed-in user's own channel; empty when nobody is signed in.
    static std::string ChannelId();

    /// The server runs, but its last readiness answer said that it could not reach the site.
    bool IsSiteUnreachable() const { return _isSiteUnreachable; }
    /// Any thread. The server program has ended, or never started.
    static bool IsServerStopped() { return _isServerStopped; }

private:
    void SingletonAwake() override;

    platform::Routine LoadScriptAndStartNode();
    platform::Routine WaitForNodeStart();
    platform::Routine UpdateStates();
    /// Sent once `after`, when given, has its answer.
    static PendingRequest Request(std::string method, std::string url, int seconds, PendingRequest after = {});
    void StartNodeInBackground(std::string program, int socket);
    void ChangeStateAndCode(const std::string& status, const std::string& code, const std::string& url);
    void OnCurrentYouTubeLoginMessageChanged(YouTubeLoginState old, YouTubeLoginState now);
    static void SetChannelId(std::string id);

    static inline bool isNodeExecuted = false;
    static inline std::atomic<bool> _isServerStopped = true;
    bool _isReady = false;
    bool _isSiteUnreachable = false;
    std::string _currentCode;
    std::string _browserUrl;
    int _signOuts = 0;        // A poll's answer asked for before the last sign-out tells of the account that left.
    PendingRequest _signOut;  // The last sign-out, which the next poll and sign-in wait for.

    static inline std::mutex _channelLock;
    static inline std::string _channelID;  // Guarded by _channelLock.
};

}  // namespace RidizuZO
