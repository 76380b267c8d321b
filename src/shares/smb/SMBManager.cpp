#include "shares/smb/SMBManager.h"

#include "foundation/LogHelper.h"

namespace RidizuZO::SMBManager {

std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file) {
    LogHelper::Warning("SMBManager: no connection to {}", file.host);
    std::promise<std::optional<std::string>> download;
    download.set_value(std::nullopt);
    return download.get_future();
}

}  // namespace RidizuZO::SMBManager
