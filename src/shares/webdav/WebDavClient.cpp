#include "shares/webdav/WebDavClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace RidizuZO::WebDav {
namespace {

constexpr std::string_view AllProperties =
    R"(<?xml version="1.0" encoding="utf-8"?><D:propfind xmlns:D="DAV:"><D:allprop/></D:propfind>)";

std::string_view LocalName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name) {
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_element && LocalName(child) == name) return child;
    }
    return {};
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string TextOf(const pugi::xml_node& node) {
    return std::string(Trimmed(node.child_value()));
}

/// An absolute href names the same resource as its path.
std::string PathOfHref(std::string_view href) {
    const auto scheme = href.find("://");
    if (scheme == std::string_view::npos) return std::string(href);
    const auto path = href.find('/', scheme + 3);
    return path == std::string_view::npos ? "/" : std::string(href.substr(path));
}

/// "HTTP/1.1 200 OK" and the like.
bool IsOkStatus(std::string_view status) {
    const auto space = status.find(' ');
    return space != std::string_view::npos && Trimmed(status.substr(space + 1)).starts_with("200");
}

std::optional<std::int64_t> Number(std::string_view text) {
    text = Trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

void TakeProperties(const pugi::xml_node& prop, Resource& resource) {
    for (const pugi::xml_node& property : prop.children()) {
        if (property.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(property);
        if (name == "displayname") {
            resource.displayName = TextOf(property);
        } else if (name == "resourcetype") {
            resource.isCollection = static_cast<bool>(Child(property, "collection"));
        } else if (name == "getcontentlength") {
            resource.length = Number(property.child_value());
        } else if (name == "getlastmodified") {
            resource.modified = ParseHttpDate(property.child_value());
        }
    }
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Adds the resource of one response element, if it has a propstat of 200.
void TakeResponse(const pugi::xml_node& response, std::vector<Resource>& resources) {
    const pugi::xml_node href = Child(response, "href");
    if (!href) throw Error("A listed resource has no href");
    Resource resource{.href = PathOfHref(TextOf(href))};
    bool found = false;
    for (const pugi::xml_node& propstat : response.children()) {
        if (propstat.type() != pugi::node_element || LocalName(propstat) != "propstat") continue;
        if (!IsOkStatus(TextOf(Child(propstat, "status")))) continue;
        found = true;
        TakeProperties(Child(propstat, "prop"), resource);
    }
    if (found) resources.push_back(std::move(resource));
}

constexpr std::string_view Blanks = " \t\r\n";
/// How much of a body may wait for the end of a response, or of the root's start tag, while it is read as it comes.
constexpr std::size_t LongestWait = std::size_t{1} << 20;
/// What waits is looked over again once this much more has come, however small the parts: at most 64 looks at it.
constexpr std::size_t LookEvery = LongestWait / 64;

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(Blanks) == std::string_view::npos;
}

/// The end of the tag that begins at `at`, past its '>', minding quoted attribute values; npos while it is not all in.
std::size_t EndOfTag(std::string_view text, std::size_t at) {
    char quote = 0;
    for (std::size_t index = at + 1; index < text.size(); ++index) {
        const char c = text[index];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return index + 1;
        }
    }
    return std::string_view::npos;
}

/// The qualified name of a start or end tag.
std::string_view TagName(std::string_view tag) {
    tag.remove_prefix(tag.starts_with("</") ? 2 : 1);
    return tag.substr(0, tag.find_first_of(" \t\r\n/>"));
}

/// The declared encoding of an XML declaration, or nothing.
std::string_view DeclaredEncoding(std::string_view declaration) {
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    const auto quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return {};
    const auto end = declaration.find(declaration[quote], quote + 1);
    return end == std::string_view::npos ? std::string_view() : declaration.substr(quote + 1, end - quote - 1);
}

bool IsUtf8(std::string_view encoding) {
    std::string lower(encoding);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == "utf-8" || lower == "utf8";
}

}  // namespace

std::vector<Resource> ParseMultiStatus(std::string_view xml) {
    pugi::xml_document document;
    const auto parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) throw Error(fmt::format("The listing is no XML: {}", parsed.description()));
    const pugi::xml_node root = document.document_element();
    if (LocalName(root) != "multistatus") throw Error("The listing is no multi-status");
    std::vector<Resource> resources;
    for (const pugi::xml_node& response : root.children()) {
        if (response.type() == pugi::node_element && LocalName(response) == "response") {
            TakeResponse(response, resources);
        }
    }
    return resources;
}

void MultiStatusStream::Take(std::string_view part) {
    _taken += part.size();
    // The reader of the whole ends at a zero byte.
    if (part.find('\0') != std::string_view::npos) _isLeftToTheWhole = true;
    if (_isLeftToTheWhole) {
        _pending = {};
        return;
    }
    _pending.append(part);
    _sinceLook += part.size();
    if (_sinceLook >= LookEvery) Look();
}

void MultiStatusStream::Look() {
    _sinceLook = 0;
    if (_isInRoot || StartRoot()) ReadWholeResponses();
    // A response that never ends is left to the reading of the whole.
    if (_pending.size() > LongestWait) _isLeftToTheWhole = true;
}

// The prolog: a byte-order mark of UTF-8, an XML declaration of UTF-8, blanks. Then the root's start tag.
bool MultiStatusStream::StartRoot() {
    std::string_view text = _pending;
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        at = text.find_first_not_of(Blanks, at);
        if (at == std::string_view::npos || text.size() - at < 2) return false;
        if (text[at] != '<' || text[at + 1] == '!') {
            _isLeftToTheWhole = true;
            return false;
        }
        const std::size_t end = text[at + 1] == '?' ? text.find("?>", at) : EndOfTag(text, at);
        if (end == std::string_view::npos) return false;
        if (text[at + 1] == '?') {
            if (!IsUtf8(DeclaredEncoding(text.substr(at, end - at)))) {
                _isLeftToTheWhole = true;
                return false;
            }
            at = end + 2;
            continue;
        }
        const std::string_view tag = text.substr(at, end - at);
        const std::string_view name = TagName(tag);
        // The beginning as the reader of the whole takes it.
        const std::string alone = fmt::format("{}</{}>", text.substr(0, end), name);
        pugi::xml_document root;
        if (name.substr(name.rfind(':') + 1) != "multistatus" || tag.ends_with("/>") ||
            !root.load_buffer(alone.data(), alone.size()) || root.document_element().name() != name) {
            _isLeftToTheWhole = true;
            return false;
        }
        _rootName = name;
        _pending.erase(0, end);
        _isInRoot = true;
        return true;
    }
}

// Whole response elements, with blanks between them, are read together; what follows waits for more.
void MultiStatusStream::ReadWholeResponses() {
    const std::string_view text = _pending;
    std::size_t end = 0;
    for (;;) {
        const std::size_t at = text.find_first_not_of(Blanks, end);
        if (at == std::string_view::npos || text.size() - at < 2) break;
        if (text[at] != '<' || text[at + 1] == '!' || text[at + 1] == '?') {
            _isLeftToTheWhole = true;
            return;
        }
        if (text[at + 1] == '/') break;  // The root's end, which `Finish` reads.
        const std::size_t tagEnd = EndOfTag(text, at);
        if (tagEnd == std::string_view::npos) break;
        const std::string_view name = TagName(text.substr(at, tagEnd - at));
        if (name.substr(name.rfind(':') + 1) != "response" || text.substr(at, tagEnd - at).ends_with("/>")) {
            _isLeftToTheWhole = true;
            return;
        }
        const std::string closing = fmt::format("</{}", name);
        std::size_t close = text.find(closing, tagEnd);
        if (close == std::string_view::npos) break;
        const std::size_t closeEnd = text.find_first_not_of(Blanks, close + closing.size());
        if (closeEnd == std::string_view::npos) break;
        if (text[closeEnd] != '>' || text.substr(tagEnd, close - tagEnd).find("<!") != std::string_view::npos) {
            _isLeftToTheWhole = true;
            return;
        }
        end = closeEnd + 1;
    }
    if (end == 0) return;

    pugi::xml_document fragment;
    const auto parsed =
        fragment.load_buffer(text.data(), end, pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    try {
        std::vector<Resource> resources;
        if (!parsed) throw Error("not XML");
        for (const pugi::xml_node& response : fragment.children()) {
            if (response.type() != pugi::node_element) throw Error("not a response");
            TakeResponse(response, resources);
        }
        std::ranges::move(resources, std::back_inserter(_resources));
        _pending.erase(0, end);
    } catch (const Error&) {
        _isLeftToTheWhole = true;
    }
}

std::vector<Resource> MultiStatusStream::Finish(std::string_view body) {
    // What is left is the root's end tag and blanks.
    const auto isRootEnd = [this](std::string_view rest) {
        const std::size_t at = rest.find_first_not_of(Blanks);
        if (at == std::string_view::npos || !rest.substr(at).starts_with("</")) return false;
        const std::size_t end = rest.find('>', at);
        if (end == std::string_view::npos || !IsBlank(rest.substr(end + 1))) return false;
        std::string_view name = rest.substr(at + 2, end - at - 2);
        return name.substr(0, name.find_last_not_of(Blanks) + 1) == _rootName;
    };
    if (!_isLeftToTheWhole && _taken == body.size()) Look();
    if (_isLeftToTheWhole || !_isInRoot || _taken != body.size() || !isRootEnd(_pending)) {
        return ParseMultiStatus(body);
    }
    return std::move(_resources);
}

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
    text = Trimmed(text);
    const auto comma = text.find(", ");
    if (comma == std::string_view::npos) return std::nullopt;
    text.remove_prefix(comma + 2);
    // "06 Nov 1994 08:49:37 GMT"
    if (text.size() != 24 || text[2] != ' ' || text[6] != ' ' || text[11] != ' ' || text[14] != ':' ||
        text[17] != ':' || text.substr(20) != " GMT") {
        return std::nullopt;
    }
    constexpr std::array<std::string_view, 12> Months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto month = std::ranges::find(Months, text.substr(3, 3));
    const auto day = Number(text.substr(0, 2)), year = Number(text.substr(7, 4));
    const auto hour = Number(text.substr(12, 2)), minute = Number(text.substr(15, 2));
    const auto second = Number(text.substr(18, 2));
    if (month == Months.end() || !day || !year || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 60) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(static_cast<unsigned>(month - Months.begin() + 1)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    return days * 86400 + *hour * 3600 + *minute * 60 + *second;
}

std::string EscapeDataString(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

std::string UnescapeDataString(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            plain += text[i];
            continue;
        }
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

PropfindResponse Propfind(platform::HttpClient& client, const ClientParams& params, const std::string& url,
                          std::stop_token cancel) {
    platform::HttpRequest request{
        .url = url.find("://") == std::string::npos ? params.baseAddress + url : url,
        .method = "PROPFIND",
        .headers = {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
        .body = std::string(AllProperties),
        .credentials = params.credentials,
        .sendCredentialsFirst = params.preAuthenticate,
        .useProxy = params.useProxy,
        .timeout = params.timeout,
    };
    // The answer of a large folder comes over a fair part of a second, and is read as it comes.
    MultiStatusStream stream;
    request.onSuccessBody = [&stream](std::string_view part) { stream.Take(part); };
    const platform::HttpResponse answer = client.Send(std::move(request), std::move(cancel));
    if (answer.outcome == platform::HttpResponse::Outcome::Cancelled) throw Cancelled(answer.error);
    if (answer.outcome != platform::HttpResponse::Outcome::Answered) throw Error(answer.error);
    PropfindResponse response{.success = answer.IsSuccess(), .status = answer.status, .description = answer.error};
    if (response.success) response.resources = stream.Finish(answer.body);
    return response;
}

}  // namespace RidizuZO::WebDav
