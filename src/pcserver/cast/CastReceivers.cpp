#include "pcserver/cast/CastReceivers.h"

#include "pcserver/cast/AirPlayReceiver.h"
#include "pcserver/cast/MediaRenderer.h"

namespace RidizuZO::CastReceivers {
using platform::operator""_term;

Started Start(std::string name) {
    if (name.empty()) name = MediaRenderer::DeviceName;
    Started started;
    started.renderer = MediaRenderer::StartCastingWithDeviceName(name);
    started.airplay = AirPlayReceiver::StartServer(name + "[AirPlay]");
    return started;
}

platform::Caption FailureText(const Started& started) {
    // The renderer's own -1 is a description file that is missing or cannot be read; the UPnP stack's
    // UPNP_E_INVALID_DESC (-105) one that it cannot take.
    constexpr int InvalidDescription = -105;
    if (started.renderer == -1 || started.renderer == InvalidDescription) {
        return "Tips Casting Failed No Description"_term;
    }
    return {"Tips Casting Failed Code"_term, started.renderer};
}

void Stop() {
    MediaRenderer::StopCasting();
    AirPlayReceiver::StopServer();
}

}  // namespace RidizuZO::CastReceivers
