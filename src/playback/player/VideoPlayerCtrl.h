#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/native/player/PlayerTypes.h"
#include "platform/native/player/ZorvixPlayer.h"

namespace platform {
class SoundServer;
class Texture;
}  // namespace platform

namespace RidizuZO {

namespace CM {
class Handle;
}
class PlayerSound;
class PropertyCache;
class Slideshow;
class TrackLists;
class YoutubeVideoFileInfo;
struct LoadPictureInfo;

/// Plays one record at a time: a video through the native player, a picture as a slide that imitates one. It owns the
/// player's state, applies the play list's rules at the end of a medium, and saves the position.
///
/// Main thread only, unless noted. The native player is reached through its C exports (ZorvixPlayer.h), and answers
/// through the nine callbacks that this class registers when it wakes; its reports are cached as they come and acted
/// on in the next frame.
class VideoPlayerCtrl final : public SceneSingleton<VideoPlayerCtrl> {
public:
    using ChangeCurMediaFileInfoCallback = std::function<void(MediaFileInfo&)>;

    /// The gain of `SetVideoVolumeGain` while the volume boost is on.
    static constexpr int BoostGain = 50;

    VideoPlayerCtrl();
    ~VideoPlayerCtrl() override;

    // ---- Opening and closing ----

    /// The record that is open, or null.
    const MediaPtr& CurrentMediaFileInfo() const { return _currentMediaFileInfo; }

    /// The record whose stream is playing: the current one, or the one that it links to.
    MediaPtr GetCurrentPlayMediaFileInfo() const;

    /// Opens as soon as the medium before it has ended. Without a record it only shows the spinner.
    void Load(MediaPtr info);

    /// Saves the position, and leaves no record.
    void Stop();

    /// For what is cast to us: saves nothing and keeps the record.
    void StopCast();

    /// Opens the video again where it is. `change` may edit the record first.
    void Reload(const ChangeCurMediaFileInfoCallback& change, ControlFlags flags = ControlFlags::NONE);

    /// The two answers to the error prompt: go on without the hardware decoder, or leave.
    void ContinueToPlayVideo();
    void StopPlayAndBackToHome();

    /// Stores the position, and refreshes the lists that show it.
    void SaveVideoFile();

    /// Where a video starts when that is not the user's to choose: a room's guest starts where the room is, held
    /// paused there until the room comes by. Asked as the file opens, once what played before it has stopped; none
    /// for the usual start.
    struct StartPoint {
        double position = 0;
        bool paused = false;
    };
    std::function<std::optional<StartPoint>(const MediaFileInfo&)> StartingPoint;

    /// The list that the next medium comes from, which the browser sets, and the one that the present medium came from.
    ScrollViewType CurrentScrollViewType{};
    ScrollViewType CurrentPlayingMediaScrollViewType{};

    /// While set, a video whose sound fails plays on.
    bool IsIgnoreAudioError = false;

    Event<RecordPtr> OpenVideoEvent;
    Event<RecordPtr> OpenPictureEvent;

    // ---- State. Without a record the queries log an error and answer 0 or false. ----

    /// Any thread may read it. `ActionManager::OnVideoplayerStateChanged` follows each setting within a frame.
    VideoplayerState CurrentState() const { return _currentState; }
    void SetCurrentState(VideoplayerState state);

    /// Whole seconds.
    std::int64_t Duration() const;
    double CurrentPosition() const;
    /// The end-of-file flag, whether the medium ran out, was stopped or failed.
    bool IsEOF() const;
    bool IsPaused() const;

    // These are of the video, need no record, and are 0 until they are known.
    int Width() const;
    int Height() const;
    double CurrentPositionDouble() const;
    /// The seconds that are buffered beyond the position, and the bytes a second at which they come.
    double CacheDuration() const;
    std::int64_t CacheSpeed() const;
    int FrameRate() const;
    int GetHDRInfo() const;

    /// Read from the native player now; 0 or empty when it has no such value.
    static std::int64_t GetPropertyInt(const std::string& name);
    static std::int64_t GetPropertyIntAsyncEx(const std::string& name);
    static std::string GetPropertyString(const std::string& name);
    /// The last "track-list/count" reported, -1 before any.
    int TrackListCount() const { return _trackListCount; }

    // ---- Controls ----

    void PlayPause();
    void Seek(double seconds);

    /// One step of: mark A, mark B, clear both. The marks outlast the medium.
    void ABLoop();

    /// By its index in `ConstValue::VideoPlaybackSpeedDic`. It outlasts the medium.
    int CurrentVideoPlaybackSpeedIndex() const { return _currentVideoPlaybackSpeedIndex; }
    void SetPlaybackSpeed(int index);
    Event<int> OnVideoPlaybackSpeedChanged;

    /// Both are kept in the settings.
    VideoLoopType CurrentVideoLoopType() const { return _currentVideoLoopType; }
    void SetCurrentVideoLoopType(VideoLoopType type);
    VideoNextType CurrentVideoNextType() const { return _currentVideoNextType; }
    void SetCurrentVideoNextType(VideoNextType type);

    /// The seconds for which a picture stays. The caller stores the setting.
    int PicturesDuration() const;
    void SetPicturesDuration(int seconds);

    // ---- Picture ----

    /// The video or picture, bottom row first, which samples as linear light. It is there from waking on, and is
    /// replaced when the bit depth changes.
    const std::shared_ptr<Texture>& TexRGBA() const { return _texRGBA; }
    /// The same at 64 by 64, with mipmaps, brought up to date by this call: the player does not shrink each frame for
    /// a reader that may never come.
    const std::shared_ptr<Texture>& TexRGBASampledTex() const;

    /// The native player's render-thread entry, from waking on. The GL context is the main thread's.
    static inline ZorvixRenderEventFunc ZorvixPlayerEventHandle = nullptr;
    static void IssueRenderEvent(ZorvixPlayerEvent event);

    /// Queues a job that gives the two domes of a fisheye screen the mesh that the file carries, if it has one and is
    /// still current then. `normalBoundSize` is the size of the dome that it replaces.
    static void GetGoogleVRData(const std::string& url, Ref<SceneObject> leftDome, Ref<SceneObject> rightDome,
                                Vector3 normalBoundSize);

    // ---- Sound ----

    /// The app's own output level, from 0 to 15, which is kept in the settings. Setting it raises no event.
    int GetAndroidVolume() const;
    void SetAndroidVolume(int volume);

    void SetVideoVolumeGain(int gain);

    /// Added to the sound's delay while a Bluetooth headset is on; milliseconds. The caller stores the setting.
    int BlueToothAudioDelayTime = 0;
    void SetIsBluetoothOn(bool isOn);

    // ---- The computer, through the system plug-in: VideoPlayerCtrlHeadset.cpp ----

    /// Whether the desktop's sound goes to a Bluetooth device, which lags; false without a sound server.
    bool IsBlueToothHeadsetOn() const;
    /// The plug-in's report of a new Bluetooth state: "CONNECTED", or anything else for not connected.
    void AndroidPlugin_OnBluetoothStateChanged(const std::string& value);

    // ---- Tracks. `VideoFileManager` holds the lists to choose from. ----

    /// A choice is stored with the video. -1 turns subtitles off.
    int CurSubtitleId() const { return _curSubtitleId; }
    void SetCurSubtitleId(int id);
    int CurAudioTrackId() const { return _curAudioTrackId; }
    void SetCurAudioTrackId(int id);
    static inline Event<int> OnCurSubtitleIdChanged;
    static inline Event<int> OnCurAudioTrackIdChanged;

    /// Seconds by which each comes late. They outlast the medium.
    float AudioTrackOffsetTime() const { return _audioTrackOffsetTime; }
    void SetAudioTrackOffsetTime(float seconds);
    float SubtitleOffsetTime() const { return _subtitleOffsetTime; }
    void SetSubtitleOffsetTime(float seconds);

    /// The words of the text subtitle on show.
    std::string SubtitleText() const;
    /// "#AARRGGBB".
    void SetTextSubtitleBackColor(std::string_view colour);

    /// Adds the subtitle files that the video's source offers. Those beside a local file are found without it.
    void GetMatchSubTitles(const VideoFileInfo& video);

    // ---- YouTube streams ----

    /// The preferred height, which is kept in the settings.
    int PriorityResoluionType() const { return _priorityResoluionType; }
    void SetPriorityResoluionType(int height);

    /// Points the record at its stream that is nearest to the preferred height.
    void SetPriorityResolution(const std::shared_ptr<YoutubeVideoFileInfo>& video);
    void ChangeYoutubePlayVideoResolution(const std::string& playUrl, int resolutionType, int width, int height);

private:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Opening and closing
    bool IsCurrent(const std::string& address) const;
    bool IsPictureOpen() const;
    bool IsPlayingOrPaused() const;
    bool IsNeedBlockOpen() const;
    float PlaySeconds() const { return static_cast<float>(Clock::Now() - _startTimeStamp); }
    void LoadVideo(const VideoPtr& video);
    void OpenVideoAndGetMatchSubTitles(const VideoPtr& video);
    void OpenAsync(std::string url, double fromPosition, Action then, ControlFlags flags);
    Routine OpenInternal(std::string url, double fromPosition, Action then, ControlFlags flags);
    void StopVideo();
    void StopNativePlayer();
    void QuitNativePlayer();
    void StopBufferStrip();
    void ForgetFile();
    void SavePosition(VideoFileInfo& video);
    Routine UpdateBufferStrip();

    // The native player's reports. The static ones are its callbacks, on its threads; none lets an exception out.
    static void RegisterCallbacks();
    /// mpv's words, queued or run at once; the native player's answer, 0 for done.
    static int DoMpvCommand(bool isAsync, const std::vector<std::string>& words);
    static int SetOptionString(const std::string& name, const std::string& value);
    static void OnSetProperty(const char* name, std::int64_t value);
    static std::int64_t OnGetProperty(const char* name);
    static int OnLoadTracks(int id, const ZorvixTrackRecord* track);
    static int OnSetVideoError(int errorId);
    static int OnCacheBuffering(int buffering);
    static void SetPropertyOnDoulbe(const char* name, double value);
    static int OnAudioUpdate(int state, const std::int16_t* samples, int samplesCount, int channelCount, int frequency);
    static double OnSpatialLatency();
    static void OnSpatialListenerRotation(float yaw, float pitch, float roll);
    void SetProperty(const std::string& name, std::int64_t value);
    void SetPropertyOnDouble(const std::string& name, double value);
    void LoadTracks(int id, const ZorvixTrackRecord* track);
    void ResizeTexture();
    bool IsLive(int load) const;
    void PostForLiveFile(Action step);
    void OnFileStarted();
    void OnFileEnded(FileEnd how, int load);
    void ShowCannotPlay();
    void HandleVideoLooping(bool hasError);
    bool IsCutShortCast(bool hasError) const;
    void SetVideoError(MpvPlayErrorEvent error);
    void VideoError(MpvPlayErrorEvent error);
    void UpdateTexture(std::uint32_t handle);
    void UpdateSampledTexture(std::uint32_t handle);
    void UpdateVideo();
    void WatchForStall();

    // Pictures
    Routine OpenPictureAsync(PicturePtr picture);
    void ShowPicture(const LoadPictureInfo& picture);
    void StopPicture();
    void UpdatePicture();
    void FinishPicture();

    // YouTube
    void LoadYoutubeVideo(MediaPtr info);
    void LoadYoutubeVideoSuccess(const std::shared_ptr<YoutubeVideoFileInfo>& details);
    void LoadYoutubeVideoException(const std::string& message);
    void OpenYoutubeVideo(const std::shared_ptr<YoutubeVideoFileInfo>& video);
    void GetMatchYoutubeTracks(const YoutubeVideoFileInfo& video);
    Routine YoutubeAutoPredict(float seconds, std::string url);

    // Tracks
    void UpdateStreamTrackList();
    void SelectTrack(int trackId, const std::string& trackType);
    void SetAudioTrackDelay();
    Routine SetAudioTrackDelayLater();

    // The headset and the computer: VideoPlayerCtrlHeadset.cpp
    void AddHeadsetHandlers();
    void HMDUnmounted();
    void HMDMounted();
    void CreateSystemPlugin();
    Routine FollowSystemPlugin();
    Routine AddPcServerSubtitles(VideoPtr video);

    MediaPtr _currentMediaFileInfo;
    std::atomic<VideoplayerState> _currentState = VideoplayerState::CLOSED;
    VideoLoopType _currentVideoLoopType{};
    VideoNextType _currentVideoNextType{};
    int _currentVideoPlaybackSpeedIndex = 3;
    double _startTimeStamp = 0;
    MpvPlayErrorEvent _lastplayErrorEvent = MpvPlayErrorEvent::None;
    int _currentBufferTipsCount = 0;  // Never reset: the tip shows once a run.
    std::atomic<int> _trackListCount = -1;

    RoutineHandle _openMediaCoroutine;
    RoutineHandle _updateBufferCoroutine;
    std::unique_ptr<CM::Handle> _youtubeVideoPlayHandle;
    int _youtubeRequests = 0;

    // The native player ends every load exactly once and in order, so counting tells which load a report is about.
    std::atomic<int> _loadsBegun = 0;
    std::atomic<int> _loadsEnded = 0;
    std::atomic<bool> _isLoadAbandoned = false;  // The last one was stopped: all but its end is ignored.

    int _curSubtitleId = 1;
    int _curAudioTrackId = 1;
    float _audioTrackOffsetTime = 0;
    float _subtitleOffsetTime = 0;
    bool _isBluetoothOn = false;
    bool _isAutoPause = false;  // Taking the headset off paused the film, and putting it on resumes it.
    int _priorityResoluionType = 0;

    std::shared_ptr<Texture> _texRGBA;
    std::shared_ptr<Texture> _texRGBASampledTex;

    // The native player's threads use the first three, so it quits before they go.
    std::unique_ptr<PropertyCache> _properties;
    std::unique_ptr<TrackLists> _tracks;
    std::unique_ptr<PlayerSound> _sound;
    std::unique_ptr<Slideshow> _slideshow;
    std::unique_ptr<platform::SoundServer>
        _soundServer;  // The system plug-in's view of the desktop's sound, made on waking.
    bool _hasQuitNative = false;
};

}  // namespace RidizuZO
