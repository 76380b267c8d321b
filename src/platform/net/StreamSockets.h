#pragma once

#include <string_view>

#include <sys/socket.h>

namespace platform {

/// Sends the whole of `bytes` on a connected stream socket; false once the other end is gone. Any thread.
bool SendAll(int socket, std::string_view bytes);

/// Connects a blocking stream socket, waiting at most `patienceMs` for the other end; the socket stays blocking.
bool ConnectWithin(int socket, const sockaddr* address, socklen_t size, int patienceMs);

}  // namespace platform
