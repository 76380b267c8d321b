#pragma once

#include "foundation/Prelude.h"
#include "platform/net/WebSocketServer.h"

namespace RidizuZO {

/// The automation protocol: reads each message, and has the main thread carry its command out and answer it.
WebSocketService UIAutoBehavior();

}  // namespace RidizuZO
