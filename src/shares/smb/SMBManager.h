#pragma once

#include <future>
#include <optional>
#include <string>

#include "shares/smb/DownloadSMBArgs.h"

/// The app's access to SMB servers. It holds no connection, so no server can be reached. Any thread.
namespace RidizuZO::SMBManager {

/// The whole file, or nothing when the download fails.
std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file);

}  // namespace RidizuZO::SMBManager
