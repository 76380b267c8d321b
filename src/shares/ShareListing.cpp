#include "shares/ShareListing.h"

#include <mutex>
#include <optional>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/lists/FileScrollView.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/MediaNames.h"
#include "library/DataBaseManager.h"
#include "media/records/BaseFileInfo.h"
#include "platform/core/ThreadPool.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {
namespace {

/// The network folder view, when it shows `location`. Main thread.
FileScrollView* ViewShowing(const std::string& location) {
    auto* views = ScrollViewManager::Singleton();
    auto* lists = FileScrollViewManager::Singleton();
    if (!views || !lists || views->CurScrollViewType() != ScrollViewType::NetworkDirectory ||
        lists->GetCurrentPath(ScrollViewType::NetworkDirectory) != location) {
        return nullptr;
    }
    return lists->GetFileScrollView(ScrollViewType::NetworkDirectory);
}

/// A listing's records, filled into a list and arranged in the view's order on another thread while their rows are
/// written, so that the main thread only takes it: sorting 10,000 films by their names took it 30 to 40 ms.
struct Arranged {
    std::mutex lock;
    std::optional<std::pair<ListOrder, FileList>> list;  // Guarded by lock.

    /// Main thread: starts arranging in the order that the view shows `location` in, if it does.
    static void Start(const std::shared_ptr<Arranged>& arranged, const RecordList& records,
                      const std::string& location) {
        const FileScrollView* view = ViewShowing(location);
        if (!view) return;
        platform::ThreadPool::Shared().Post([arranged, records, order = view->Order()] {
            FileList list;
            for (const RecordPtr& record : records) {
                if (record) list.Add(record);
            }
            list.Arrange(order);
            const std::lock_guard turn(arranged->lock);
            arranged->list.emplace(order, std::move(list));
        });
    }

    /// Main thread: the list, once it is arranged.
    std::optional<std::pair<ListOrder, FileList>> Take() {
        const std::lock_guard turn(lock);
        return std::exchange(list, std::nullopt);
    }
};

}  // namespace

void TakeShareListing(const ShareListing& listing, const std::string& location, VideoType videoType,
                      FileFolderType folderType, bool isWhole) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // The records are only read from here on until the list shows, so they may be arranged meanwhile. The view's order
    // is the main thread's to read.
    auto* ui = UIThread::Singleton();
    const auto arranged = std::make_shared<Arranged>();
    if (ui)
        ui->Enqueue(
            Action([arranged, records = listing.all, location] { Arranged::Start(arranged, records, location); }));
    // The files' rows are in before the list shows, so that what a tile's probe finds, or a favourite, has its row.
    if (!listing.newVideos.empty() || !listing.newPictures.empty()) {
        library.InsertShownListing({}, listing.newVideos, listing.newPictures, {});
    }
    // A subtitle's row refers to its video's, so it follows.
    for (const auto& [subtitle, name] : listing.subtitles) {
        for (const auto& video : listing.videos) {
            if (HelperScript::IsVideoNameMatch(name, video->FileName())) {
                library.InsertVideoSubtitleTrack(video->PathOrUrl, {subtitle});
            }
        }
    }
    // The folder view belongs to the main thread, and a listing ends on a worker: two listings that overlap, or a
    // listing and a frame, would otherwise change the view's list at once.
    // A list that is not arranged yet, or not in the order that the view shows now, is arranged here.
    const auto show = [records = listing.all, location, arranged] {
        FileScrollView* view = ViewShowing(location);
        if (!view) return;
        if (auto list = arranged->Take(); list && view->TakeArranged(list->second, list->first, true)) return;
        view->SetCurrentFileList(records, false, true);
    };
    if (ui) {
        ui->Enqueue(Action(show));
    } else {
        show();
    }
    // Only a whole listing may remove rows, or say which folder lists a file. The view was handed its records whole.
    if (isWhole) {
        NetworkManager::DealNetworkFileToDB2(listing.all, listing.videoAddresses, listing.pictureAddresses,
                                             listing.folders, location, videoType, folderType, {}, {});
    }
}

}  // namespace RidizuZO
