/*
 * Takes the app's JSON requests to browse, download and delete over SMB, checks them on the
 * caller's thread and answers the ones it takes later, through their callbacks. Submit validates
 * and posts; Serve then borrows a helper process from the shared pool, exchanges one line of JSON
 * with it, gives the helper back and only then calls the app. A helper's failure becomes a reply
 * in the usual envelope with a status other than 0. The start-up, refresh and shutdown entries go
 * to Discovery, and shutdown closes the pool as well.
 */
#include "platform/native/smb/Brellon.h"

#include <csignal>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/ThreadPool.h"
#include "platform/native/smb/Discovery.h"
#include "platform/native/smb/HelperPool.h"

namespace platform::smb {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Also stands in for a status that a download's reply lacks, so that a missing status does not
// pass for success.
constexpr std::uint32_t StatusUnknown = 0xD0000001;
constexpr std::uint32_t StatusConnection = 0xD0000003;

HelperPool& Helpers() {
    return HelperPool::Shared();
}

ThreadPool& Senders() {
    // Never deleted, so that the end of the process does not destroy the pool under a request
    // still being served.
    static ThreadPool* senders = new ThreadPool(32);
    return *senders;
}

// Read once as Serve begins: a change holds for requests that begin after it, not for those under
// way.
std::atomic<int> deadlineSeconds = 60;

std::string FailureReply(const Json& request, std::uint32_t status, std::string_view message) {
    Json echoed = request;  // As the helper echoes it: without the password.
    if (auto arguments = echoed.find("arguments"); arguments != echoed.end() && arguments->is_object())
        arguments->erase("password");
    return Json{{"version", request.value("version", "1.0")},
                {"method", request.value("method", "")},
                {"request_body", echoed},
                {"status", status},
                {"message", message},
                {"results", Json::array()}}
        .dump();
}

/// Runs one request in a helper and hands the reply to the callback. Never throws.
void Serve(Json request, BrellonJsonCallback callback, bool isDownload) {
    // Fixed before Acquire, so the wait for a free helper counts too: with 60 s allowed and 20 s
    // spent waiting, the exchange and a download's bytes share the other 40 s.
    const auto deadline = Clock::now() + std::chrono::seconds(deadlineSeconds.load());
    std::string reply;
    std::string bytes;
    // Submit has checked that arguments is an object, so the iterator needs no test here. A
    // missing or non-string value reads as an empty string.
    const auto text = [arguments = std::as_const(request).find("arguments")](const char* key) {
        const auto value = arguments->find(key);
        return value != arguments->end() && value->is_string() ? value->get<std::string>() : std::string();
    };
    const std::string session = HelperPool::Session(text("host"), text("username"), text("password"));
    auto helper = Helpers().Acquire(session);
    try {
        if (!helper) {
            reply = FailureReply(request, StatusUnknown, "The SMB helper could not be started.");
        } else {
            Helpers().Watch(helper.get(), true);
            auto line = helper->Exchange(request.dump(), deadline);
            // A listing is handed on as it came, once it is known to be one whole object: building its tree and
            // writing it out again would cost a large folder a good part of its listing.
            const bool isObject = line && line->starts_with('{') && Json::accept(*line);
            Json answer = isObject && isDownload ? Json::parse(*line, nullptr, false) : Json();
            if (isObject && !isDownload) {
                reply = std::move(*line);
            } else if (!answer.is_object()) {
                // A late answer would be taken for the reply to the next request, so this helper
                // must not go back into use.
                helper->Kill();
                reply = FailureReply(request, StatusConnection, "The SMB helper ended without an answer.");
            } else if (isDownload && answer.value("status", StatusUnknown) == 0 && !answer["results"].empty()) {
                Json& result = answer["results"][0];
                // The file's bytes follow the reply line on the same pipe and must be taken whole,
                // or the next reply would start in the middle of them.
                auto got = helper->ReadBytes(result.value("length", size_t{0}), deadline);
                if (!got) {
                    reply = FailureReply(request, StatusConnection, "The download broke off.");
                } else {
                    bytes = std::move(*got);
                    // Taken after the move, since a short string holds its characters inside the
                    // object and moving it changes their address. bytes lives until Serve returns,
                    // so the address holds during the callback.
                    result["buffer"] = reinterpret_cast<std::intptr_t>(bytes.data());
                    reply = answer.dump();
                }
            } else {
                reply = answer.dump();
            }
            Helpers().Watch(helper.get(), false);
        }
    } catch (const std::exception& error) {
        reply = FailureReply(request, StatusUnknown, error.what());
    }
    // Comes before the callback, so that a slow callback does not occupy a place under the limit.
    // It is due for a null helper too, because Acquire has counted that request.
    Helpers().Release(std::move(helper), session);
    try {
        callback(reply.data(), static_cast<std::int32_t>(reply.size()));
    } catch (...) {
        // The app's callback must not throw; if it does, the request is still over.
        std::fputs("An SMB reply callback threw\n", stderr);
    }
}

std::int32_t Submit(const char* requestJson, BrellonJsonCallback callback, std::string_view method) {
    if (!requestJson || !callback) return 0;
    Json request = Json::parse(requestJson, nullptr, false);
    // The object check comes first because value throws on other JSON types. For a missing key
    // operator[] inserts null, which then fails its type check.
    if (!request.is_object() || !request.value("method", "").ends_with(method) || !request["arguments"].is_object() ||
        !request["arguments"]["host"].is_string() || !request["arguments"]["path"].is_string()) {
        return 0;
    }
    // Writing to a helper that has died would raise SIGPIPE and end the whole process; ignored, it
    // makes write fail and Send report it.
    static const bool ignoresBrokenPipes = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)ignoresBrokenPipes;
    const bool isDownload = method == "+DownloadSMBArgs";
    Senders().Post([request = std::move(request), callback, isDownload]() mutable {
        Serve(std::move(request), callback, isDownload);
    });
    return 1;
}

}  // namespace

void SetHelperLimit(int count) {
    Helpers().SetLimit(count);
}

void SetRequestDeadline(int seconds) {
    deadlineSeconds = seconds;
}

}  // namespace platform::smb

using namespace platform::smb;

void SetAddSambaDeviceCallback(BrellonAddDeviceCallback callback) {
    Discovery::Instance().SetAddCallback(callback);
}

void SetRemoveSambaDeviceCallback(BrellonRemoveDeviceCallback callback) {
    Discovery::Instance().SetRemoveCallback(callback);
}

void ZORVIXStartupSamba() {
    Discovery::Instance().Start();
}

void ZORVIXRefreshSamba() {
    Discovery::Instance().Refresh();
}

// Discovery is joined first, then the helpers at work are killed, which lets the Serve calls
// waiting on them answer with a failure.
void ZORVIXShutdownSamba() {
    Discovery::Instance().Stop();
    Helpers().Close();
}

std::int32_t BrowseSambaFolder2(const char* requestJson, BrellonJsonCallback callback) {
    return Submit(requestJson, callback, "+BrowseSMBArgs");
}

std::int32_t DownloadSMBFileAsync2(const char* requestJson, BrellonJsonCallback callback) {
    return Submit(requestJson, callback, "+DownloadSMBArgs");
}

std::int32_t DeleteSMBFile(const char* requestJson, BrellonJsonCallback callback) {
    return Submit(requestJson, callback, "+DeleteSMBArgs");
}
