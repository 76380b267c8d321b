/*
 * Turns the renderer's track and status into the words, lists and XML that control points read,
 * and decides which actions and cast addresses are acceptable. An incoming action is first tested
 * by IsAction, then sorted by IsQuery into those answered from the track alone and those that the
 * app must carry out; Answer supplies the output arguments for both. The two LastChange builders
 * describe the same track for subscribers and share the naming and time helpers with Answer, so a
 * query and an event agree. Nothing here keeps state between calls, so no locking is needed.
 */
#include "platform/native/dlna/RendererWire.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/net/PeerAddress.h"

namespace platform::dlna::wire {
namespace {

// Makes text fit for a quoted XML attribute. Track metadata is usually XML itself, so unescaped
// quotes or angle brackets would end the attribute early. One pass over the input means that an
// ampersand it adds is never escaped again: "a&b" grows from 3 characters to 7.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Stands in for metadata that the control point did not send with a track that is set.
std::string OrNotImplemented(const std::string& text) {
    return text.empty() ? "NOT_IMPLEMENTED" : text;
}

}  // namespace

// A comma-separated list whose entries have four fields: protocol, network, format and extra
// information. The last entry takes RTSP in any format, in step with IsCastable, which lets rtsp
// addresses through.
const char SinkProtocolInfo[] =
    "http-get:*:video/mp4:*,http-get:*:video/x-matroska:*,http-get:*:video/webm:*,http-get:*:video/quicktime:*,"
    "http-get:*:video/x-msvideo:*,http-get:*:video/mpeg:*,http-get:*:video/MP2T:*,http-get:*:video/x-flv:*,"
    "http-get:*:application/vnd.apple.mpegurl:*,http-get:*:application/x-mpegURL:*,http-get:*:audio/mpeg:*,"
    "http-get:*:audio/mp4:*,http-get:*:image/jpeg:*,http-get:*:image/png:*,rtsp-rtp-udp:*:*:*";

const char* StateName(std::int32_t state) {
    // The state is the index, so the order must follow DorvaneTransportState: 2 gives "PLAYING". A
    // value outside the list, such as -1 or 5, reads as no media.
    static constexpr std::array names{"NO_MEDIA_PRESENT", "STOPPED", "PLAYING", "PAUSED_PLAYBACK", "TRANSITIONING"};
    return state >= 0 && state < std::ssize(names) ? names[state] : names[0];
}

const char* StatusName(std::int32_t status) {
    // Only the one error value counts as an error; an unknown number reads as "OK".
    return status == DorvaneErrorOccurred ? "ERROR_OCCURRED" : "OK";
}

std::string Clock(double seconds) {
    // The test comes before the cast because converting NaN or infinity to an integer is
    // undefined; those and negative times become 0:00:00. Fractions are cut off: 3725.9 becomes
    // 3725 and prints as 1:02:05. Hours are neither padded nor limited.
    const auto whole = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

// What a control point may offer in each state, for both the query and the event. Next and
// Previous are not listed in any state, although IsAction lets them through to the app. No media,
// or an unknown state, gives an empty list.
std::string TransportActions(std::int32_t state) {
    switch (state) {
        case DorvanePlaying: return "Pause,Stop,Seek";
        case DorvanePausedPlayback: return "Play,Stop,Seek";
        case DorvaneStopped: return "Play,Seek";
        case DorvaneTransitioning: return "Stop";
        default: return "";
    }
}

// Whatever is named here never reaches the app. A new query therefore needs three entries: this
// list, its service's list in IsAction, and a branch in Answer, without which the response would
// be empty.
bool IsQuery(std::string_view action) {
    static constexpr std::array queries{"GetTransportInfo",
                                        "GetPositionInfo",
                                        "GetMediaInfo",
                                        "GetTransportSettings",
                                        "GetDeviceCapabilities",
                                        "GetCurrentTransportActions",
                                        "GetVolume",
                                        "GetMute",
                                        "ListPresets",
                                        "GetProtocolInfo",
                                        "GetCurrentConnectionIDs",
                                        "GetCurrentConnectionInfo"};
    // The search compares the text, not the pointers, and case matters.
    return std::ranges::find(queries, action) != queries.end();
}

// An action counts only for the service it was sent to: GetVolume is known to RenderingControl but
// refused on AVTransport.
bool IsAction(std::string_view serviceType, std::string_view action) {
    static constexpr std::array avTransport{"SetAVTransportURI",
                                            "GetMediaInfo",
                                            "GetTransportInfo",
                                            "GetPositionInfo",
                                            "GetDeviceCapabilities",
                                            "GetTransportSettings",
                                            "GetCurrentTransportActions",
                                            "Stop",
                                            "Play",
                                            "Pause",
                                            "Seek",
                                            "Next",
                                            "Previous"};
    static constexpr std::array renderingControl{"ListPresets", "SelectPreset", "GetMute",     "SetMute",
                                                 "GetVolume",   "SetVolume",    "SetContrast", "SetBrightness"};
    static constexpr std::array connectionManager{"GetProtocolInfo", "GetCurrentConnectionIDs",
                                                  "GetCurrentConnectionInfo"};
    // Generic because the lists have different lengths and so different array types.
    const auto has = [&](const auto& names) { return std::ranges::find(names, action) != names.end(); };
    if (serviceType == AvTransportType) return has(avTransport);
    if (serviceType == RenderingControlType) return has(renderingControl);
    if (serviceType == ConnectionManagerType) return has(connectionManager);
    return false;
}

bool IsCastable(std::string_view address, bool isFromThisMachine) {
    const auto host = peer::HostOf(address);
    // An address without a host that can be read is refused before its scheme is looked at.
    if (!host) return false;
    std::string scheme(address.substr(0, address.find("://")));
    // Schemes ignore case, so "HTTP" must pass as "http". The parameter is unsigned because
    // tolower is undefined for negative characters.
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "rtsp") return false;
    // An address on this machine is accepted only from a sender on this machine: a localhost
    // address works for a local program and is refused from a phone. Other hosts are open to both.
    return isFromThisMachine || !peer::IsThisMachine(*host);
}

// The pairs come in the order in which OnAction writes them into the response.
std::vector<std::pair<std::string, std::string>> Answer(std::string_view action, const Track& track) {
    const DorvaneRendererStatus& status = track.status;
    // Needs both a state other than no media and an address. An address that is set while the
    // player still reports no media gives Track "0" and an empty TrackURI, while GetMediaInfo
    // shows the address all the same.
    const bool hasMedia = status.transportState != DorvaneNoMediaPresent && !track.uri.empty();
    const std::string duration = Clock(status.duration);
    if (action == "GetTransportInfo") {
        return {{"CurrentTransportState", StateName(status.transportState)},
                {"CurrentTransportStatus", StatusName(status.transportStatus)},
                {"CurrentSpeed", "1"}};
    }
    if (action == "GetPositionInfo") {
        const std::string position = Clock(status.position);
        // Both times are the same value, since the renderer holds a single track and has no
        // earlier ones to add.
        return {{"Track", hasMedia ? "1" : "0"},
                {"TrackDuration", duration},
                {"TrackMetaData", hasMedia ? OrNotImplemented(track.metadata) : ""},
                {"TrackURI", hasMedia ? track.uri : ""},
                {"RelTime", position},
                {"AbsTime", position},
                {"RelCount", "2147483647"},
                {"AbsCount", "2147483647"}};
    }
    if (action == "GetMediaInfo") {
        return {{"NrTracks", hasMedia ? "1" : "0"},
                {"MediaDuration", duration},
                {"CurrentURI", track.uri},
                {"CurrentURIMetaData", track.metadata},
                {"NextURI", ""},
                {"NextURIMetaData", ""},
                {"PlayMedium", "NETWORK"},
                {"RecordMedium", "NOT_IMPLEMENTED"},
                {"WriteStatus", "NOT_IMPLEMENTED"}};
    }
    if (action == "GetTransportSettings") return {{"PlayMode", "NORMAL"}, {"RecQualityMode", "NOT_IMPLEMENTED"}};
    if (action == "GetDeviceCapabilities") {
        return {{"PlayMedia", "NETWORK"}, {"RecMedia", "NOT_IMPLEMENTED"}, {"RecQualityModes", "NOT_IMPLEMENTED"}};
    }
    if (action == "GetCurrentTransportActions") return {{"Actions", TransportActions(status.transportState)}};
    // The number goes out as the app gave it; keeping it within 0 to 100 is up to the caller of
    // set_renderer_status.
    if (action == "GetVolume") return {{"CurrentVolume", std::to_string(status.volume)}};
    if (action == "GetMute") return {{"CurrentMute", status.muted ? "1" : "0"}};
    if (action == "ListPresets") return {{"CurrentPresetNameList", "FactoryDefaults"}};
    if (action == "GetProtocolInfo") return {{"Source", ""}, {"Sink", SinkProtocolInfo}};
    if (action == "GetCurrentConnectionIDs") return {{"ConnectionIDs", "0"}};
    if (action == "GetCurrentConnectionInfo") {
        return {{"RcsID", "0"},
                {"AVTransportID", "0"},
                {"ProtocolInfo", ""},
                {"PeerConnectionManager", ""},
                {"PeerConnectionID", "-1"},
                {"Direction", "Input"},
                {"Status", "OK"}};
    }
    // Control actions such as Play or SetVolume end here: they have no output arguments, and an
    // empty list still makes a valid response.
    return {};
}

std::string AvTransportLastChange(const Track& track) {
    const DorvaneRendererStatus& status = track.status;
    // Carries the whole state, not just what changed, so it also serves as a subscriber's first
    // event. Arguments fill the placeholders by position, so a new element needs its value at the
    // same place below. Address and metadata are the only text from outside, hence the only values
    // escaped. The track count looks at the address alone, whatever the state.
    return fmt::format(R"(<Event xmlns="urn:schemas-upnp-org:metadata-1-0/AVT/"><InstanceID val="0">)"
                       R"(<TransportState val="{}"/><TransportStatus val="{}"/><CurrentPlayMode val="NORMAL"/>)"
                       R"(<NumberOfTracks val="{}"/><CurrentTrack val="{}"/><CurrentTrackDuration val="{}"/>)"
                       R"(<CurrentMediaDuration val="{}"/><CurrentTrackURI val="{}"/><AVTransportURI val="{}"/>)"
                       R"(<CurrentTrackMetaData val="{}"/><AVTransportURIMetaData val="{}"/>)"
                       R"(<CurrentTransportActions val="{}"/></InstanceID></Event>)",
                       StateName(status.transportState), StatusName(status.transportStatus), track.uri.empty() ? 0 : 1,
                       track.uri.empty() ? 0 : 1, Clock(status.duration), Clock(status.duration), Escaped(track.uri),
                       Escaped(track.uri), Escaped(track.metadata), Escaped(track.metadata),
                       TransportActions(status.transportState));
}

std::string RenderingControlLastChange(const Track& track) {
    // Only numbers are filled in, so nothing needs escaping. Any muted value other than 0 is sent
    // as 1.
    return fmt::format(R"(<Event xmlns="urn:schemas-upnp-org:metadata-1-0/RCS/"><InstanceID val="0">)"
                       R"(<Volume channel="Master" val="{}"/><Mute channel="Master" val="{}"/>)"
                       R"(<PresetNameList val="FactoryDefaults"/></InstanceID></Event>)",
                       track.status.volume, track.status.muted ? 1 : 0);
}

}  // namespace platform::dlna::wire
