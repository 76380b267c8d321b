#pragma once

#include <string>

#include "foundation/Prelude.h"

/// Moves the browser into folders. Each move fades the list in anew and has the folder menu decide again.
/// Main thread only.
namespace RidizuZO::FolderNavigation {

/// Keeps the row at the top of a folder view in that folder's row of the library, to come back to.
void StoreTopRow(ScrollViewType view);
/// Makes a channel current, and one of its lists.
void SwitchTo(ChannelType channel, ScrollViewType view);

/// Into a folder of the one that the local folder view shows.
void EnterChildDirectory(const std::string& name);
/// From anywhere to a local folder, given by its full path.
void EnterDirectory(const std::string& path);
void EnterNetworkFolder(const std::string& name);
void EnterQuillcastFilesFolder(const std::string& name);
/// Given by its address. From a pin, the partition must still be the one that it was.
void EnterUSBFolder(const std::string& address, bool isFromPin);

}  // namespace RidizuZO::FolderNavigation
