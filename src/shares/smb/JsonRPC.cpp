#include "shares/smb/JsonRPC.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "platform/core/Crypto.h"
#include "platform/core/Ticks.h"
#include "shares/dlna/DLNAManager.h"

namespace RidizuZO {

using Json = nlohmann::ordered_json;

// The records as the envelope writes them: their fields as keys, in declaration order.
#define ZORVIX_JSON_FIELD_TO(field) json[#field] = value.field;
#define ZORVIX_JSON_FIELD_FROM(field) \
    if (json.contains(#field)) json.at(#field).get_to(value.field);
#define ZORVIX_JSON_RECORD(Type, ...)                                                  \
    void to_json(Json& json, const Type& value) {                                      \
        json = Json::object();                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIX_JSON_FIELD_TO, __VA_ARGS__))   \
    }                                                                                  \
    void from_json(const Json& json, Type& value) {                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIX_JSON_FIELD_FROM, __VA_ARGS__)) \
    }

namespace SMBManager {

ZORVIX_JSON_RECORD(BrowseSMBArgs, host, username, password, path, needSave)
ZORVIX_JSON_RECORD(BrowseSMBResult, filename, isDirectory, filesize, aTime, mTime, cTime, bTime)
ZORVIX_JSON_RECORD(DownloadSMBResult, buffer, length)
ZORVIX_JSON_RECORD(DeleteSMBResult, filename)

}  // namespace SMBManager

namespace DLNAManager {

ZORVIX_JSON_RECORD(BrowseDLNAArgs, uuid, objid, controlURL)
ZORVIX_JSON_RECORD(MediaInfo, url, duration, resolution, size)
ZORVIX_JSON_RECORD(BrowseDLNAResult, objid, filename, type, mediaInfos, subtitleURLs, audioURLs, date, genre, album,
                   albumArtist, albumArtURI, originalTrackNumber)

}  // namespace DLNAManager

ZORVIX_JSON_RECORD(DownloadSMBArgs, host, username, password, path)
ZORVIX_JSON_RECORD(DeleteSMBArgs, host, username, password, path, isDir)

namespace {

/// ISO 8601 with seven digits of fraction, the trailing zeros dropped, and the local offset.
std::string LocalTimeText(std::chrono::system_clock::time_point now) {
    const auto since = now.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    const auto hundredNs = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 % 10'000'000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string fraction = fmt::format("{:07}", hundredNs);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const long offset = local.tm_gmtoff / 60;
    return fmt::format("{}{}{}{}{:02}:{:02}", date, fraction.empty() ? "" : ".", fraction, offset < 0 ? '-' : '+',
                       std::abs(offset) / 60, std::abs(offset) % 60);
}

void MaskIn(Json& json) {
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            if ((key == "username" || key == "password") && value.is_string()) {
                value = LogHelper::Encrypt(value.get<std::string>());
            } else {
                MaskIn(value);
            }
        }
    } else if (json.is_array()) {
        for (Json& item : json) MaskIn(item);
    } else if (json.is_string()) {
        // A request body may come as a JSON text that holds the request.
        Json inner = Json::parse(json.get<std::string>(), nullptr, false);
        if (inner.is_object()) {
            MaskIn(inner);
            json = inner.dump();
        }
    }
}

std::string TextOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

template <>
std::string_view MethodName<SMBManager::BrowseSMBArgs>() {
    return "SMBManager+BrowseSMBArgs";
}
template <>
std::string_view MethodName<SMBManager::DownloadSMBArgs>() {
    return "SMBManager+DownloadSMBArgs";
}
template <>
std::string_view MethodName<SMBManager::DeleteSMBArgs>() {
    return "SMBManager+DeleteSMBArgs";
}

template <>
std::string_view MethodName<DLNAManager::BrowseDLNAArgs>() {
    return "DLNAManager+BrowseDLNAArgs";
}

std::string MaskCredentials(std::string_view json) {
    Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return "(not JSON)";
    MaskIn(parsed);
    return parsed.dump();
}

template <class T>
Request<T>::Request(std::string version_, T arguments_)
    : version(std::move(version_)),
      method(MethodName<T>()),
      arguments(std::move(arguments_)),
      req_id(platform::crypto::NewUuid()),
      req_time(LocalTimeText(std::chrono::system_clock::now())),
      ticks(platform::ticks::LocalNow()) {}

template <class T>
std::string Request<T>::ToJson() const {
    return Json{
        {"version", version}, {"method", method}, {"arguments", arguments}, {"req_id", req_id}, {"req_time", req_time}}
        .dump();
}

template <class T>
std::optional<Response<T>> Response<T>::Create(std::string_view json) {
    try {
        const Json reply = Json::parse(json);
        Response response;
        response.version = TextOf(reply.at("version"));
        response.method = TextOf(reply.at("method"));
        response.status = reply.at("status").get<std::uint32_t>();
        if (reply.contains("message") && !reply["message"].is_null()) response.message = TextOf(reply["message"]);
        if (reply.contains("dialect") && !reply["dialect"].is_null())
            response.dialect = reply["dialect"].get<int32_t>();
        response.request_body = TextOf(reply.at("request_body"));
        response.req_id = Json::parse(response.request_body).at("req_id").get<std::string>();
        if (reply.contains("results")) {
            for (const Json& item : reply["results"]) response.results.push_back(item.get<T>());
        }
        return response;
    } catch (const std::exception& error) {
        LogHelper::Error("{}", error.what());
        LogHelper::Info("{}", platform::crypto::ToBase64(MaskCredentials(json)));
        return std::nullopt;
    }
}

template <class T>
std::optional<Response<T>> Response<T>::Create(const char* message, std::int32_t length) {
    if (!message || length <= 0) return std::nullopt;
    return Create(std::string_view(message, static_cast<size_t>(length)));
}

template <class T>
template <class T1>
T1 Response<T>::GetRequestArguments() const {
    return Json::parse(request_body).at("arguments").get<T1>();
}

template class Request<SMBManager::BrowseSMBArgs>;
template class Request<SMBManager::DownloadSMBArgs>;
template class Request<SMBManager::DeleteSMBArgs>;
template class Request<DLNAManager::BrowseDLNAArgs>;
template class Response<DLNAManager::BrowseDLNAResult>;
template DLNAManager::BrowseDLNAArgs Response<DLNAManager::BrowseDLNAResult>::GetRequestArguments() const;
template class Response<SMBManager::BrowseSMBResult>;
template class Response<SMBManager::DownloadSMBResult>;
template class Response<SMBManager::DeleteSMBResult>;
template SMBManager::BrowseSMBArgs Response<SMBManager::BrowseSMBResult>::GetRequestArguments() const;
template SMBManager::DeleteSMBArgs Response<SMBManager::DeleteSMBResult>::GetRequestArguments() const;
template SMBManager::DownloadSMBArgs Response<SMBManager::DownloadSMBResult>::GetRequestArguments() const;

}  // namespace RidizuZO
