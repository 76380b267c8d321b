#include "shares/smb/SMBManager.h"

#include "foundation/LogHelper.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO::SMBManager {

std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file) {
    LogHelper::Warning("SMBManager: no connection to {}", file.host);
    std::promise<std::optional<std::string>> download;
    download.set_value(std::nullopt);
    return download.get_future();
}

Job<> DeleteSmbFile(std::vector<MediaPtr> files) {
    for (const MediaPtr& file : files) LogHelper::Warning("DeleteSmbFile Failed: {}", file->PathOrUrl);
    co_return;
}

}  // namespace RidizuZO::SMBManager
