#pragma once

// The DLNA library's C boundary: the control point that browses media servers, and the renderer that phones and
// computers cast to. Both halves run on one UPnP stack of the process (see UpnpStack.h).
//
// Requests are NUL-terminated UTF-8 JSON texts, in the envelope that the app's shares code writes. A request entry
// answers at once whether it took the request and later calls the callback given with it exactly once, on a thread
// of its own, with the reply envelope. The bytes passed to a callback belong to the library and are valid only for the
// call; they are not NUL-terminated. No exception leaves an entry or a callback.

#include <cstdint>

extern "C" {

using DorvaneJsonCallback = void (*)(const char* message, std::int32_t length);
/// The renderer's action listener: one JSON text per action that a control point sent; the result goes back to it.
using DorvaneJsonCallbackReturnInt = std::int32_t (*)(const char* message, std::int32_t length);

// Control point.

/// Registers the device-event callback: servers found, lost and changed. Set before the start-up.
void SetDLNADeviceHandler(DorvaneJsonCallback handler);
/// Starts the search for media servers; device events then come through the handler.
void ZORVIXStartupDLNA();
/// Searches again.
void ZORVIXRefreshDLNA();
/// Stops the search and forgets the servers; browses in flight are answered with a failure. The renderer goes on.
void ZORVIXShutdownDLNA();
/// Lists one container. Returns false when the request is malformed; the reply comes later through the callback.
bool BrowseDLNAFolder2(const char* requestJson, DorvaneJsonCallback callback);

// Renderer.

/// Registers the listener of control actions. 0 = registered.
std::int32_t set_output_handler(DorvaneJsonCallbackReturnInt listener);
/// Starts the renderer from the device description at `descriptionFile`. 0 = it runs and announces itself.
std::int32_t EnableMediaRenderer(const char* descriptionFile);
/// Stops the renderer. 0 = a running renderer was stopped; non-zero = none was running.
std::int32_t DisableMediaRenderer();
}
