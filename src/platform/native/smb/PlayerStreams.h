#pragma once

struct mpv_handle;

namespace platform::smb {

/// Lets the player open SMB files under `StreamScheme`, each through a stream of its own. Once for each handle.
void RegisterPlayerStreams(mpv_handle* handle);

}  // namespace platform::smb
