#pragma once

#include <cstdint>
#include <string>

#include "media/records/RecordFwd.h"
#include "platform/core/EnumNames.h"

namespace RidizuZO {

/// The values are SQLite's action codes.
NAMED_ENUM(UpdateEventType, Delete = 9, Insert = 18, Update = 23);

/// One row of the library that has changed.
struct UpdateInfo {
    /// For a delete, a `ChannelItemInfo` whose `PathOrUrl` is the key of the video, picture, folder or device, and
    /// empty for a row of any other table. Otherwise null, for the subscriber to fill with `SelectInfoByRowID`.
    RecordPtr Info;
    int64_t rowID = 0;
    std::string DataBase;
    std::string Table;  ///< One of the names in library/TableNames.h.
    UpdateEventType Event = UpdateEventType::Update;
};

}  // namespace RidizuZO
