/*
 * Signs the user in to the device API and carries its HTTP requests. Start leads through
 * InitUserInfo, StartSignIn, OnLoggedInUserComplete and RequestNonceAndLogin to RequestLogin, and
 * DealLoginResponse then stores the token and starts the polling routines. SendRequest adds the
 * stored token to what it sends. When a heartbeat is answered with 404, TryLogIn goes back to
 * RequestNonceAndLogin for a new token, and `_renewing` keeps such renewals from overlapping.
 */
#include "rooms/MultiPlayerManager.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/account/UserService.h"
#include "platform/core/Console.h"
#include "rooms/Tips.h"
#include "rooms/push/EventLoopUtil.h"
#include "rooms/voice/VoiceComms.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;
namespace account = platform::account;

constexpr const char* LoginUrl = "api/v1/user/login";
constexpr const char* HeartbeatUrl = "api/v1/user/heartbeat";

/// What the log shows of an address: its last segment, with the query.
std::string_view LastSegment(std::string_view url) {
    // The slash is looked for before the query only, as a query may hold slashes too:
    // "a/b/login?next=c/d" gives "login?next=c/d", not "d". Without a '?' the whole address is
    // searched. The result points into the argument and must not outlive it.
    const std::size_t query = url.find('?');
    const std::size_t slash = url.substr(0, query).rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace

bool MultiPlayerManager::IsConfigured() {
    return !BaseUrl().empty();
}

std::string MultiPlayerManager::BaseUrl() {
    std::string base = PlayerPrefsSetting::GetDeviceApiBaseUrl();
    // The fixed paths have no leading slash, so the base has to end in one. An empty base stays
    // empty: as "/" it would pass for an address in IsConfigured.
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string MultiPlayerManager::HttpMethodToString(MyHttpMethod method) {
    switch (method) {
        case MyHttpMethod::Get: return "GET";
        case MyHttpMethod::Post: return "POST";
        case MyHttpMethod::Put: return "PUT";
        case MyHttpMethod::Delete: return "DELETE";
    }
    // Reached only by a value outside the enum. A new method needs its own case above.
    throw std::invalid_argument("Unsupported HTTP method");
}

void MultiPlayerManager::SingletonAwake() {
    Object().GetOrAdd<VoiceComms>();
    InitPlaybackBridge();
}

void MultiPlayerManager::MuteOrUnMutePlayer(const std::shared_ptr<VoicePlayer>& player) {
    if (!player) return;
    player->SetMutedLocally(!player->IsMutedLocally());
    // Raised after the flip, so a listener that asks the player reads the new state.
    OnPlayerMuteStatusChanged.Raise(player->Name());
}

void MultiPlayerManager::SingletonDestroy() {
    EventLoopUtil::StopEventLoop();
}

void MultiPlayerManager::Start() {
    // Init: the sign-in begins with the first frame in which the manager runs.
    if (!IsConfigured()) return LogHelper::Info("MultiPlayerManager: no device API address, rooms are not set up");
    StartRoutine(InitUserInfo());
}

void MultiPlayerManager::Update() {
    account::Pump();
}

// The parameters are taken by value because the routine outlives the call that starts it; a
// reference could dangle after the first wait. At most one of the two callbacks runs, once, and
// either may be empty.
Routine MultiPlayerManager::SendRequest(std::string url, MyHttpMethod method, std::optional<std::string> body,
                                        SuccessCallback success, FailureCallback failure, bool logsBody) {
    // The address is copied and not moved, since the error line below still needs it.
    platform::HttpRequest request{.url = url, .method = HttpMethodToString(method)};
    request.timeout = std::chrono::milliseconds(static_cast<int>(RequestTimeout * 1000));
    request.maxBodySize = deviceapi::MaxReplySize;
    // Three cases: POST or DELETE with a body sends it as JSON; GET sends neither body nor type;
    // the rest, such as the heartbeat's POST without a body, sends an empty type. A body given
    // with PUT or GET is dropped.
    if ((method == MyHttpMethod::Post || method == MyHttpMethod::Delete) && body) {
        request.body = *body;
        request.headers.emplace_back("Content-Type", "application/json");
        if (logsBody) LogHelper::Info("Http Request Content: {}", deviceapi::WithoutSecrets(*body));
    } else if (method != MyHttpMethod::Get) {
        // An empty value keeps the transport from naming a type of its own for the empty body.
        request.headers.emplace_back("Content-Type", "");
    }
    // The token goes out as it was received, with no scheme before it. Until the first sign-in has
    // brought one, the header is left out.
    if (!_token.empty()) request.headers.emplace_back("Authorization", _token);

    platform::PendingRequest pending = _client.Start(std::move(request));
    while (!pending.IsDone()) co_await NextFrame();
    const platform::HttpResponse& response = pending.Response();
    if (response.IsSuccess()) {
        if (success) success(response.body);
        co_return;
    }
    // Only an answered request has a status to report. A 404 from the server arrives as 404 and a
    // request without an answer as 0, which TryLogIn relies on to tell them apart.
    const int status = response.outcome == platform::HttpResponse::Outcome::Answered ? response.status : 0;
    LogHelper::Error("HTTP Request Error: {} url: {} statusCode: {}", response.error, LastSegment(url), status);
    if (failure) failure(status);
}

RoutineHandle MultiPlayerManager::Request(const std::string& path, MyHttpMethod method, std::optional<std::string> body,
                                          SuccessCallback success, FailureCallback failure) {
    if (!IsConfigured()) {
        // Nothing is sent without an address; the caller hears of it as of a request that got no answer.
        if (failure) failure(0);
        return {};
    }
    return StartRoutine(SendRequest(BaseUrl() + path, method, std::move(body), std::move(success), std::move(failure)));
}

// The sign-in chain.

Routine MultiPlayerManager::InitUserInfo() {
    // Tested here as well as in Start, because this routine is public and can be started without
    // it.
    if (!IsConfigured()) co_return;
    // A failed initialisation may be tried again. Clearing the flag lets the chain run after the
    // new attempt.
    if (account::State() == account::InitState::NotStarted || account::State() == account::InitState::Failed) {
        LogHelper::Error("InitUserInfo: initialising the headset platform");
        account::Initialize();
        _chainStarted = false;
    }
    // Whoever started the initialisation, the chain runs once it has succeeded, and only once.
    while (account::State() == account::InitState::Running) co_await NextFrame();
    if (account::State() == account::InitState::Failed) {
        LogHelper::Error("InitUserInfo: the headset platform failed to initialise");
        co_return;
    }
    // Two routines may wait for the same initialisation. The first to get here reads false and
    // goes on; the second reads the true that the first left, and ends.
    if (std::exchange(_chainStarted, true)) co_return;
    StartSignIn();
}

void MultiPlayerManager::StartSignIn() {
    account::GetLoggedInUser([this](const account::Reply<account::User>& reply) {
        if (reply.IsError()) {
            return LogHelper::Error("Get logged in user error: {} {}", reply.errorCode, reply.errorMessage);
        }
        LogHelper::Warning("OculusUserID: {}ImageUrl: {}", reply.value->id, reply.value->imageUrl);
        ImageUrl = reply.value->imageUrl;
        if (!ImageUrl.empty()) StartRoutine(DownloadImage(ImageUrl));
        IsOculusLoggedInComplete = true;
        // The id has to be set before OnLoggedInUserComplete, which uses it both to look up the
        // name and to log in.
        OculusUserID = reply.value->id;
        OnLoggedInUserComplete();
    });
    account::GetLoggedInUserFriends([this](const account::Reply<std::vector<account::User>>& reply) {
        if (reply.IsError()) return;
        // The new list replaces the old one, so a second sign-in doubles nothing. After an error
        // the old list stays.
        platformFriendIDs.clear();
        for (const account::User& user : *reply.value) platformFriendIDs.push_back(std::to_string(user.id));
    });
}

void MultiPlayerManager::OnLoggedInUserComplete() {
    rooms::ShowTip("Tips Login Authorized"_term, TipsManager::TipLevel::Succeed);
    // The login below does not wait for the name, and a failed look-up does not stop it.
    account::GetUser(OculusUserID, [this](const account::Reply<account::User>& reply) {
        if (reply.IsError()) return;
        OculusDisplayName = reply.value->displayName;
        PlayerPrefsSetting::SetPlayerName(OculusDisplayName);
        OnLocalUserDisplayName.Raise(OculusDisplayName);
    });
    RequestNonceAndLogin(true);
}

// `first` chooses who reads the login's reply: DealLoginResponse, which also starts the polls, or
// the short handler below, which takes only the token. Each login asks for a proof of its own.
void MultiPlayerManager::RequestNonceAndLogin(bool first) {
    account::GetUserProof([this, first](const account::Reply<std::string>& reply) {
        if (reply.IsError()) {
            // Without this, one failed proof would make TryLogIn turn away every later renewal.
            _renewing = false;
            return LogHelper::Error("Received user nonce generation error: {}", reply.errorMessage);
        }
        LogHelper::Info("Received user nonce generation success");
        _nonce = *reply.value;
        if (first)
            return RequestLogin(std::to_string(OculusUserID),
                                [this](const std::string& text) { DealLoginResponse(text); });
        // A renewed sign-in only takes the new token: what the first one started runs on with it.
        RequestLogin(std::to_string(OculusUserID), [this](const std::string& text) {
            // Cleared before the reply is read, so after a reply without a token the old one stays
            // and the next 404 can ask again.
            _renewing = false;
            const auto signIn = deviceapi::ReadSignIn(text);
            if (signIn && signIn->token) {
                StoreToken(*signIn->token);
                LogHelper::Info("Login renewed");
            }
        });
    });
}

void MultiPlayerManager::RequestLogin(const std::string& userId, SuccessCallback success) {
    if (!IsConfigured()) return;
    Json body;
    body["platform"] = "oculus";
    // Each inner pair begins with a string, so the JSON library makes an object of the list and
    // not an array.
    body["account_info"] = {{"user_id", userId}, {"nonce", _nonce}};
    // The last argument, false, keeps the body with the nonce out of the log.
    StartRoutine(SendRequest(
        BaseUrl() + LoginUrl, MyHttpMethod::Post, body.dump(2), std::move(success),
        [this](int status) {
            // First and renewed logins share this handler. For a first one the flag is normally
            // false already, and clearing it changes nothing.
            _renewing = false;
            rooms::ShowTip("登陆失败"_term, TipsManager::TipLevel::Error, std::to_string(status));
        },
        false));
}

void MultiPlayerManager::StoreToken(const std::string& token) {
    _token = token;
    // Whatever a later line quotes, the token stays out of the log.
    LogHelper::SetKeyword(_token, "<token>");
}

void MultiPlayerManager::DealLoginResponse(const std::string& reply) {
    const auto signIn = deviceapi::ReadSignIn(reply);
    if (!signIn || !signIn->token) {
        // A reply with a code but no token is a refusal by the server, logged with its reason;
        // anything else without a token counts as malformed.
        if (signIn && signIn->code) {
            return LogHelper::Warning("Error Code: {}, Error Message:{}", *signIn->code, signIn->error);
        }
        return LogHelper::Error("Invalid response format");
    }
    // The chain can run again after the platform had to be initialised anew. Then only the token
    // is taken, since the routines below are still running and would otherwise run twice.
    if (IsLogin) {
        StoreToken(*signIn->token);
        return;
    }
    platform::console::Error("登录成功");
    // Stored before the requests below, because SendRequest reads the token when it builds its
    // headers.
    StoreToken(*signIn->token);
    IsLogin = true;
    LogHelper::Info("Login Success");

    RequestLocalUserProfile();
    RequestZorvixPlatformFriends(platformFriendIDs);
    StartRoutine(PollRoomsList());
    StartRoutine(PollFriendList());
    StartRoutine(PollFriendRequestList());
    StartRoutine(HeartBeatCoroutine());
    StartRoutine(CheckRoomClientStatus());
    LogHelper::Info("Login first time: {}", signIn->create);
}

Routine MultiPlayerManager::HeartBeatCoroutine() {
    while (true) {
        // The address is asked for anew with each beat. Waiting for the request keeps beats from
        // overlapping.
        co_await SendRequest(BaseUrl() + HeartbeatUrl, MyHttpMethod::Post, std::nullopt, {},
                             [this](int status) { TryLogIn(status); });
        // The pause counts from the end of a beat: if one takes 2 seconds, the next begins about 5
        // seconds after it began.
        co_await Delay(PollingInterval);
    }
}

void MultiPlayerManager::TryLogIn(int status) {
    // Only 404 renews the sign-in. Any other failure, also 0 for no answer, is left to the next
    // beat.
    if (status != 404) return;
    // One renewal at a time: a beat that fails while one is in flight asks for no second.
    if (std::exchange(_renewing, true)) return;
    RequestNonceAndLogin(false);
}

}  // namespace RidizuZO
