/*
 * Sends in full on a stream socket, and connects one within a time limit by way of non-blocking
 * mode and `poll`.
 */
#include "platform/net/StreamSockets.h"

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <poll.h>

namespace platform {

bool SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // With MSG_NOSIGNAL a peer that is gone gives an error here instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool ConnectWithin(int socket, const sockaddr* address, socklen_t size, int patienceMs) {
    const int flags = fcntl(socket, F_GETFL);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    if (connect(socket, address, size) != 0) {
        if (errno != EINPROGRESS) return false;
        pollfd wait{.fd = socket, .events = POLLOUT, .revents = 0};
        if (poll(&wait, 1, patienceMs) <= 0) return false;
        int error = 0;
        socklen_t length = sizeof(error);
        // Writable only means that the attempt is over; the socket's pending error tells whether
        // it succeeded.
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    fcntl(socket, F_SETFL, flags);
    return true;
}

}  // namespace platform
