#pragma once

#include <string>

namespace RidizuZO {

/// Runs this process as a dedicated room server listening at the address ("host:port"), with no display, graphics or
/// sound, until the room is dissolved or the process is asked to quit. The tokens come from the environment
/// ("owner_token", "room_token", "server_token"), and the device API's address from the settings. Throws
/// std::runtime_error when it cannot listen.
void RunRoomServer(const std::string& address);

}  // namespace RidizuZO
