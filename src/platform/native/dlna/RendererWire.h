#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/native/dlna/RendererStatus.h"

// The words and documents of the renderer's three services, apart from libupnp so that they can be read and tested
// alone.
namespace platform::dlna::wire {

inline constexpr char AvTransportType[] = "urn:schemas-upnp-org:service:AVTransport:1";
inline constexpr char RenderingControlType[] = "urn:schemas-upnp-org:service:RenderingControl:1";
inline constexpr char ConnectionManagerType[] = "urn:schemas-upnp-org:service:ConnectionManager:1";

/// What the player can take over HTTP, as GetProtocolInfo's sink list says.
extern const char SinkProtocolInfo[];

/// "PLAYING" and the like.
const char* StateName(std::int32_t state);
/// "OK" or "ERROR_OCCURRED".
const char* StatusName(std::int32_t status);
/// "H:MM:SS", the form of RelTime and TrackDuration.
std::string Clock(double seconds);
/// The actions that the state allows, for GetCurrentTransportActions.
std::string TransportActions(std::int32_t state);

/// What the renderer knows of its track: the player's status and what the control point last set.
struct Track {
    DorvaneRendererStatus status{DorvaneNoMediaPresent, 0, 0, 0, 0, DorvaneStatusOk};
    std::string uri;
    std::string metadata;
};

/// Whether the renderer answers the action itself; every other action goes to the app.
bool IsQuery(std::string_view action);
/// Whether the service of `serviceType` has the action; any other is answered with the fault Invalid Action.
bool IsAction(std::string_view serviceType, std::string_view action);

/// Whether the renderer may hand a cast address to the player: http, https or rtsp, and, unless the control point
/// runs on this machine itself, a host that is not this machine, so that nobody on the network makes the headset
/// call its own local servers.
bool IsCastable(std::string_view address, bool isFromThisMachine);
/// The output arguments of a query action, in the order of its service description.
std::vector<std::pair<std::string, std::string>> Answer(std::string_view action, const Track& track);

/// The LastChange documents of AVTransport and RenderingControl.
std::string AvTransportLastChange(const Track& track);
std::string RenderingControlLastChange(const Track& track);

}  // namespace platform::dlna::wire
