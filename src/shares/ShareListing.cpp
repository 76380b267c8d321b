#include "shares/ShareListing.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/MediaNames.h"
#include "library/DataBaseManager.h"
#include "media/records/BaseFileInfo.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

void TakeShareListing(const ShareListing& listing, const std::string& location, VideoType videoType,
                      FileFolderType folderType, bool isWhole) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // Only a whole listing may remove rows, or say which folder lists a file.
    if (isWhole) {
        NetworkManager::DealNetworkFileToDB2(listing.all, listing.videoAddresses, listing.pictureAddresses,
                                             listing.folders, location, videoType, folderType, listing.newVideos,
                                             listing.newPictures);
    } else if (!listing.newVideos.empty() || !listing.newPictures.empty()) {
        library.InsertListing({}, listing.newVideos, listing.newPictures, {});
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
    const auto show = [records = listing.all, location] {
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

}  // namespace RidizuZO
