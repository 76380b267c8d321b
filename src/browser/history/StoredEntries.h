#pragma once

#include <map>
#include <string>

#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// The saved servers of one protocol: device id to user name.
using SavedServers = std::map<std::string, std::string>;

/// Drops the favourites or recents that cannot be opened now: a local file that has gone, and a file on an SMB or
/// WebDAV server that is not saved. An address that names a user must also name the one that the server is saved with.
/// The rows stay in the library, and the entries return with their file or server. It examines the disk: for a job.
void DropUnreachable(RecordList& records, const SavedServers& smb, const SavedServers& webDav);

}  // namespace RidizuZO
