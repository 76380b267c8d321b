/*
 * Translates between UPnP XML and the values the app works with. ReadDescription yields the
 * control address of a server, BrowseRequestBody writes the question to send there,
 * ReadBrowseAnswer takes the listing out of the reply, and ReadDidl turns that listing into JSON
 * through Entry. No state is kept between calls. Missing elements read as empty text or zero
 * through the small helpers at the top, so the readers refuse input just where an essential part
 * is absent.
 */
#include "platform/native/dlna/ContentDirectory.h"

#include <charconv>
#include <cstring>

#include <pugixml.hpp>

namespace platform::dlna {
namespace {

using Json = nlohmann::ordered_json;

// "dc:title" gives "title". The view points into the given name, so it lives no longer than the
// document.
std::string_view LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

/// The first child of that local name, in any namespace.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name) {
    // A null parent has no children and gives a null node, so calls can be nested without a check
    // between them.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == name) return child;
    }
    return {};
}

/// The first element of that local name anywhere below `root`.
pugi::xml_node Find(const pugi::xml_node& root, std::string_view name) {
    // Searches depth first and does not test `root` itself.
    return root.find_node([name](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && LocalName(node.name()) == name;
    });
}

std::string TextOf(const pugi::xml_node& parent, std::string_view name) {
    const pugi::xml_node child = Child(parent, name);
    // An absent element and an empty one both give an empty string.
    return child ? std::string(child.child_value()) : std::string();
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

int Number(std::string_view text) {
    int value = 0;
    // Reading stops at the first character that is no digit, so "48px" gives 48; empty text,
    // leading letters and a number too large for an int give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

bool Parse(pugi::xml_document& document, std::string_view text) {
    return document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
}

/// The content type of a resource, the third field of "http-get:*:video/mp4:*".
std::string MimeOf(const pugi::xml_node& resource) {
    const std::string info = resource.attribute("protocolInfo").value();
    // Once a colon is missing, npos is passed along to the last check. In "http-get:*:video/mp4:*"
    // the colons stand at 8, 10 and 20, so nine characters are taken from 11.
    const auto first = info.find(':');
    const auto second = first == std::string::npos ? first : info.find(':', first + 1);
    const auto third = second == std::string::npos ? second : info.find(':', second + 1);
    if (third == std::string::npos) return "";
    std::string mime = info.substr(second + 1, third - second - 1);
    for (char& c : mime) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return mime;
}

bool IsSubtitleMime(std::string_view mime) {
    return mime.starts_with("text/") || mime == "application/x-subrip" || mime == "smi/caption" ||
           mime == "application/x-ass" || mime == "application/x-ssa";
}

// Matching by prefix takes in derived classes: "object.item.videoItem.movie" is a video too. For
// -1, ReadDidl drops the entry.
int TypeOf(std::string_view upnpClass) {
    if (upnpClass.starts_with("object.item.videoItem")) return 0;
    if (upnpClass.starts_with("object.item.audioItem")) return 1;
    if (upnpClass.starts_with("object.item.imageItem")) return 2;
    return -1;
}

// Sorts the resources of one entry by their content type. Just a video has its subtitle, image and
// audio resources set apart; for the other types each resource with an address is media, so that a
// picture's own image lands in mediaInfos.
Json Entry(const pugi::xml_node& node, int type) {
    Json mediaInfos = Json::array(), subtitles = Json::array(), audio = Json::array();
    // The declared cover comes first; an image resource of a video replaces it only when it is
    // empty, and the first such image wins.
    std::string cover = Trim(TextOf(node, "albumArtURI"));
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(child.name());
        if (name == "CaptionInfoEx" || name == "CaptionInfo") {
            if (std::string url = Trim(child.child_value()); !url.empty()) subtitles.push_back(url);
            continue;
        }
        if (name != "res") continue;
        std::string url = Trim(child.child_value());
        // A resource without an address cannot be played, so it is left out.
        if (url.empty()) continue;
        const std::string mime = MimeOf(child);
        if (type == 0 && IsSubtitleMime(mime)) {
            subtitles.push_back(url);
        } else if (type == 0 && mime.starts_with("image/")) {
            if (cover.empty()) cover = url;  // A thumbnail of the video.
        } else if (type == 0 && mime.starts_with("audio/")) {
            audio.push_back(url);
        } else {
            mediaInfos.push_back(Json{{"url", url},
                                      {"duration", child.attribute("duration").value()},
                                      {"resolution", child.attribute("resolution").value()},
                                      {"size", child.attribute("size").value()}});
        }
    }
    return Json{{"objid", node.attribute("id").value()},
                {"filename", TextOf(node, "title")},
                {"type", type},
                {"mediaInfos", std::move(mediaInfos)},
                {"subtitleURLs", std::move(subtitles)},
                {"audioURLs", std::move(audio)},
                {"date", Trim(TextOf(node, "date"))},
                {"genre", TextOf(node, "genre")},
                {"album", TextOf(node, "album")},
                {"albumArtist", TextOf(node, "artist")},
                {"albumArtURI", cover},
                {"originalTrackNumber", TextOf(node, "originalTrackNumber")}};
}

/// "http://10.0.0.5:8200" of "http://10.0.0.5:8200/rootDesc.xml".
std::string_view Origin(std::string_view url) {
    // The search for the path starts past "://", or its slashes would be taken for the path's.
    // Text without a scheme has no origin and gives an empty view.
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const auto path = url.find('/', scheme + 3);
    return path == std::string_view::npos ? url : url.substr(0, path);
}

/// At most `most` bytes of the text, cut where a character begins.
std::string Clipped(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character lies at 255
    // and 256 and `most` is 256, the cut moves back to 255 and the whole character goes.
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

// Tries the forms from the most complete to the least: a full address, an empty one, one without a
// scheme, one from the root of the host, and last one relative to the folder of `base`. Dot
// segments such as "../" are kept as they are.
std::string ResolveUrl(std::string_view base, std::string_view relative) {
    if (relative.find("://") != std::string_view::npos) return std::string(relative);
    if (relative.empty()) return std::string(base);
    if (relative.starts_with("//")) {
        const auto scheme = base.find("://");
        // Keeps the scheme with its colon, such as "http:", as `relative` brings its own slashes.
        return std::string(base.substr(0, scheme == std::string_view::npos ? 0 : scheme + 1)) + std::string(relative);
    }
    if (relative.front() == '/') return std::string(Origin(base)) + std::string(relative);
    std::string_view folder = base;
    // The query goes first, since a slash inside it would otherwise pass for the end of the
    // folder.
    if (const auto query = folder.find_first_of("?#"); query != std::string_view::npos)
        folder = folder.substr(0, query);
    const std::string_view origin = Origin(folder);
    const auto slash = folder.rfind('/');
    // When the base is a bare host, its last slash is the one in "://", which lies inside the
    // origin; a slash is then put between host and name. Otherwise "/a/b.xml" and "c" give "/a/c".
    if (origin.empty() || slash == std::string_view::npos || slash < origin.size()) {
        return std::string(origin) + "/" + std::string(relative);
    }
    return std::string(folder.substr(0, slash + 1)) + std::string(relative);
}

std::optional<ServerDescription> ReadDescription(std::string_view xml, std::string_view location) {
    pugi::xml_document document;
    if (!Parse(document, xml)) return std::nullopt;
    const pugi::xml_node root = Child(document, "root");
    const pugi::xml_node device = Child(root, "device");
    if (!device) return std::nullopt;
    // A base that is no absolute address would leave every address of the server without a host.
    std::string base = Trim(TextOf(root, "URLBase"));
    const bool isWebBase = base.starts_with("http://") || base.starts_with("https://");
    if (!isWebBase || Origin(base).size() <= base.find("://") + 3) base = std::string(location);

    ServerDescription server;
    server.udn = Trim(TextOf(device, "UDN"));
    if (server.udn.starts_with("uuid:")) server.udn.erase(0, 5);
    server.friendlyName = Clipped(Trim(TextOf(device, "friendlyName")), LongestName);
    server.manufacturer = Clipped(Trim(TextOf(device, "manufacturer")), LongestName);
    // The identifier is refused, not cut, since two long ones could become equal by cutting.
    if (server.udn.empty() || server.udn.size() > LongestName) return std::nullopt;

    // The content directory may sit on an embedded device.
    const pugi::xml_node service = device.find_node([](const pugi::xml_node& node) {
        if (node.type() != pugi::node_element || LocalName(node.name()) != "service") return false;
        // The prefix ends before the version number, so any version of the service will do.
        return Trim(TextOf(node, "serviceType")).starts_with("urn:schemas-upnp-org:service:ContentDirectory:");
    });
    const std::string control = Trim(TextOf(service, "controlURL"));
    // A null service has given an empty control address above, so the order of these checks does
    // no harm.
    if (!service || control.empty()) return std::nullopt;
    server.controlUrl = ResolveUrl(base, control);
    if (server.controlUrl.size() > LongestUrl) return std::nullopt;

    // Starts below zero so that an icon without a readable width, which counts as 0, can still be
    // chosen. Of equal widths the first stays: 48, 120, 120 picks the second icon.
    int best = -1;
    // The step goes to any sibling, not just to icons; one without a fitting mimetype and address
    // is passed over below.
    for (pugi::xml_node icon = Child(Child(device, "iconList"), "icon"); icon; icon = icon.next_sibling()) {
        const std::string mime = Trim(TextOf(icon, "mimetype"));
        const std::string url = Trim(TextOf(icon, "url"));
        if (url.empty() || url.size() > LongestUrl || (mime != "image/png" && mime != "image/jpeg")) continue;
        const int width = Number(Trim(TextOf(icon, "width")));
        if (width > best) {
            best = width;
            server.iconUrl = ResolveUrl(base, url);
        }
    }
    return server;
}

std::string BrowseRequestBody(std::string_view objectId, int start, int count) {
    pugi::xml_document document;
    pugi::xml_node envelope = document.append_child("s:Envelope");
    envelope.append_attribute("xmlns:s") = "http://schemas.xmlsoap.org/soap/envelope/";
    envelope.append_attribute("s:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
    pugi::xml_node browse = envelope.append_child("s:Body").append_child("u:Browse");
    browse.append_attribute("xmlns:u") = "urn:schemas-upnp-org:service:ContentDirectory:1";
    const std::string id(objectId);
    const std::pair<const char*, std::string> arguments[] = {
        {"ObjectID", id},
        {"BrowseFlag", "BrowseDirectChildren"},
        {"Filter", "*"},
        {"StartingIndex", std::to_string(start)},
        {"RequestedCount", std::to_string(count)},
        {"SortCriteria", ""},
    };
    // pugixml escapes the values as it saves, so an object id may hold "&" or "<".
    for (const auto& [name, value] : arguments) browse.append_child(name).text().set(value.c_str());
    std::ostringstream out;
    // The raw format adds no indentation or line breaks between the elements.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

std::optional<BrowseAnswer> ReadBrowseAnswer(std::string_view soap) {
    pugi::xml_document document;
    if (!Parse(document, soap)) return std::nullopt;
    // The answer is searched for at any depth, so the envelope around it is not checked.
    const pugi::xml_node answer = Find(document, "BrowseResponse");
    const pugi::xml_node result = Child(answer, "Result");
    if (!answer || !result) return std::nullopt;
    // The listing travels as escaped text inside Result. Parsing has undone the escapes, so `didl`
    // is XML again, ready for ReadDidl. Counts that are missing or unreadable become 0.
    return BrowseAnswer{.didl = result.child_value(),
                        .returned = Number(Trim(TextOf(answer, "NumberReturned"))),
                        .total = Number(Trim(TextOf(answer, "TotalMatches")))};
}

std::optional<Json> ReadDidl(std::string_view didl) {
    pugi::xml_document document;
    if (!Parse(document, didl)) return std::nullopt;
    const pugi::xml_node root = Child(document, "DIDL-Lite");
    if (!root) return std::nullopt;
    // A listing without entries gives an empty array, which differs from the nullopt for text that
    // is no listing.
    Json entries = Json::array();
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(node.name());
        if (name == "container") {
            entries.push_back(Entry(node, 3));
        } else if (name == "item") {
            const int type = TypeOf(Trim(TextOf(node, "class")));
            // Items of other classes are skipped, so the array can be shorter than the count the
            // server returned.
            if (type >= 0) entries.push_back(Entry(node, type));
        }
    }
    return entries;
}

}  // namespace platform::dlna
