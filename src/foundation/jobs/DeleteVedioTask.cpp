/*
 * Goes through the listed paths, deleting each file and then its database record, and catches
 * failures path by path so that one does not stop the rest.
 */
#include "foundation/jobs/DeleteVedioTask.h"

#include <filesystem>

#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "platform/core/FileIo.h"

namespace RidizuZO::ZorvixTask {

bool DeleteVedioTask::doTask() {
    LogHelper::Debug("VideoFileManager DeleteVideoFileThread Start");
    for (const std::string& path : _needDeleteFileList) {
        try {
            if (files::IsFile(path)) std::filesystem::remove(path);
            // Reached also when the file was already gone, so its record goes too; a throw from
            // the removal skips this.
            DataBaseManager::Singleton()->DeleteVideo(path);
        } catch (const std::filesystem::filesystem_error& error) {
            const bool isRefused = error.code() == std::errc::permission_denied;
            LogHelper::Warning("DeleteFileToRecycleBin {}exception:{}",
                               isRefused ? "UnauthorizedAccessException\t" : "IOException ", error.what());
        } catch (const std::exception& error) {
            LogHelper::Warning("DeleteFileToRecycleBin exception:{}", error.what());
        }
    }
    // True for a list that is not empty, even if every deletion failed.
    return !_needDeleteFileList.empty();
}

}  // namespace RidizuZO::ZorvixTask
