#pragma once

// The SMB client library's C boundary: what the app may call, and what it calls back.
//
// Requests are NUL-terminated UTF-8 JSON texts, in the envelope that the app's shares code writes. A request entry
// answers at once whether it took the request (not 0) and later calls the callback given with it exactly once, on a
// thread of its own, with the reply envelope. The bytes passed to a callback belong to the library and are valid only
// for the call; they are not NUL-terminated.
//
// Each request runs in a helper process. A helper that crashes, hangs past the request's deadline or is killed gives
// a reply with the connection-error status, so that no request is left waiting.

#include <cstdint>

extern "C" {

using BrellonJsonCallback = void (*)(const char* message, std::int32_t length);
using BrellonAddDeviceCallback = void (*)(const char* ip, std::int32_t ipLength, const char* name,
                                          std::int32_t nameLength);
using BrellonRemoveDeviceCallback = void (*)(const char* deviceId, std::int32_t deviceIdLength);

/// Set before the start-up, so that no report is lost. They hold until the process ends.
void SetAddSambaDeviceCallback(BrellonAddDeviceCallback callback);
void SetRemoveSambaDeviceCallback(BrellonRemoveDeviceCallback callback);

/// Starts the discovery of servers on the local network. Once; the others do nothing before it.
void ZORVIXStartupSamba();
/// Searches the network again.
void ZORVIXRefreshSamba();
/// Stops discovery and ends every helper; requests in flight are answered with a failure.
void ZORVIXShutdownSamba();

std::int32_t BrowseSambaFolder2(const char* requestJson, BrellonJsonCallback callback);
/// The reply's first result holds "buffer", the address of the file's bytes, and "length".
std::int32_t DownloadSMBFileAsync2(const char* requestJson, BrellonJsonCallback callback);
std::int32_t DeleteSMBFile(const char* requestJson, BrellonJsonCallback callback);
}

namespace platform::smb {

/// How many helpers may serve requests at once; the rest wait their turn. Four unless set before the first request.
void SetHelperLimit(int count);

/// How long a request may take before its helper is ended. 60 s unless set.
void SetRequestDeadline(int seconds);

}  // namespace platform::smb
