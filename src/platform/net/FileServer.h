#pragma once

#include <filesystem>

#include "platform/net/HttpServer.h"

namespace platform {

/// Answers GET and HEAD, with byte ranges, from the regular files below `root`. In the path of a request "%XX" is a
/// byte and "+" a space. Whatever lies outside `root`, by way of ".." or of a link, is not found.
HttpServer::Reply ServeFile(const std::filesystem::path& root, const HttpServer::Request& request);

/// Serves one folder on loopback, by the rules of `ServeFile`. No file is held open between requests.
class FileServer final : public HttpServer {
public:
    /// Port 0 takes any free one. Throws `std::runtime_error` when the port cannot be had.
    explicit FileServer(std::filesystem::path root, std::uint16_t port = 0);
};

}  // namespace platform
