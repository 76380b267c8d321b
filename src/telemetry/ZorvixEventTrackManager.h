#pragma once

#include <string_view>

#include "foundation/LogHelper.h"

namespace RidizuZO {

/// Takes the app's usage events. It has no server to tell, so they reach the debug log and nothing is sent.
class ZorvixEventTrackManager final : public SceneSingleton<ZorvixEventTrackManager> {
public:
    /// Any thread, with or without a manager.
    static void UploadEventWithoutValue(std::string_view eventName) { LogHelper::Debug("zorvix_{}", eventName); }
    static void UploadVRDragEvent(float dragAngle) { LogHelper::Debug("zorvix_VR_drag_lr {}", dragAngle); }
    static void UploadFavoriteFileEvent(int count, int isAdded) {
        LogHelper::Debug("zorvix_favorite {} {}", count, isAdded);
    }
    static void UploadDeleteHistoryEvent(int count) { LogHelper::Debug("zorvix_delete_history {}", count); }
    static void UploadStartPlayEvent(int files, int videos, int pictures) {
        LogHelper::Debug("zorvix_start_play file_count {} video_count {} pic_count {}", files, videos, pictures);
    }
};

}  // namespace RidizuZO
