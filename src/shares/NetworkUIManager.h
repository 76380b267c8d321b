#pragma once

#include "foundation/Prelude.h"
#include "platform/core/Event.h"

namespace RidizuZO {

enum class ServerKind { Smb, WebDav, Quillcast };

/// Where the browser asks for the login panel of a kind of server. Main thread.
namespace NetworkUIManager {

/// With true, the panel is to take the address of a new server as well.
inline Event<ServerKind, bool> OnShowLoginUI;

}  // namespace NetworkUIManager
}  // namespace RidizuZO
