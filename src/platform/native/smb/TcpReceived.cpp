// Apart from the helper's other code: the kernel's own description of a connection, which counts what it received,
// cannot be included beside the C library's older one.
#include <cstdint>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

/// What the connection of `socket` has received so far; 0 for a descriptor that is none.
std::uint64_t TcpBytesReceived(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    return length >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received
               ? info.tcpi_bytes_received
               : 0;
}
