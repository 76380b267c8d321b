#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ShareAddress.h"
#include "shares/smb/DownloadSMBArgs.h"

namespace RidizuZO {

/// The callbacks with which the native SMB and DLNA libraries answer. Text is UTF-8, not NUL-terminated, and the
/// library's: copy exactly `length` bytes before returning. They run on the library's threads.
struct JsonRPC {
    using OnJsonCallbackFromNative = void (*)(const char* message, std::int32_t length);
    using OnJsonCallbackFromNative_ReturnInt = std::int32_t (*)(const char* message, std::int32_t length);
    using OnAddSMBDevice = void (*)(const char* ip, std::int32_t ipLength, const char* name, std::int32_t nameLength);
    using OnRemoveDevice = void (*)(const char* device_id, std::int32_t device_id_length);
};

/// The records that SMB requests carry, and those that their replies hold.
namespace SMBManager {

struct BrowseSMBArgs {
    std::string host;      ///< The device id: an address, with ":" and a port when it has one.
    std::string username;  ///< "anonymous" for none.
    std::string password;
    std::string path;  ///< "IPC$" for the list of shares, else the share and its folders joined by backslashes.
    bool needSave = false;

    /// `needSave` takes no part.
    bool operator==(const BrowseSMBArgs& other) const {
        return host == other.host && username == other.username && password == other.password && path == other.path;
    }
};

using RidizuZO::DeleteSMBArgs;
using RidizuZO::DownloadSMBArgs;

struct BrowseSMBResult {
    std::string filename;
    bool isDirectory = false;
    std::uint64_t filesize = 0;
    std::uint64_t aTime = 0, mTime = 0, cTime = 0, bTime = 0;  ///< Seconds since 1970; only `cTime` is used.
};

struct DownloadSMBResult {
    std::int64_t buffer = 0;  ///< Where the bytes are in the library's memory, while its callback runs.
    std::int64_t length = 0;
};

struct DeleteSMBResult {
    std::string filename;
};

}  // namespace SMBManager

/// What a record is called in the envelope's "method": "SMBManager+BrowseSMBArgs".
template <class T>
std::string_view MethodName();

/// One request to a native library, as it is sent. It is not changed once made, so any thread may read it.
template <class T>
class Request {
public:
    Request(std::string version, T arguments);

    /// Compact, with the keys in the order of the fields below.
    std::string ToJson() const;
    const std::string& GetRequestID() const { return req_id; }
    T GetArguments() const { return arguments; }

    std::string version;
    std::string method;
    T arguments;
    std::string req_id;    ///< A new random UUID.
    std::string req_time;  ///< Local time, "2026-12-29T04:05:06.1234567+01:00", trailing zeros dropped.
    std::int64_t ticks;    ///< The same moment in local ticks, to tell how old a request is. Not sent.
};

/// One reply of a native library. Matched to its request by the "req_id" inside the echoed request.
template <class T>
class Response {
public:
    /// None, logged with the credentials masked, when the text is not a whole reply.
    static std::optional<Response> Create(std::string_view json);
    /// None, without reading, for a null pointer or a length below 1.
    static std::optional<Response> Create(const char* message, std::int32_t length);

    /// The arguments of the request that this answers.
    template <class T1>
    T1 GetRequestArguments() const;

    std::string version;
    std::string method;
    std::string request_body;  ///< JSON text.
    std::uint32_t status = 0;
    std::optional<std::int32_t> dialect;
    std::optional<std::string> message;
    std::string req_id;
    std::vector<T> results;
};

/// The request's text for the log, with every "username" and "password" masked.
std::string MaskCredentials(std::string_view json);

}  // namespace RidizuZO
