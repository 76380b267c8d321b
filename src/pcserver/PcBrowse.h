#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "pcserver/NewQuillcastManager.h"

// The halves of a browse that run on a thread of the pool. Only the browser's sources include this.
namespace RidizuZO::PcBrowse {

/// The PC did not answer a request that the listing depends on: the browse fails, so that it may be asked again.
struct NoReply : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Lists one page of a private copy of a device or folder record. Throws `NoReply`; every other failure is logged
/// and gives what was listed until then.
PcListing BrowseTask(const RecordPtr& info, const std::optional<std::string>& pageToken);

/// The YouTube branch, for a folder whose type is "youtube_data_node". Throws `NoReply` too.
PcListing BrowseYoutube(const QuillcastNewDirectoryInfo& folder, const std::optional<std::string>& pageToken);

/// Which request lists a folder below an account, by its address and name.
bool ClickChannelDirectory(const BaseFileInfo& folder);
bool ClickChannelChildDirectory(const BaseFileInfo& folder);
bool ClickPlayList(const BaseFileInfo& folder);

}  // namespace RidizuZO::PcBrowse
