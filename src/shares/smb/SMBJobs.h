#pragma once

// What the SMB jobs share inside shares/smb, and no one else uses.

#include "shares/smb/SMBManager.h"

namespace RidizuZO::SMBManager {

inline constexpr int RequestTimeoutSeconds = 60;
/// A downloaded cover no larger than this is not a picture worth keeping.
inline constexpr std::int64_t MinCoverBytes = 1024;
/// A video no larger than this is not listed.
inline constexpr std::int64_t MinVideoBytes = 4096;

using BrowseRequestPtr = std::shared_ptr<const Request<BrowseSMBArgs>>;

/// Sends the request from a pool task and waits, a pass at a time, for its reply. None when the library refused it.
Job<std::optional<Response<BrowseSMBResult>>> SendBrowse(BrowseRequestPtr request, bool isProbe);
Job<std::optional<Response<DeleteSMBResult>>> SendDelete(std::shared_ptr<const Request<DeleteSMBArgs>> request);

/// Downloads a video's cover beside it, without waiting; the reply stores it.
void StartCoverDownload(const DownloadSMBArgs& file, const MediaPtr& video);
/// Makes a cover of a downloaded picture and keeps it for the video.
void StoreCover(const MediaPtr& video, const std::string& bytes);

Job<> BrowseJob(BrowseRequestPtr request);
/// The folder view's path of what a browse lists: the host for its share list.
std::string ListingPath(const BrowseSMBArgs& args);
Job<> DetectJob(BrowseRequestPtr request);

}  // namespace RidizuZO::SMBManager
