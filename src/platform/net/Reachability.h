#pragma once

namespace platform {

/// Whether the network is reachable by any means: an interface other than loopback is up with an address. Any thread,
/// and it never waits: a thread of its own asks the kernel once a second, from the first call on, and this gives its
/// latest answer. Reading the interfaces takes a lock that the kernel holds through every change to any interface of
/// any network namespace, for as long as the change takes, and a frame is not to wait for that.
bool IsNetworkReachable();

}  // namespace platform
