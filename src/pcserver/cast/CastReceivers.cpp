#include "pcserver/cast/CastReceivers.h"

#include "pcserver/cast/AirPlayReceiver.h"
#include "pcserver/cast/MediaRenderer.h"

namespace RidizuZO::CastReceivers {

Started Start(std::string name) {
    if (name.empty()) name = MediaRenderer::DeviceName;
    Started started;
    started.renderer = MediaRenderer::StartCastingWithDeviceName(name);
    started.airplay = AirPlayReceiver::StartServer(name + "[AirPlay]");
    return started;
}

void Stop() {
    MediaRenderer::StopCasting();
    AirPlayReceiver::StopServer();
}

}  // namespace RidizuZO::CastReceivers
