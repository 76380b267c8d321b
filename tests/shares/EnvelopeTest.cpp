/*
 * Checks the JSON envelope in which requests and replies travel: a request is serialised and
 * matched against its exact text, and replies written by hand are parsed with
 * Response<BrowseSMBResult>::Create and compared field by field. The replies embed one fixed
 * echoed request, because a reply takes its req_id and its arguments from that echo and is refused
 * without it. The parsing tests run through tables of named cases. The last test passes the same
 * echo through MaskCredentials.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shares/smb/JsonRPC.h"

using namespace RidizuZO;
using namespace RidizuZO::SMBManager;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// The adjacent raw literals join into one JSON object without line breaks. The tests depend on its
// values: the req_id and the path "Films" are read back from parsed replies, while the password
// and the host are searched for in the masked text.
const std::string EchoedRequest =
    R"({"version":"1.0","method":"SMBManager+BrowseSMBArgs","arguments":{"host":"10.0.0.5","username":"bob",)"
    R"("password":"s3cret-pw","path":"Films","needSave":true},"req_id":"4d1e0b5c-1a2b-4c3d-8e9f-001122334455",)"
    R"("req_time":"2026-12-29T04:05:06.5+01:00"})";

}  // namespace

TEST(Envelope, AShareListRequestIsOneCompactLineWithItsKeysInOrder) {
    // The password and needSave are left out here, so the text below also pins their defaults: an
    // empty string and false, both written out rather than omitted.
    const Request<BrowseSMBArgs> request("1.0", {.host = "192.168.1.20", .username = "anonymous", .path = "IPC$"});
    const std::string json = request.ToJson();
    // MatchesRegex has to match the whole text, so a stray space, a line break or a key out of
    // order fails. The fraction of the seconds may be missing but may not end in 0: ".5" fits,
    // ".50" does not.
    EXPECT_THAT(json,
                MatchesRegex(R"(\{"version":"1\.0","method":"SMBManager\+BrowseSMBArgs",)"
                             R"("arguments":\{"host":"192\.168\.1\.20","username":"anonymous","password":"",)"
                             R"("path":"IPC\$","needSave":false\},)"
                             R"("req_id":"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}",)"
                             R"("req_time":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]*[1-9])?)"
                             R"([+-][0-9]{2}:[0-9]{2}"\})"));
    // Equal arguments must still give another req_id, so the id cannot be derived from the
    // arguments alone.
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
        // Stays empty where the reply has no dialect key, so a missing dialect can be told from a
        // dialect of 0.
        std::optional<int32_t> dialect;
        size_t results;
    };
    // Dumping a JSON string quotes and escapes it, so the echo becomes a text that holds JSON and
    // needs a second parse.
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
        // A mismatch ends the whole test here. Past this point an empty reply was therefore
        // expected, and the loop can skip it before anything dereferences it.
        ASSERT_EQ(reply.has_value(), c.isRead);
        if (!reply) continue;
        EXPECT_EQ(reply->req_id, "4d1e0b5c-1a2b-4c3d-8e9f-001122334455");
        EXPECT_EQ(reply->dialect, c.dialect);
        EXPECT_FALSE(reply->message);
        EXPECT_EQ(reply->results.size(), c.results);
        EXPECT_EQ(reply->GetRequestArguments<BrowseSMBArgs>().path, "Films");
    }
    // A null pointer is refused even with a length of 10, and a length of 0 even though the
    // pointer leads to valid JSON.
    EXPECT_FALSE(Response<BrowseSMBResult>::Create(nullptr, 10));
    EXPECT_FALSE(Response<BrowseSMBResult>::Create(EchoedRequest.data(), 0));
}

/// A listing's entries are read in one pass without a tree of their own; what the tree would give is the measure, and
/// what it refuses is refused.
TEST(Envelope, AListingsEntriesReadAsTheTreeOfTheReplyHasThem) {
    const auto reply = [](const std::string& results) {
        return R"({"version":"1.0","request_body":)" + EchoedRequest + R"(,"method":"m","status":0,"results":)" +
               results + "}";
    };
    struct Case {
        const char* name;
        std::string results;
        // No value means that the whole reply must be refused. An empty vector means that it is
        // read but has no entries, as for [] and null.
        std::optional<std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>>
            read;  // Name, folder, size, cTime.
    };
    // The first case nests another "results" list under an unknown key, which must not be taken
    // for the listing. Missing keys leave an empty name, false and 0, so {} still counts as an
    // entry. A filesize of true reads as 1, whereas a text or null there refuses the reply.
    const Case cases[] = {
        {"entries in any order, with keys unknown and missing",
         R"([{"cTime":3,"filesize":5000,"filename":"a \"b\" \u00e9.mkv","isDirectory":false,"aTime":1},)"
         R"({"extra":{"results":[1,{"z":null}],"n":[]},"filename":"Sub","isDirectory":true},{}])",
         std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>{
             {"a \"b\" \u00e9.mkv", false, 5000, 3}, {"Sub", true, 0, 0}, {"", false, 0, 0}}},
        {"a key given twice keeps the later", R"([{"filename":"x","cTime":1,"cTime":9,"filesize":true}])",
         std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>{{"x", false, 1, 9}}},
        {"no entries", "[]", std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>{}},
        {"results that are no list", "null", std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>{}},
        {"a name that is a number", R"([{"filename":7}])", std::nullopt},
        {"a flag that is a number", R"([{"filename":"a","isDirectory":1}])", std::nullopt},
        {"a size that is a text", R"([{"filename":"a","filesize":"5"}])", std::nullopt},
        {"a size that is null", R"([{"filename":"a","filesize":null}])", std::nullopt},
        {"an entry that is a list has none of the fields", R"([["a"]])",
         std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>>{{"", false, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Response<BrowseSMBResult>::Create(reply(c.results));
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (!read) continue;
        EXPECT_EQ(read->req_id, "4d1e0b5c-1a2b-4c3d-8e9f-001122334455");
        EXPECT_EQ(read->GetRequestArguments<BrowseSMBArgs>().path, "Films");
        std::vector<std::tuple<std::string, bool, uint64_t, uint64_t>> entries;
        for (const BrowseSMBResult& entry : read->results) {
            entries.emplace_back(entry.filename, entry.isDirectory, entry.filesize, entry.cTime);
        }
        EXPECT_EQ(entries, *c.read);
    }
}

TEST(Envelope, TheLogSeesNoLoginOfARequestEvenWhenItIsEchoedAsText) {
    // In this form the quotes around the password's key and value are escaped, so a mask that
    // looks for plain quotes alone would leave the password in. The host must survive in both
    // forms.
    const std::string reply = R"({"request_body":)" + nlohmann::json(EchoedRequest).dump() + "}";
    for (const std::string& json : {EchoedRequest, reply}) {
        const std::string masked = MaskCredentials(json);
        EXPECT_EQ(masked.find("s3cret-pw"), std::string::npos) << masked;
        EXPECT_NE(masked.find("10.0.0.5"), std::string::npos) << masked;
    }
}
