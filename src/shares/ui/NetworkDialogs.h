#pragma once

#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The dialogs of the network channel, hidden until they are asked for: the access-denied dialog and the SMB login
/// panel. `browser` is the home interface's middle column.
void BuildNetworkDialogs(platform::SceneObject& browser);

/// The entries of the folder menu while a server is open.
void SwitchSmbAccount();
void SignOutOfServer();

}  // namespace RidizuZO
