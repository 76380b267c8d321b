#pragma once

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// Does what a click on a tile of `list` means outside the selection modes: plays a video or picture, with the rest of
/// the list as its play list, or enters a folder, a server or a room. It keeps `record`, so give it a copy.
/// Main thread only.
void OpenRecord(const RecordPtr& record, ScrollViewType list);

}  // namespace RidizuZO
