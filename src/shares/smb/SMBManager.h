#pragma once

#include <future>
#include <optional>
#include <string>

#include "foundation/jobs/Job.h"
#include "media/records/RecordFwd.h"
#include "shares/smb/DownloadSMBArgs.h"

/// The app's access to SMB servers. It holds no connection, so no server can be reached. Any thread.
namespace RidizuZO::SMBManager {

/// The whole file, or nothing when the download fails.
std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file);

/// Removes each file from its server, and then its row. A file that is not removed is logged and keeps its row.
Job<> DeleteSmbFile(std::vector<MediaPtr> files);

}  // namespace RidizuZO::SMBManager
