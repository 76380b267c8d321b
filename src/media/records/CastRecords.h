#pragma once

#include "media/records/MediaFileInfo.h"

/// What another device casts to us. These are opened at once, and the library never reads them back.
namespace RidizuZO {

/// `PathOrUrl` is the URI that the controller set.
class DlnaCastVideoFileInfo final : public RecordOf<DlnaCastVideoFileInfo, VideoFileInfo> {
public:
    DlnaCastVideoFileInfo() { VideoType = VideoType::DlnaCast; }

    /// The controller ran on the headset itself, and so may cast the headset's own servers.
    bool IsFromThisMachine = false;
};

/// `PathOrUrl` is the description file of the mirror stream.
class AirPlayVideoFileInfo final : public RecordOf<AirPlayVideoFileInfo, VideoFileInfo> {
public:
    AirPlayVideoFileInfo() { VideoType = VideoType::AirPlay; }
};

}  // namespace RidizuZO
