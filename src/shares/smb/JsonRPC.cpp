/*
 * Turns requests to the native SMB and DLNA libraries into JSON text, and their replies back into
 * typed records. A request gets a fresh id when it is made, and a reply recovers that id from the
 * request text that it echoes. An SMB listing is first read in one streaming pass; when that gives
 * up, and for other kinds of reply, the text is parsed into a tree. Both ways share one helper for
 * the envelope, so they agree on what it must hold. The templates are defined here, so the
 * explicit instantiations at the end settle which record types link.
 */
#include "shares/smb/JsonRPC.h"

#include <algorithm>
#include <array>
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
// A missing key leaves the field at its default. A key that is there with the wrong type, null
// included, throws, and `Response::Create` then refuses the whole reply.
#define ZORVIX_JSON_FIELD_FROM(field) \
    if (json.contains(#field)) json.at(#field).get_to(value.field);
// nlohmann finds these functions by argument-dependent lookup, so the macro has to be used in the
// namespace that declares the record.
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

// These two are declared in the outer namespace; the using-declarations in SMBManager give them a
// second name but do not move them, so their converters belong here.
ZORVIX_JSON_RECORD(DownloadSMBArgs, host, username, password, path)
ZORVIX_JSON_RECORD(DeleteSMBArgs, host, username, password, path, isDir)

namespace {

/// ISO 8601 with seven digits of fraction, the trailing zeros dropped, and the local offset.
std::string LocalTimeText(std::chrono::system_clock::time_point now) {
    const auto since = now.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // Hundreds of nanoseconds within the second: 1.5 s is 15,000,000 of them, the remainder is
    // 5,000,000, and the text "5000000" shrinks to "5". A whole second leaves no digits, and then
    // the point is dropped too.
    const auto hundredNs = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 % 10'000'000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string fraction = fmt::format("{:07}", hundredNs);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // In minutes. The sign is written apart from the digits because the division would lose it for
    // offsets under an hour: -210 gives '-', then 03 and 30.
    const long offset = local.tm_gmtoff / 60;
    return fmt::format("{}{}{}{}{:02}:{:02}", date, fraction.empty() ? "" : ".", fraction, offset < 0 ? '-' : '+',
                       std::abs(offset) / 60, std::abs(offset) % 60);
}

// Works in place and goes down through objects, arrays and texts that hold JSON themselves.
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
        // A text that parses to something else, such as "123", stays as it came. A masked object
        // goes back as text, so the log keeps the shape of the message.
        if (inner.is_object()) {
            MaskIn(inner);
            json = inner.dump();
        }
    }
}

// A request body may arrive as text or as an object; either way the result is JSON text that can
// be parsed again.
std::string TextOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

/// Reads a listing's reply in one pass: its envelope into a tree, as `Json::parse` builds it, and each of its results
/// straight into its record, which spares a large folder a tree of its own for every entry and the copy out of it.
/// Anything that it does not expect of a well-formed reply makes it give up, and the reply is then read the slow way,
/// which decides.
class ListingReader final : public nlohmann::json_sax<Json> {
public:
    Json envelope;
    std::vector<SMBManager::BrowseSMBResult> results;
    // Set at the first "results" array, so that a second one is noticed and makes the reader give
    // up.
    bool hasResults = false;

    // There is no branch for entries here: `Value` refuses a null inside an entry, even under an
    // unknown key, and the slow way then reads the reply.
    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override {
        if (_inEntry) return Field(value);
        return Value(value);
    }
    bool number_integer(number_integer_t value) override {
        if (_inEntry) return Field(static_cast<std::uint64_t>(value));
        return Value(value);
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (_inEntry) return Field(static_cast<std::uint64_t>(value));
        return Value(value);
    }
    // The fraction is cut off, 12.7 to 12, as nlohmann's own conversion to an integer does.
    bool number_float(number_float_t value, const string_t&) override {
        if (_inEntry) return Field(static_cast<std::uint64_t>(value));
        return Value(value);
    }
    bool string(string_t& value) override {
        if (_inEntry) {
            if (_skipping > 0 || _field == Skip) return true;
            if (_field != Name) return false;
            results.back().filename = std::move(value);
            return true;
        }
        return Value(std::move(value));
    }
    bool binary(binary_t&) override { return false; }
    // Inside an entry an object is accepted just under an unknown key, where the depth is counted;
    // under a known key it ends the quick reading. Straight inside the results it starts a new
    // record.
    bool start_object(std::size_t) override {
        if (_inEntry) return _field == Skip || _skipping > 0 ? (++_skipping, true) : false;
        if (_inResults) {
            _inEntry = true;
            results.emplace_back();
            return true;
        }
        return Open(Json::object());
    }
    // Keys inside a skipped value are ignored. In {"extra": {"filename": "x"}} the depth is 1 when
    // "filename" comes, so the record's own name is not overwritten.
    bool key(string_t& name) override {
        if (_inEntry) {
            if (_skipping == 0) _field = FieldOf(name);
            return true;
        }
        _key = std::move(name);
        return true;
    }
    bool end_object() override {
        if (_inEntry) {
            if (_skipping > 0) return --_skipping, true;
            _inEntry = false;
            return true;
        }
        _open.pop_back();
        return true;
    }
    // The streamed array is the "results" of the outermost level, with one container open; a key
    // of that name further down stays in the envelope's tree.
    bool start_array(std::size_t) override {
        if (_inEntry) return _field == Skip || _skipping > 0 ? (++_skipping, true) : false;
        if (_inResults) return false;
        if (_open.size() == 1 && _key == "results") {
            if (hasResults) return false;
            hasResults = _inResults = true;
            return true;
        }
        return Open(Json::array());
    }
    // Arrays open inside an entry just under a skipped value, so the depth is at least 1 here.
    bool end_array() override {
        if (_inEntry) return --_skipping, true;
        if (_inResults) {
            _inResults = false;
            return true;
        }
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // The order must match `Names` below, since a position there is cast to this type. `Skip` is
    // also the number of known names.
    enum Entry { Name, IsDirectory, Size, ATime, MTime, CTime, BTime, Skip };

    static Entry FieldOf(std::string_view name) {
        static constexpr std::array<std::string_view, Skip> Names{"filename", "isDirectory", "filesize", "aTime",
                                                                  "mTime",    "cTime",       "bTime"};
        // An unknown name gives the end position, 7, which is `Skip`; "mTime" is found at 4, which
        // is `MTime`.
        const auto found = std::ranges::find(Names, name);
        return static_cast<Entry>(found - Names.begin());
    }

    bool Field(bool value) {
        if (_skipping > 0 || _field == Skip) return true;
        if (_field == IsDirectory) return results.back().isDirectory = value, true;
        // A number may be read from a flag, as the slow way does.
        return _field != Name && Field(static_cast<std::uint64_t>(value));
    }
    bool Field(std::uint64_t value) {
        if (_skipping > 0 || _field == Skip) return true;
        SMBManager::BrowseSMBResult& entry = results.back();
        switch (_field) {
            case Size: entry.filesize = value; return true;
            case ATime: entry.aTime = value; return true;
            case MTime: entry.mTime = value; return true;
            case CTime: entry.cTime = value; return true;
            case BTime: entry.bTime = value; return true;
            // A number for the name or the directory flag ends up here and stops the quick
            // reading.
            default: return false;
        }
    }

    /// A value in the envelope, which a later one of the same key replaces.
    Json* Place(Json value) {
        if (_open.empty()) {
            envelope = std::move(value);
            return &envelope;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        if (_open.size() == 1 && _key == "results") return nullptr;  // Not an array: the slow way decides.
        Json& member = parent[_key];
        member = std::move(value);
        return &member;
    }
    bool Value(Json value) {
        if (_inEntry) return false;
        if (_inResults) return false;
        return Place(std::move(value)) != nullptr;
    }
    // The value is put in its place before its address is kept, so that later children go into the
    // envelope itself and not into a temporary.
    bool Open(Json value) {
        Json* placed = Place(std::move(value));
        if (!placed) return false;
        _open.push_back(placed);
        return true;
    }

    // The pointers stay valid because just the innermost container grows: a reallocation there
    // moves children that are already closed, not an open ancestor.
    std::vector<Json*> _open;  // The objects and arrays of the envelope that are open, outermost first.
    std::string _key;
    bool _inResults = false, _inEntry = false;
    Entry _field = Skip;
    int _skipping = 0;  // How deep inside a value of an entry's unknown key.
};

/// The envelope's fields, which both ways of reading share.
template <class T>
void TakeEnvelope(const Json& reply, Response<T>& response) {
    // `at` throws when a required field is missing, which makes either way of reading fail.
    response.version = TextOf(reply.at("version"));
    response.method = TextOf(reply.at("method"));
    response.status = reply.at("status").get<std::uint32_t>();
    // A null counts as absent, but an empty text counts as a message. The SMB browse takes any
    // message as the sign of an incomplete listing.
    if (reply.contains("message") && !reply["message"].is_null()) response.message = TextOf(reply["message"]);
    if (reply.contains("dialect") && !reply["dialect"].is_null()) response.dialect = reply["dialect"].get<int32_t>();
    response.request_body = TextOf(reply.at("request_body"));
    // The id sits inside the echoed request. A reply without it could not be matched to its job,
    // so it throws.
    response.req_id = Json::parse(response.request_body).at("req_id").template get<std::string>();
}

/// A listing's reply read by `ListingReader`, or none when it gave up.
template <class T>
std::optional<Response<T>> ReadQuickly(std::string_view json) {
    if constexpr (std::is_same_v<T, SMBManager::BrowseSMBResult>) {
        try {
            ListingReader reader;
            if (!Json::sax_parse(json, &reader) || !reader.envelope.is_object()) return std::nullopt;
            Response<T> response;
            TakeEnvelope(reader.envelope, response);
            response.results = std::move(reader.results);
            return response;
        } catch (const std::exception&) {
            // Nothing is logged here: the slow way reads the same text again and reports the error
            // if it fails too.
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
}

}  // namespace

template <>
std::string_view MethodName<SMBManager::BrowseSMBArgs>() {
    return "SMBManager+BrowseSMBArgs";
}
// The name on the wire says SMBManager although the record is declared in the outer namespace.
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

// Text that does not parse is replaced as a whole, because no credentials could be found in it to
// mask.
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
    // Each element is a pair that starts with a text, so nlohmann builds an object and not an
    // array.
    return Json{
        {"version", version}, {"method", method}, {"arguments", arguments}, {"req_id", req_id}, {"req_time", req_time}}
        .dump();
}

template <class T>
std::optional<Response<T>> Response<T>::Create(std::string_view json) {
    if (auto quick = ReadQuickly<T>(json)) return quick;
    try {
        const Json reply = Json::parse(json);
        Response response;
        TakeEnvelope(reply, response);
        // Missing or null results give an empty list, not a failure.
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
    // The view borrows the library's bytes, but the texts in the response are copies and may
    // outlive the callback.
    return Create(std::string_view(message, static_cast<size_t>(length)));
}

// Parses the echoed request anew at each call, and throws when the arguments are missing or do not
// fit `T1`: `Create` has checked just its "req_id".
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
// Instantiating the class does not instantiate its member templates, so each pairing of reply and
// arguments needs a line of its own.
template DLNAManager::BrowseDLNAArgs Response<DLNAManager::BrowseDLNAResult>::GetRequestArguments() const;
template class Response<SMBManager::BrowseSMBResult>;
template class Response<SMBManager::DownloadSMBResult>;
template class Response<SMBManager::DeleteSMBResult>;
template SMBManager::BrowseSMBArgs Response<SMBManager::BrowseSMBResult>::GetRequestArguments() const;
template SMBManager::DeleteSMBArgs Response<SMBManager::DeleteSMBResult>::GetRequestArguments() const;
template SMBManager::DownloadSMBArgs Response<SMBManager::DownloadSMBResult>::GetRequestArguments() const;

}  // namespace RidizuZO
