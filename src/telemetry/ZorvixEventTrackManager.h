#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/analytics/Analytics.h"

namespace RidizuZO {

/// The app's usage events. Once the headset platform has said who the user is, it sends "zorvix_app_start" with the
/// numbers of saved servers, a heartbeat "zorvix_app_exist" every 10 s that tells what the user is doing, and each
/// named event that another part of the app asks for. Every event carries the eight super properties of the run.
///
/// Events go to the analytics address of the settings; while it is empty nothing is sent, and nothing is kept.
/// A request made before the user is known, or while there is no manager, is dropped, not kept for later. No
/// operation reports a failure. Main thread, like the senders; the static entries do nothing without a manager.
class ZorvixEventTrackManager final : public SceneSingleton<ZorvixEventTrackManager> {
public:
    ZorvixEventTrackManager();
    ~ZorvixEventTrackManager() override;

    /// Whether the frame-rate overlay is on; the statistics switch sets it. Main thread.
    static inline bool IsDebugInfoShow = false;

    /// "zorvix_" + the suffix, with no properties.
    static void UploadEventWithoutValue(std::string_view eventName);
    /// A PC stream ended after so many seconds: "zorvix_quillcast_watch" with the stream settings.
    static void UploadPlayerAPIEvent(float playSeconds);
    /// Control of a PC ended: "zorvix_Quillcast_Control".
    static void UploadPlayerAPIControlEvent(float controlSeconds);
    /// A network or PC folder list was filled. Logins typed into the addresses are not sent.
    static void UploadAccessServerEvent(std::string_view serverType, std::string_view serverUrl,
                                        std::string_view serverCategory, std::string_view directoryUrl);
    static void UploadFavoriteFileEvent(int fileCount, int isFav);
    static void UploadStartPlayEvent(int fileCount, int videoCount, int picCount);
    static void UploadDeleteHistoryEvent(int historyFileCount);
    static void UploadVRDragEvent(float dragAngle);
    /// The player stopped a video or a picture, so many seconds after it was asked to load it.
    static void UploadVideoPlayEvent(float playSeconds, const MediaFileInfo& mediaInfo);
    static void UploadPicturePlayEvent(float playSeconds, const MediaFileInfo& mediaInfo);

    /// Waits up to 5 s until what is queued has been sent. For an orderly end, and for tests.
    static void Flush() {
        if (auto* self = Singleton()) self->_trackHelper.Flush();
    }
    /// The system's region as the events name it, as rooms are made in it: from the first of the user's locales that
    /// names one, a language list ("de:en") included, else the system's default locale, which a session without LANG
    /// falls back on, else the country of the time zone; empty where none tells.
    static std::string CurrentRegion();
    /// Whether the user is known, and so events are sent.
    static bool IsIdentified() { return Singleton() && Singleton()->_trackHelper.IsInitialized(); }

    /// The record of the latest play event, whose picture settings the snapshot reads.
    const MediaPtr& CurrentMediaFileInfo() const { return _currentMediaFileInfo; }

    /// The gate to the analytics service, which passes nothing until `Init` has run.
    class ZorvixEventTrackHelper {
    public:
        void Init(const std::string& platformUserID);
        bool IsInitialized() const { return _initialized; }
        void Track(std::string eventName, platform::EventProperties properties = {});
        /// Waits for what is queued, for an orderly end and for tests.
        void Flush();

    private:
        std::unique_ptr<platform::Analytics> _analytics;
        bool _initialized = false;
    };

private:
    void SingletonAwake() override;

    Routine InitUserInfo();
    void InitTrackHelper();
    Routine Heartbreak();
    platform::EventProperties HeartbeatProperties() const;
    void AddSharedValue(platform::EventProperties& properties) const;
    void TrackPlay(bool isVideo, float playSeconds, const MediaFileInfo& mediaInfo);

    ZorvixEventTrackHelper _trackHelper;
    std::string _platformUserID;
    MediaPtr _currentMediaFileInfo;
};

}  // namespace RidizuZO
