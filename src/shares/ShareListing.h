#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/enums/MediaEnums.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// One listing of a share's folder, whatever the kind of share, in the form that the library and the folder view take.
struct ShareListing {
    RecordList all;  ///< Videos, then folders, then pictures.
    RecordList videos;
    std::vector<std::string> videoAddresses, pictureAddresses;
    std::vector<DirectoryPtr> folders;
    std::vector<std::pair<std::string, std::string>> subtitles;  ///< Address and name.
    /// The rows to write: what the library did not hold, or held otherwise.
    std::vector<VideoPtr> newVideos;
    std::vector<PicturePtr> newPictures;

    /// From a source's own listing, whose members hold its own kinds of record.
    template <class Listing>
    static ShareListing Of(const Listing& listing) {
        ShareListing parts{.subtitles = listing.subtitles};
        for (const auto& video : listing.videos) {
            parts.all.push_back(video);
            parts.videos.push_back(video);
            parts.videoAddresses.push_back(video->PathOrUrl);
        }
        for (const auto& folder : listing.folders) {
            parts.all.push_back(folder);
            parts.folders.push_back(folder);
        }
        for (const auto& picture : listing.pictures) {
            parts.all.push_back(picture);
            parts.pictureAddresses.push_back(picture->PathOrUrl);
        }
        return parts;
    }
};

/// Writes the listing's new rows, attaches each subtitle to the videos whose names it matches, then shows the listing,
/// on the main thread, when the network folder view shows `location`, and when the listing is whole brings the
/// library's rows of that folder in step with it. Any thread.
void TakeShareListing(const ShareListing& listing, const std::string& location, VideoType videoType,
                      FileFolderType folderType, bool isWhole);

}  // namespace RidizuZO
