/*
 * Builds the addresses and JSON bodies for a PC's HTTP server and sends them through one shared
 * client. FetchNodeInfoSync works on the thread pool and turns its failures into an absent text,
 * while IsPcServer sends on the calling thread and recognises the server by an error status. The
 * check of an address's form serves both the fetches and the stream addresses that a PC's reply
 * names.
 */
#include "pcserver/api/PcServerApi.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/net/HttpClient.h"

namespace RidizuZO::PcServerApi {
namespace {

using nlohmann::ordered_json;

/// One client for all of a PC's requests, with the time-out that the server is held to.
platform::HttpClient& Client() {
    // Built on the first call; the language makes that initialisation happen once even when
    // several pool threads arrive together.
    static platform::HttpClient client(std::chrono::seconds(15));
    return client;
}

/// An absolute http address with a host of letters, digits, '.', '-' and '_', and an optional port.
bool IsAbsoluteHttpAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // After the scheme, "pc:8018/file?path=a" gives the authority "pc:8018", the host "pc" and the
    // port "8018". User names and bracketed IPv6 hosts fail the host check by their '@' and '['.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t colon = authority.rfind(':');
    // Without a colon the position is npos, and substr then takes the whole authority as the host.
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return false;
    for (const char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    }
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::ranges::all_of(port, ::isdigit)) return false;
    }
    // Refuses spaces and control characters in the path and query too. The cast lets UTF-8 bytes
    // through, which would be negative, and so refused, where char is signed.
    for (const char c : rest) {
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    return true;
}

}  // namespace

std::string NodeQuery(const std::string& id, const std::string& query, const std::optional<Parameters>& parameters) {
    ordered_json body;
    body["base_parameters"] = {{"id", id}, {"query_type", query}};
    // Absent parameters are sent as null, whereas a present but empty set is sent as {}.
    body["parameters"] = nullptr;
    if (parameters) {
        body["parameters"] = ordered_json::object();
        for (const auto& [key, value] : *parameters) body["parameters"][key] = value;
    }
    return body.dump();
}

std::string Address(const std::string& ip, std::string_view path) {
    return fmt::format("http://{}:{}{}", ip, Port, path);
}

// Encodes the PC's path alone, so that a '&' or '#' in a file name stays within the value of
// "path".
std::string FileAddress(const std::string& ip, std::string_view pcPath) {
    return Address(ip, "/file?path=") + strings::PercentEncode(pcPath);
}

// The task owns both strings because it can outlive the caller's. Exceptions are caught inside it,
// so a caller sees a failed request as an absent text and finds the cause in the log.
std::future<std::optional<std::string>> FetchNodeInfoSync(std::string url, std::string body) {
    return ThreadPool::Shared().Run([url = std::move(url), body = std::move(body)]() -> std::optional<std::string> {
        try {
            if (!IsAbsoluteHttpAddress(url)) {
                LogHelper::Error("fetchNodeInfo failed, URL is invalid");
                return std::nullopt;
            }
            HttpRequest question{.url = url, .body = body};
            // With an empty body the method and headers stay at the defaults of HttpRequest.
            if (!body.empty()) {
                question.method = "POST";
                question.headers = {{"Content-Type", "application/json; charset=utf-8"}};
            }
            LogHelper::Info("FetchNodeInfoSync start");
            HttpResponse reply = Client().Send(std::move(question));
            if (reply.outcome == HttpResponse::Outcome::Answered) LogHelper::Info("FetchNodeInfoSync end");
            if (reply.outcome == HttpResponse::Outcome::TimedOut || reply.outcome == HttpResponse::Outcome::TooLarge) {
                LogHelper::Error("FetchNodeInfoAsync ex:{}", reply.error);
                return std::nullopt;
            }
            if (!reply.IsSuccess()) {
                LogHelper::Error("HttpRequestException ex:{}",
                                 reply.status ? fmt::format("status {}", reply.status) : reply.error);
                return std::nullopt;
            }
            return std::move(reply.body);
        } catch (const std::exception& error) {
            LogHelper::Error("fetchNodeInfo failed with exception:{}", error.what());
            return std::nullopt;
        }
    });
}

// Blocks until the client has an outcome, so it does not belong on a thread that must stay
// responsive.
bool IsPcServer(const std::string& ip) {
    const std::string url = Address(ip, "/scan_subtitle");
    const HttpResponse reply = Client().Send(
        {.url = url, .method = "POST", .headers = {{"Content-Type", "application/json; charset=utf-8"}}, .body = "{}"});
    if (reply.outcome != HttpResponse::Outcome::Answered) {
        LogHelper::Warning("DoDetectDevice Quillcast failed with exception: {}, urlString: {}", reply.error, url);
        return false;
    }
    // The probe posts an empty object and expects status 400 in return. Any other status, even
    // 200, means that this is not the server sought.
    if (reply.status != 400) {
        LogHelper::Error("DoDetectDevice Quillcast failed with status code: {}, ip: {}", reply.status, ip);
        return false;
    }
    LogHelper::Debug("DoDetectDevice Quillcast success");
    return true;
}

bool IsPlayableAddress(std::string_view url) {
    return IsAbsoluteHttpAddress(url);
}

}  // namespace RidizuZO::PcServerApi
