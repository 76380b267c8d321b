#pragma once

#include <string_view>

#include "foundation/LogHelper.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {

/// Takes the app's usage events. It has no server to tell, so they reach the debug log and nothing is sent.
class ZorvixEventTrackManager final : public SceneSingleton<ZorvixEventTrackManager> {
public:
    /// Whether the frame-rate overlay is on, for the settings that go with the events. Main thread.
    static inline bool IsDebugInfoShow = false;

    /// Any thread, with or without a manager.
    static void UploadEventWithoutValue(std::string_view eventName) { LogHelper::Debug("zorvix_{}", eventName); }
    static void UploadVRDragEvent(float dragAngle) { LogHelper::Debug("zorvix_VR_drag_lr {}", dragAngle); }
    static void UploadFavoriteFileEvent(int count, int isAdded) {
        LogHelper::Debug("zorvix_favorite {} {}", count, isAdded);
    }
    static void UploadVideoPlayEvent(float seconds, const MediaFileInfo& media) {
        LogHelper::Debug("zorvix_play_video {} {}", seconds, media.VideoType);
    }
    static void UploadPicturePlayEvent(float seconds, const MediaFileInfo& media) {
        LogHelper::Debug("zorvix_play_pic {} {}", seconds, media.VideoType);
    }
    static void UploadDeleteHistoryEvent(int count) { LogHelper::Debug("zorvix_delete_history {}", count); }
    static void UploadStartPlayEvent(int files, int videos, int pictures) {
        LogHelper::Debug("zorvix_start_play file_count {} video_count {} pic_count {}", files, videos, pictures);
    }
};

}  // namespace RidizuZO
