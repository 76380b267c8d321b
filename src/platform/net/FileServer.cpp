#include "platform/net/FileServer.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/Strings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The bytes from `first` up to, and without, `end`.
struct Range {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
};

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
    std::uint64_t number = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    return number;
}

/// The regular file that a target names, with every link resolved, if it lies below `root`.
std::optional<fs::path> Resolve(const fs::path& root, std::string_view target) {
    const std::string path = strings::FormDecode(target.substr(0, target.find('?')));
    if (path.find('\0') != std::string::npos) return std::nullopt;

    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error) return std::nullopt;
    const fs::path file = fs::canonical(base / fs::path(path).relative_path(), error);
    const bool isBelow = !error && std::ranges::mismatch(base, file).in1 == base.end();
    return isBelow && fs::is_regular_file(file, error) ? std::optional(file) : std::nullopt;
}

/// The one range that a Range field asks of a file, empty if it lies past the end. A field that is malformed or asks
/// for several gives none, since a server may answer those with the whole file.
std::optional<Range> ParseRange(std::string_view field, std::uint64_t size) {
    constexpr std::string_view Unit = "bytes=";
    const std::size_t dash = field.find('-');
    if (!field.starts_with(Unit) || dash == std::string_view::npos) return std::nullopt;

    const std::string_view from = field.substr(Unit.size(), dash - Unit.size());
    const std::string_view to = field.substr(dash + 1);
    const auto first = ParseNumber(from);
    const auto last = ParseNumber(to);
    if (from.empty() && last) return Range{size - std::min(*last, size), size};
    if (first && to.empty()) return Range{std::min(*first, size), size};
    if (first && last && *first <= *last) return Range{std::min(*first, size), *last < size ? *last + 1 : size};
    return std::nullopt;
}

}  // namespace

HttpServer::Reply ServeFile(const fs::path& root, const HttpServer::Request& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return {.status = 405, .headers = {{"Allow", "GET, HEAD"}}};
    const auto path = Resolve(root, request.target);
    if (!path) return {.status = 404};
    const auto file = std::make_shared<std::ifstream>(*path, std::ios::binary | std::ios::ate);
    if (!*file) return {.status = 403};
    const auto size = static_cast<std::uint64_t>(file->tellg());

    HttpServer::Reply reply{.headers = {{"Accept-Ranges", "bytes"}, {"Content-Type", "application/octet-stream"}}};
    const auto asked = ParseRange(FindHeader(request.headers, "Range").value_or(""), size);
    const Range range = asked.value_or(Range{0, size});
    if (asked) {
        if (range.first == range.end)
            return {.status = 416, .headers = {{"Content-Range", fmt::format("bytes */{}", size)}}};
        reply.status = 206;
        reply.headers.emplace_back("Content-Range", fmt::format("bytes {}-{}/{}", range.first, range.end - 1, size));
    }
    file->seekg(static_cast<std::streamoff>(range.first));
    const auto read = [file](std::span<char> buffer) {
        return static_cast<std::size_t>(file->read(buffer.data(), std::ssize(buffer)).gcount());
    };
    reply.stream = {.length = range.end - range.first, .read = read};
    return reply;
}

FileServer::FileServer(fs::path root, std::uint16_t port)
    : HttpServer([root = std::move(root)](const Request& request) { return ServeFile(root, request); }, port) {}

}  // namespace platform
