#include "shares/webdav/WebDavClient.h"

#include <algorithm>
#include <array>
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

}  // namespace

std::vector<Resource> ParseMultiStatus(std::string_view xml) {
    pugi::xml_document document;
    const auto parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) throw Error(fmt::format("The listing is no XML: {}", parsed.description()));
    const pugi::xml_node root = document.document_element();
    if (LocalName(root) != "multistatus") throw Error("The listing is no multi-status");
    std::vector<Resource> resources;
    for (const pugi::xml_node& response : root.children()) {
        if (response.type() != pugi::node_element || LocalName(response) != "response") continue;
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
    return resources;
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
    const platform::HttpResponse answer = client.Send(std::move(request), std::move(cancel));
    if (answer.outcome == platform::HttpResponse::Outcome::Cancelled) throw Cancelled(answer.error);
    if (answer.outcome != platform::HttpResponse::Outcome::Answered) throw Error(answer.error);
    PropfindResponse response{.success = answer.IsSuccess(), .status = answer.status, .description = answer.error};
    if (response.success) response.resources = ParseMultiStatus(answer.body);
    return response;
}

}  // namespace RidizuZO::WebDav
