#pragma once

#include "platform/core/EnumNames.h"

namespace platform {

NAMED_ENUM(UsbDriveStatus,
           DETACH,          // No drive.
           NOTGRANT,        // A drive that we may not read.
           SUCCESS,         // The partitions are ready.
           HTTPERROR,       // No file server could be started.
           FSERROR,         // A drive whose file system cannot be read.
           PARTITIONERROR,  // A drive whose volume went before it could be opened.
           PENDING          // A new drive is being opened.
);

}  // namespace platform
