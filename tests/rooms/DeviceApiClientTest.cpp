#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "rooms/RoomsStage.h"

namespace RidizuZO {
namespace {

using testing::HasSubstr;
using testing::Not;
using Json = test::DeviceApiPeer::Json;

class DeviceApiClient : public RoomsStage {};

// Returns an int so that counts compare with plain literals without mixing signed and unsigned.
int Count(const Json& requests) {
    return static_cast<int>(requests.size());
}

TEST_F(DeviceApiClient, SignsInByItselfAndSendsTheBareTokenThatNoLogShows) {
    // The log is set up before the manager starts, so that the sign-in itself is written to it.
    auto& log = managers.Add<LogHelper>();
    log.SetCurrentLogLevel(LogLevel::Info);
    MultiPlayerManager& manager = Start();

    const Json logins = peer.Requests("POST", "/api/v1/user/login");
    ASSERT_EQ(Count(logins), 1);
    // The peer records a body as text, so it needs a parse of its own.
    const Json login = Json::parse(logins[0]["body"].get<std::string>());
    EXPECT_EQ(login["platform"], "oculus");
    EXPECT_EQ(login["account_info"]["user_id"], "7001");
    EXPECT_FALSE(login["account_info"]["nonce"].get<std::string>().empty());
    EXPECT_TRUE(logins[0]["authorization"].is_null());

    const Json profile = peer.Requests("GET", "/api/v1/user/profile");
    ASSERT_GE(Count(profile), 1);
    // The header equals the token exactly, with no scheme such as "Bearer" before it.
    EXPECT_EQ(profile[0]["authorization"], manager.Token());
    EXPECT_EQ(manager.ZorvixDisPlayID, PlayerPrefsSetting::GetPlayerID());
    EXPECT_EQ(manager.OculusDisplayName, "Ada");

    // The stand-in knew no name, so the platform's is published.
    ASSERT_TRUE(stage.Until([&] { return Count(peer.Requests("POST", "/api/v1/user/profile")) == 1; }));
    // Json is an ordered type whose comparison respects member order, so "key" has to be sent
    // before "value".
    EXPECT_EQ(Json::parse(peer.Requests("POST", "/api/v1/user/profile")[0]["body"].get<std::string>()),
              Json({{"key", "name"}, {"value", "Ada"}}));

    ASSERT_TRUE(stage.Until([&] { return Count(peer.Requests("POST", "/api/v1/user/heartbeat")) >= 1; }));
    const std::string written = test::ReadFile(LogHelper::LogPath());
    // Finding this line proves that the log was written, without which the absence of the token
    // would show nothing.
    EXPECT_THAT(written, HasSubstr("Login Success"));
    EXPECT_THAT(written, Not(HasSubstr(manager.Token())));
    EXPECT_THAT(Console(), Not(HasSubstr(manager.Token())));
}

TEST_F(DeviceApiClient, AHeartbeatNotFoundSignsInAgainOnceAndTheNewTokenIsUsed) {
    MultiPlayerManager& manager = Start();
    const std::string first = manager.Token();
    // A friend poll shows that the follow-ups of the first sign-in are running before that sign-in
    // is forgotten.
    ASSERT_TRUE(stage.Until([&] { return Count(peer.Requests("GET", "/api/v1/friend")) >= 1; }));
    peer.Expire(manager.ZorvixUserID);

    // The token must be both present and different, so a moment without a token does not end the
    // wait.
    ASSERT_TRUE(stage.Until([&] { return !manager.Token().empty() && manager.Token() != first; }));
    const std::string second = manager.Token();
    const int beatsBefore = Count(peer.Requests("POST", "/api/v1/user/heartbeat"));
    const int pollsBefore = Count(peer.Requests("GET", "/api/v1/friend"));
    // Waiting for two more beats gives a wrongly repeated sign-in or a second polling loop time to
    // show itself in the counts below.
    ASSERT_TRUE(stage.Until([&] { return Count(peer.Requests("POST", "/api/v1/user/heartbeat")) >= beatsBefore + 2; }));

    const Json beats = peer.Requests("POST", "/api/v1/user/heartbeat");
    EXPECT_EQ(beats.back()["authorization"], second);
    EXPECT_EQ(Count(peer.Requests("POST", "/api/v1/user/login")), 2);
    // The follow-ups of the first sign-in did not start again: one profile request, and one poll for each beat.
    EXPECT_EQ(Count(peer.Requests("GET", "/api/v1/user/profile")), 1);
    // Two beats bring about two polls, and one more is allowed for a poll that falls between the
    // separate counts. A second loop would bring about four.
    EXPECT_LE(Count(peer.Requests("GET", "/api/v1/friend")) - pollsBefore, 3);
}

TEST_F(DeviceApiClient, StartingTheChainAgainWhileThePlatformInitialisesSignsInOnce) {
    auto& manager = managers.Add<MultiPlayerManager>();
    stage.Step();  // The manager's start has begun the platform's initialisation.
    // With the manager's own start, three runs of the chain now overlap, and they must share one
    // login.
    manager.StartRoutine(manager.InitUserInfo());
    manager.StartRoutine(manager.InitUserInfo());
    ASSERT_TRUE(stage.Until([&] { return manager.IsLogin; }));
    // The second room request leaves time for a late extra login to arrive before the logins are
    // counted.
    ASSERT_TRUE(stage.Until([&] { return Count(peer.Requests("GET", "/api/v1/room")) >= 2; }));
    EXPECT_EQ(Count(peer.Requests("POST", "/api/v1/user/login")), 1);
}

TEST_F(DeviceApiClient, WithoutAnAddressNothingIsSent) {
    platform::preferences::SetString("DeviceApiBaseUrl", "");
    auto& manager = managers.Add<MultiPlayerManager>();
    // The value -1 means that the callback has not run, which tells it apart from the expected
    // code 0.
    int status = -1;
    manager.FindFriend("100001", {}, [&](int code) { status = code; });
    // Gives the manager time in which it would have tried to sign in.
    stage.Advance(4);
    EXPECT_FALSE(manager.IsLogin);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(DeviceApiClient, AGarbledSignInChangesNothing) {
    // Set before the manager exists, so that its very first login gets the unreadable answer.
    peer.SetMode("garbage");
    auto& manager = managers.Add<MultiPlayerManager>();
    ASSERT_TRUE(stage.Until([&] { return Console().find("Invalid response format") != std::string::npos; }));
    // The error alone does not show that the chain stopped; these seconds would let a follow-up
    // request appear.
    stage.Advance(4);
    EXPECT_FALSE(manager.IsLogin);
    EXPECT_TRUE(manager.Token().empty());
    EXPECT_EQ(Count(peer.Requests("GET", "/api/v1/room")), 0);
}

TEST_F(DeviceApiClient, ASlowOrDownServerFailsWithNoAnswerAndTheFramesGoOn) {
    MultiPlayerManager& manager = Start();
    for (const char* mode : {"slow", "down"}) {
        SCOPED_TRACE(mode);
        peer.SetMode(mode);
        std::optional<int> status;
        const auto began = std::chrono::steady_clock::now();
        // Both callbacks write the status, so a wrong success shows up as 200 and not as a
        // timeout.
        manager.FindFriend("100001", [&](const std::string&) { status = 200; }, [&](int code) { status = code; });
        ASSERT_TRUE(stage.Until([&] { return status.has_value(); }, std::chrono::seconds(20)));
        EXPECT_EQ(*status, 0);
        // In "slow" mode the answer takes 10 s, so ending within 8 s means that the client gave up
        // by its own limit.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(8));
        EXPECT_THAT(Console(), HasSubstr("url: profile?display_id=100001 statusCode: 0"));
    }
    peer.SetMode("ok");
    // Failed lookups must not cost the user the sign-in.
    EXPECT_TRUE(manager.IsLogin);
    EXPECT_FALSE(manager.Token().empty());
}

TEST_F(DeviceApiClient, IdsInAddressesAreEscaped) {
    MultiPlayerManager& manager = Start();
    bool failed = false;
    // Unescaped, the "&" would end display_id and begin a second parameter named d. The escapes
    // are %2F for "/", %3F for "?", %26 for "&" and %3D for "=".
    manager.FindFriend("a/b?c&d=1", {}, [&](int) { failed = true; });
    ASSERT_TRUE(stage.Until([&] { return failed; }));
    const Json found = peer.Requests("GET", "/api/v1/user/profile");
    // The last entry is the lookup; the manager's own profile request came earlier.
    EXPECT_EQ(found.back()["query"], "display_id=a%2Fb%3Fc%26d%3D1");
}

TEST_F(DeviceApiClient, RequestBodiesGoOnlyWithPostAndDelete) {
    MultiPlayerManager& manager = Start();
    bool done = false;
    manager.StartRoutine(manager.SendRequest(peer.BaseUrl() + "api/v1/friend", MyHttpMethod::Get, R"({"x":1})",
                                             [&](const std::string&) { done = true; }, {}));
    ASSERT_TRUE(stage.Until([&] { return done; }));
    const Json gets = peer.Requests("GET", "/api/v1/friend");
    EXPECT_EQ(gets.back()["body"], "");
    EXPECT_TRUE(gets.back()["content_type"].is_null());

    // Reset, or the next wait would end at once on the first request's result.
    done = false;
    manager.StartRoutine(manager.SendRequest(peer.BaseUrl() + "api/v1/user/heartbeat", MyHttpMethod::Post, std::nullopt,
                                             [&](const std::string&) { done = true; }, {}));
    ASSERT_TRUE(stage.Until([&] { return done; }));
    // A POST without a body carries no Content-Type either.
    EXPECT_TRUE(peer.Requests("POST", "/api/v1/user/heartbeat").back()["content_type"].is_null());
}

}  // namespace
}  // namespace RidizuZO
