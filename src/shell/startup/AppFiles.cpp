/*
 * Creates and deletes the app's folders, finishes a factory reset and clears out old logs. Folder
 * errors are logged and not thrown, except while the log folder is being listed.
 */
#include "shell/startup/AppFiles.h"

#include <chrono>
#include <vector>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/system/Folders.h"

namespace RidizuZO {

namespace fs = std::filesystem;

// Judges by the error and not by the result of create_directories, which is false for a folder
// that already exists. Such a folder counts as success here.
bool DirectorySafeCreate(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) LogHelper::Error("An error occurred while Creating directory: {}: {}", folder.string(), error.message());
    return !error;
}

void DirectorySafeDelete(const fs::path& folder) {
    // An app folder whose base was never set would name a folder of the working directory, or the root.
    if (!folder.is_absolute() || !folder.has_relative_path()) {
        // A relative path such as "cache" fails the first test, and "/" fails the second.
        return LogHelper::Error("An error occurred while deleting directory: refused to delete \"{}\"",
                                folder.string());
    }
    std::error_code error;
    // A folder that does not exist is no error, so deleting twice does no harm.
    fs::remove_all(folder, error);
    if (error) LogHelper::Error("An error occurred while deleting directory: {}: {}", folder.string(), error.message());
}

void ClearAfterFactoryReset() {
    if (PlayerPrefsSetting::GetClearInternalStorage()) {
        DirectorySafeDelete(ConstValue::ApplicationCachePath);
        DirectorySafeCreate(ConstValue::ApplicationCachePath);
        for (const char* name : {"python3", "MediaRenderer", "airplay", "rime"}) {
            DirectorySafeDelete(folders::Private() / name);
        }
        // Cleared last, so a start that is cut short in the middle repeats the deletions next
        // time.
        PlayerPrefsSetting::SetClearInternalStorage(false);
    }
    if (PlayerPrefsSetting::GetClearYouTubUserMessage()) {
        DirectorySafeDelete(HelperScript::GetYouTubeUserPath());
        PlayerPrefsSetting::SetClearYouTubUserMessage(false);
    }
}

Job<> DealFormerLogsAndDmps() {
    const auto weekAgo = fs::file_time_type::clock::now() - std::chrono::weeks(1);
    // The paths are collected first, so that no file is removed while the iterator is still
    // walking the folder.
    std::vector<fs::path> oldFiles;
    for (const auto& entry : fs::recursive_directory_iterator(HelperScript::GetLogFolderPath())) {
        // A file last written eight days ago goes; one from six days ago stays.
        if (entry.is_regular_file() && entry.last_write_time() <= weekAgo) oldFiles.push_back(entry.path());
    }
    for (const fs::path& file : oldFiles) {
        const std::string name = file.filename();
        if (std::error_code error; fs::remove(file, error)) {
            LogHelper::Info("Delete LogOrDump Success, FileName : {} ", name);
        } else {
            LogHelper::Warning("Delete LogOrDump Failed, FileName : {}, Exception: {} ", name, error.message());
        }
        // Gives way after each file, so a long list does not hold up other work.
        co_await CM::NextStep();
    }
}

}  // namespace RidizuZO
