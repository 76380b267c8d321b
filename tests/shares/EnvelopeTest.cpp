#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shares/smb/JsonRPC.h"

using namespace RidizuZO;
using namespace RidizuZO::SMBManager;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

const std::string EchoedRequest =
    R"({"version":"1.0","method":"SMBManager+BrowseSMBArgs","arguments":{"host":"10.0.0.5","username":"bob",)"
    R"("password":"s3cret-pw","path":"Films","needSave":true},"req_id":"4d1e0b5c-1a2b-4c3d-8e9f-001122334455",)"
    R"("req_time":"2026-12-29T04:05:06.5+01:00"})";

}  // namespace

TEST(Envelope, AShareListRequestIsOneCompactLineWithItsKeysInOrder) {
    const Request<BrowseSMBArgs> request("1.0", {.host = "192.168.1.20", .username = "anonymous", .path = "IPC$"});
    const std::string json = request.ToJson();
    EXPECT_THAT(json,
                MatchesRegex(R"(\{"version":"1\.0","method":"SMBManager\+BrowseSMBArgs",)"
                             R"("arguments":\{"host":"192\.168\.1\.20","username":"anonymous","password":"",)"
                             R"("path":"IPC\$","needSave":false\},)"
                             R"("req_id":"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}",)"
                             R"("req_time":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]*[1-9])?)"
                             R"([+-][0-9]{2}:[0-9]{2}"\})"));
    const Request<BrowseSMBArgs> twin("1.0", request.arguments);
    EXPECT_NE(twin.req_id, request.req_id);
}

TEST(Envelope, BrowseArgumentsCompareWithoutTheirRememberFlag) {
    const BrowseSMBArgs args{.host = "h", .username = "u", .password = "p", .path = "s"};
    BrowseSMBArgs other = args;
    other.needSave = true;
    EXPECT_EQ(args, other);
    other.password = "q";
    EXPECT_NE(args, other);
}

TEST(Envelope, RepliesAreReadByTheRequestInsideThem) {
    struct Case {
        const char* name;
        std::string reply;
        bool isRead;
        std::optional<int32_t> dialect;
        size_t results;
    };
    const std::string asText = nlohmann::json(EchoedRequest).dump();
    const Case cases[] = {
        {"echo as an object",
         R"({"version":"1.0","method":"m","request_body":)" + EchoedRequest +
             R"(,"status":0,"dialect":785,"results":[{"filename":"a.mkv","isDirectory":false,)"
             R"("filesize":5000,"aTime":1,"mTime":2,"cTime":3,"bTime":4}]})",
         true, 785, 1},
        {"echo as a text", R"({"version":"1.0","method":"m","request_body":)" + asText + R"(,"status":0})", true,
         std::nullopt, 0},
        {"no echo", R"({"version":"1.0","method":"m","status":0})", false, std::nullopt, 0},
        {"echo without id", R"({"version":"1.0","method":"m","request_body":{"a":1},"status":0})", false, std::nullopt,
         0},
        {"not JSON", "{\"version\":", false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = Response<BrowseSMBResult>::Create(c.reply);
        ASSERT_EQ(reply.has_value(), c.isRead);
        if (!reply) continue;
        EXPECT_EQ(reply->req_id, "4d1e0b5c-1a2b-4c3d-8e9f-001122334455");
        EXPECT_EQ(reply->dialect, c.dialect);
        EXPECT_FALSE(reply->message);
        EXPECT_EQ(reply->results.size(), c.results);
        EXPECT_EQ(reply->GetRequestArguments<BrowseSMBArgs>().path, "Films");
    }
    EXPECT_FALSE(Response<BrowseSMBResult>::Create(nullptr, 10));
    EXPECT_FALSE(Response<BrowseSMBResult>::Create(EchoedRequest.data(), 0));
}

TEST(Envelope, TheLogSeesNoLoginOfARequestEvenWhenItIsEchoedAsText) {
    const std::string reply = R"({"request_body":)" + nlohmann::json(EchoedRequest).dump() + "}";
    for (const std::string& json : {EchoedRequest, reply}) {
        const std::string masked = MaskCredentials(json);
        EXPECT_EQ(masked.find("s3cret-pw"), std::string::npos) << masked;
        EXPECT_NE(masked.find("10.0.0.5"), std::string::npos) << masked;
    }
}
