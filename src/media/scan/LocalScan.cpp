#include "media/scan/LocalScan.h"

#include "browser/FileScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "media/folders/HiddenMarkers.h"
#include "media/scan/FolderScan.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO::LocalScan {
namespace {

namespace fs = std::filesystem;

/// What the jobs of one walk share. Worker thread.
class Walk {
public:
    /// True the first time that a folder is met, whatever the way to it.
    bool Enters(const LocalEntry& folder) {
        return !IsShortCut(folder.path) && _entered.insert(folder.identity).second;
    }

private:
    /// Whether the path is a link to a folder that the walk reaches anyway, so that its files keep their real paths.
    static bool IsShortCut(const fs::path& path) {
        const std::string home = HelperScript::GetHomeDirectory();
        std::error_code error;
        if (path == home || !fs::is_symlink(path, error)) return false;
        const fs::path target = fs::canonical(path, error).lexically_relative(fs::canonical(home, error));
        return !target.empty() && *target.begin() != ".." &&
               !HelperScript::JudgeNeedSkip((home / target / "").native());
    }

    std::set<decltype(LocalEntry::identity)> _entered;
};

std::atomic<int> unfinishedWalkJobs = 0;
/// The walk is over, and the lists may not have taken all that it wrote.
std::atomic<bool> isDelivering = false;

void QueueWalkJob(Job<> job, CoroutinePriority priority);

Job<> GetVideoFileTask(std::string folder, std::shared_ptr<Walk> walk) {
    FolderScan scan(std::move(folder), true);
    co_await scan.Run();
    for (const LocalEntry& subfolder : scan.Subfolders()) {
        if (walk->Enters(subfolder)) QueueWalkJob(GetVideoFileTask(subfolder.path, walk), {});
    }
}

/// The last job of the walk commits the folders that wait, so that all is stored once the walk is over.
void EndWalkJob() {
    if (DataBaseManager* library = DataBaseManager::Singleton(); library && unfinishedWalkJobs == 1) {
        library->CommitListings();
    }
    if (unfinishedWalkJobs == 1) isDelivering = true;
    --unfinishedWalkJobs;
}

void QueueWalkJob(Job<> job, CoroutinePriority priority) {
    ++unfinishedWalkJobs;
    CoroutineManager::StartCoroutine(
        std::move(job),
        {.onSucceed = EndWalkJob, .onException = [](const std::exception&) { EndWalkJob(); }, .priority = priority});
}

Job<> WalkStorage() {
    LogHelper::Info("UpdateVideoInfoTask GetAllMediaFileThread Start");
    const auto walk = std::make_shared<Walk>();
    const std::string home = HelperScript::GetHomeDirectory();
    walk->Enters(LocalEntry::Examine(home));
    co_await GetVideoFileTask(home, walk);
}

Job<> CreateZorvixHideDir() {
    try {
        const std::string folder = HiddenMarkers::OwnHiddenFolder();
        if (fs::create_directories(folder)) HiddenMarkers::Create(folder);
    } catch (const std::exception& error) {
        LogHelper::Warning("Create ZORVIX Folder Failed, ex:{}", error.what());
    }
    co_return;
}

/// Gives whether the folder is there.
Job<bool> ScanOpenedFolder(std::string folder) {
    if (FolderScan::IsGone(folder, LocalEntry::Kind::Folder)) {
        LogHelper::Warning("DirectoryManager EnterDirectoryThread enter not exist directory: {}", folder);
        co_return false;
    }
    FolderScan scan(std::move(folder), false);
    co_await scan.Run();
    co_return true;
}

void LeaveMissingFolder() {
    TipsManager::Singleton()->ShowTips("Tips path does not exist"_term, TipLevel::Error);
    ChannelScrollViewManager::Singleton()->SetCurChannelType(ChannelType::Home);
    FileScrollViewManager::Singleton()->SetCurrentPath(ScrollViewType::Directory, "");
}

}  // namespace

void StartAllVideoFileTask() {
    // A folder that cannot be written to must not end the start-up.
    for (const std::string& root : HelperScript::GetHiddenRootInfo()) {
        console::Guard([&] { HiddenMarkers::Create(root); });
    }
    QueueWalkJob(CreateZorvixHideDir(), CoroutinePriority::ReadDB);
    QueueWalkJob(WalkStorage(), CoroutinePriority::GetVideoTask);
}

bool IsWalking() {
    return unfinishedWalkJobs > 0;
}

bool IsFillingLists() {
    if (IsWalking()) return true;
    if (!isDelivering) return false;
    const FileScrollViewManager* lists = FileScrollViewManager::Singleton();
    if (lists && lists->HasPendingChanges()) return true;
    isDelivering = false;
    return false;
}

Handle StartLocalDirectoryTask(const std::string& folder) {
    const auto enterLocalDirectorySuccess = [folder](bool exists) {
        LogHelper::Info("EnterLocalDirectorySuccess! Path: {}", folder);
        if (!exists) UIThread::Singleton()->Enqueue(LeaveMissingFolder);
    };
    const auto enterLocalDirectoryFail = [folder](const std::exception&) {
        LogHelper::Error("EnterLocalDirectoryFail! Path: {}", folder);
    };
    return CoroutineManager::StartCoroutine(ScanOpenedFolder(folder), {.onSucceed = enterLocalDirectorySuccess,
                                                                       .onException = enterLocalDirectoryFail,
                                                                       .priority = CoroutinePriority::GetVideoTask});
}

}  // namespace RidizuZO::LocalScan
