#pragma once

#include <string>

#include "platform/ui/text/Caption.h"

/// The two cast receivers, the DLNA renderer and the AirPlay receiver, which are switched and named together.
/// Main thread.
namespace RidizuZO::CastReceivers {

struct Started {
    int renderer = -1;  ///< `MediaRenderer::StartCastingWithDeviceName`'s result, 0 = running.
    int airplay = -1;   ///< `AirPlayReceiver::StartServer`'s, 0 = running, -2 = AirPlay is unavailable here.
    bool Any() const { return renderer == 0 || airplay == 0; }
};

/// Starts both under `name`, or under the default name when it is empty; AirPlay's takes "[AirPlay]" directly after.
Started Start(std::string name);
void Stop();

/// Why casting could not start when neither receiver did, for the user. The renderer's reason is the one told: the
/// AirPlay receiver is missing wherever no mDNS responder runs.
platform::Caption FailureText(const Started& started);

}  // namespace RidizuZO::CastReceivers
