#include "shares/ShareListing.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/MediaNames.h"
#include "library/DataBaseManager.h"
#include "media/records/BaseFileInfo.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

void ShowShareListing(const ShareListing& listing, const std::string& location) {
    // The folder view belongs to the main thread, and a listing ends on a worker: two listings that overlap, or a
    // listing and a frame, would otherwise change the view's list at once. The view changes the records that it
    // shows, and the worker goes on to store these, so it shows copies.
    RecordList records;
    records.reserve(listing.all.size());
    for (const RecordPtr& record : listing.all) records.push_back(record ? record->DeepClone() : nullptr);
    const auto show = [records = std::move(records), location] {
        auto* views = ScrollViewManager::Singleton();
        auto* lists = FileScrollViewManager::Singleton();
        if (views && lists && views->CurScrollViewType() == ScrollViewType::NetworkDirectory &&
            lists->GetCurrentPath(ScrollViewType::NetworkDirectory) == location) {
            lists->SetCurrentFileList(ScrollViewType::NetworkDirectory, records, false, true);
        }
    };
    if (auto* ui = UIThread::Singleton()) return ui->Enqueue(Action(show));
    show();
}

void TakeShareListing(const ShareListing& listing, const std::string& location, VideoType videoType,
                      FileFolderType folderType, bool isWhole, bool isShown) {
    if (!isShown) ShowShareListing(listing, location);
    for (const auto& [subtitle, name] : listing.subtitles) {
        for (const auto& video : listing.videos) {
            if (HelperScript::IsVideoNameMatch(name, video->FileName())) {
                DataBaseManager::Singleton()->InsertVideoSubtitleTrack(video->PathOrUrl, {subtitle});
            }
        }
    }
    // Only a whole listing may remove rows.
    if (isWhole) {
        NetworkManager::DealNetworkFileToDB2(listing.all, listing.videoAddresses, listing.pictureAddresses,
                                             listing.folders, location, videoType, folderType);
    }
}

}  // namespace RidizuZO
