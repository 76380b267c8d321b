#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// What the control point writes to and reads from a media server: its device description, and the Browse action of
/// its content directory with the DIDL-Lite listing inside. Element names are matched without their prefix, since
/// servers choose their own. Nothing here touches the network, and nothing throws on bad input.
namespace platform::dlna {

/// A media server as its device description tells it. The addresses are absolute.
struct ServerDescription {
    std::string udn;  ///< Without "uuid:".
    std::string friendlyName;
    std::string manufacturer;
    std::string iconUrl;     ///< The largest PNG or JPEG icon; empty when there is none.
    std::string controlUrl;  ///< Of the content directory.
};

/// A name longer than this is cut, an identifier refused; an address longer than any server needs is refused.
constexpr std::size_t LongestName = 256;
constexpr std::size_t LongestUrl = 2048;

/// None when the text is not a device description, or the device offers no content directory.
std::optional<ServerDescription> ReadDescription(std::string_view xml, std::string_view location);

/// `relative` resolved against `base`, as a browser would for an href.
std::string ResolveUrl(std::string_view base, std::string_view relative);

inline constexpr std::string_view BrowseAction = "\"urn:schemas-upnp-org:service:ContentDirectory:1#Browse\"";

/// The SOAP envelope that asks for `count` children of a container, from the `start`th on.
std::string BrowseRequestBody(std::string_view objectId, int start, int count);

struct BrowseAnswer {
    std::string didl;
    int returned = 0;
    int total = 0;  ///< Some servers give 0 whatever they hold.
};

/// None when the text holds no Browse answer.
std::optional<BrowseAnswer> ReadBrowseAnswer(std::string_view soap);

/// The entries of a listing, each in the form of the app's browse result: "objid", "filename", "type" (0 video,
/// 1 audio, 2 picture, 3 folder), "mediaInfos" ({"url", "duration", "resolution", "size"}), "subtitleURLs",
/// "audioURLs", "date", "genre", "album", "albumArtist", "albumArtURI", "originalTrackNumber". Entries of other
/// classes are left out. None when the text is not a DIDL-Lite document.
std::optional<nlohmann::ordered_json> ReadDidl(std::string_view didl);

}  // namespace platform::dlna
