/*
 * Takes share addresses apart with one regular expression and puts them together again. Parse
 * picks the reading through FindParts, fills the fields and rejects ports out of range.
 * WithoutCredentials and WithCredentials both rebuild through Compose and differ in the login they
 * pass. ParseDeleteSMBArgs builds on Parse and throws where Parse returns nothing.
 */
#include "foundation/ShareAddress.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

using namespace platform;

constexpr int MaxPort = 65'535;

/// The form without credentials is tried first: "host:8080/a@b/c" is a path with an '@' in it. A password may hold any
/// character, so it ends at the first '@' that a host follows.
Pattern Syntax(std::string_view host) {
    return Pattern(fmt::format("{}{}(?<host>{}){}", R"(^(?<scheme>smb|https?)://(?:(?<=smb://)v(?<dialect>\d+)/)?)",
                               "(?<login>(?<user>[^:/]*):(?<password>.*?)@)??", host,
                               R"((?::(?<port>\d{1,5}))?(?:/(?<path>.*))?$)"),
                   Pattern::Case::Ignore);
}

/// SMB servers go by number, which tells their address from a piece of a password like "p@ss/word".
std::optional<Pattern::Match> FindParts(std::string_view address) {
    static const Pattern byNumber = Syntax(R"(\d+\.\d+\.\d+\.\d+)");
    static const Pattern byName = Syntax(R"([-.\w\u00a1-\uffff]+|\[[\da-f:.]+\])");
    const auto parts = address.starts_with("smb:") ? byNumber.Find(address) : std::nullopt;
    return parts ? parts : byName.Find(address);
}

std::string Compose(const ShareAddress& address, std::string_view login) {
    const std::string dialect = address.dialect.empty() ? "" : "v" + address.dialect + "/";
    // A lone trailing '/' parses to an empty path, so it is not restored.
    const std::string path = address.path.empty() ? "" : "/" + address.path;
    return fmt::format("{}://{}{}{}{}", address.scheme, dialect, login, address.HostAndPort(), path);
}

}  // namespace

std::optional<ShareAddress> ShareAddress::Parse(std::string_view address) {
    const auto found = FindParts(address);
    if (!found) return std::nullopt;

    const Pattern::Match& parts = *found;
    // The match ignores case, while IsSmb and EffectivePort compare with lower case.
    ShareAddress parsed{.scheme = strings::ToLower(parts["scheme"]),
                        .dialect = parts["dialect"],
                        .host = parts["host"],
                        .port = strings::Parse<int>(parts["port"]),
                        .path = parts["path"]};
    // An address with ":@" gets credentials that are present but empty, unlike one with no login.
    if (!parts["login"].empty()) parsed.credentials = {parts["user"], parts["password"]};
    // Five digits can exceed the range: 70000 matches the syntax and is refused here.
    if (parsed.EffectivePort() > MaxPort) return std::nullopt;
    return parsed;
}

std::string ShareAddress::HostAndPort() const {
    return port ? fmt::format("{}:{}", host, *port) : host;
}

int ShareAddress::EffectivePort() const {
    return port.value_or(IsSmb() ? 445 : scheme == "https" ? 443 : 80);
}

std::string ShareAddress::WithoutCredentials() const {
    return Compose(*this, "");
}

std::string ShareAddress::WithCredentials(std::string_view user, std::string_view password) const {
    return Compose(*this, fmt::format("{}:{}@", user, password));
}

DeleteSMBArgs HelperScript::ParseDeleteSMBArgs(std::string_view address) {
    const auto parsed = ShareAddress::Parse(address);
    // An empty path would name the server itself, not a file.
    if (!parsed || !parsed->IsSmb() || parsed->path.empty()) {
        throw std::invalid_argument("Input string is not a valid SMB argument string.");
    }
    const auto [user, password] = parsed->credentials.value_or(ShareAddress::Credentials{});
    // "films/a.mkv" becomes "films\a.mkv". The dialect is dropped, and isDir keeps its default of
    // false.
    return {parsed->HostAndPort(), user, password, strings::ReplaceAll(parsed->path, "/", "\\")};
}

}  // namespace RidizuZO
