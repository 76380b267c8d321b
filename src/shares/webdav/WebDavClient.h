#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpClient.h"

/// The WebDAV side of the HTTP client: one PROPFIND of a folder, and its multi-status answer read into resources.
/// Any thread.
namespace RidizuZO::WebDav {

/// One entry of a folder listing, as the server gave it.
struct Resource {
    std::string href;  ///< Percent-escaped, as sent; a full URL is cut to its path.
    std::string displayName;
    bool isCollection = false;
    std::optional<std::int64_t> length;
    std::optional<std::int64_t> modified;  ///< Unix seconds.
};

struct PropfindResponse {
    bool success = false;  ///< 207 Multi-Status, or another 2xx.
    int status = 0;
    std::string description;
    std::vector<Resource> resources;
};

struct ClientParams {
    std::string baseAddress;
    std::optional<platform::HttpCredentials> credentials;
    bool preAuthenticate = true;  ///< False: the credentials wait for the server's challenge, Basic or Digest.
    bool useProxy = true;
    std::optional<std::chrono::milliseconds> timeout;
};

/// The server could not be asked, or its answer could not be read.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The request was cancelled before an answer came, as a click elsewhere cancels the shared client's requests.
class Cancelled : public Error {
public:
    using Error::Error;
};

/// A PROPFIND of `url` with depth 1, for all properties. An answer of any status returns; a failed exchange or an
/// unreadable multi-status throws `Error`, and a cancelled one `Cancelled`.
PropfindResponse Propfind(platform::HttpClient& client, const ClientParams& params, const std::string& url,
                          std::stop_token cancel = {});

/// Reads a multi-status body. Elements count by their local name, whatever prefix stands for the DAV namespace; of
/// each response only the properties of its 200 propstats are taken. Throws `Error` when it is no multi-status.
std::vector<Resource> ParseMultiStatus(std::string_view xml);

/// Reads a multi-status body as it arrives, each whole response element as soon as it is in, so that little is left to
/// read once the body ends. The result is `ParseMultiStatus`'s of the whole body: what it cannot be sure of (an
/// encoding other than UTF-8, a comment or character data among the responses, anything out of place) it leaves to a
/// reading of the whole.
class MultiStatusStream {
public:
    /// The next bytes of the body.
    void Take(std::string_view part);
    /// The resources of the whole body, which is all that was taken. Throws as `ParseMultiStatus` does.
    std::vector<Resource> Finish(std::string_view body);
    /// How many resources have been read so far. What has come since the last 16 KB waits.
    std::size_t Read() const { return _resources.size(); }

private:
    void Look();
    bool StartRoot();
    void ReadWholeResponses();

    std::string _pending;  // Taken and not read yet.
    std::string _rootName;
    std::size_t _taken = 0;
    std::size_t _sinceLook = 0;
    bool _isInRoot = false;
    bool _isLeftToTheWhole = false;
    std::vector<Resource> _resources;
};

/// An RFC 1123 date, as in "Sun, 06 Nov 1994 08:49:37 GMT", in Unix seconds.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

/// Percent-escapes everything but the unreserved characters.
std::string EscapeDataString(std::string_view text);
/// Undoes percent-escapes; a malformed one stays as it is.
std::string UnescapeDataString(std::string_view text);

}  // namespace RidizuZO::WebDav
