#pragma once

#include <string>

#include "foundation/Prelude.h"
#include "foundation/jobs/Job.h"
#include "platform/native/usb/UsbPlugin.h"

namespace RidizuZO {

/// What stands before a path of the USB view in the library's addresses.
inline constexpr std::string_view UsbScheme = "USB:/";

/// Makes the library agree with one folder's listing: new folders, videos and pictures get rows, known ones keep what
/// the user chose, subtitles become tracks of their videos, and what is gone loses its row. The USB view gets the
/// entries if it is showing that folder. `port` is that of the partition's file server.
Job<> DealUSBFileToDB(UsbListing listing, std::string partitionName, std::string port);

}  // namespace RidizuZO
