#pragma once

#include <string>
#include <string_view>

#include "foundation/Prelude.h"
#include "foundation/settings/Setting.h"
#include "pcstream/StreamingEnums.h"

namespace platform {
enum class LayerSharpening;
}

/// Every setting of the app, as a pair of accessors: `GetSeatType()` and `SetSeatType(SeatType::Back)`.
///
/// A getter names the key, its encoding, and the value while the key is missing (zero, false or empty unless given).
/// Keys are stored state, spelling included. No accessor fails, and a value is safe once its setter returns. Any
/// thread.
namespace RidizuZO::PlayerPrefsSetting {

// Playback.
inline constexpr Getter<Int> GetFastFowardInterval{"fastFowardInterval", 5};  ///< Seconds.
inline constexpr Setter SetFastFowardInterval{GetFastFowardInterval};
inline constexpr Getter<Int> GetBlueToothAudioDelay{"blueToothAudioDelay"};  ///< Milliseconds.
inline constexpr Setter SetBlueToothAudioDelay{GetBlueToothAudioDelay};
inline constexpr Getter<Switch> GetContinueWatch{"ContinueWatch", true};
inline constexpr Setter SetContinueWatch{GetContinueWatch};
inline constexpr Getter<Number<VideoLoopType>> GetVideoLoopType{"VideoLoopType"};
inline constexpr Setter SetVideoLoopType{GetVideoLoopType};
inline constexpr Getter<Number<VideoNextType>> GetVideoNextType{"VideoNextType"};
inline constexpr Setter SetVideoNextType{GetVideoNextType};
inline constexpr Getter<Int> GetVideoResolutionType{"VideoResolution", 1080};  ///< The preferred height of a stream.
inline constexpr Setter SetVideoResolutionType{GetVideoResolutionType};
inline constexpr Getter<Switch> GetPresentationMode{"PresentationMode"};
inline constexpr Setter SetPresentationMode{GetPresentationMode};
inline constexpr Getter<Switch> GetVolumeExceedOperate{"VolumeExceed"};  ///< Allows more than 100 %.
inline constexpr Setter SetVolumeExceedOperate{GetVolumeExceedOperate};
inline constexpr Getter<Number<HttpMaxConn>> GetHttpMaxConnLevel{"HttpMaxConnLevel"};
inline constexpr Setter SetHttpMaxConnLevel{GetHttpMaxConnLevel};
inline constexpr Getter<Int> GetPicturesDuration{"PicturesDuration", 10};  ///< Seconds.
inline constexpr Setter SetPicturesDuration{GetPicturesDuration};
inline constexpr Getter<Switch> GetShowRemainingTime{"ShowRemainingTimeFlag"};
inline constexpr Setter SetShowRemainingTime{GetShowRemainingTime};
inline constexpr Getter<Number<ThumbStickOperate>> GetThumbStickOperate{"ThumbStickOperate",
                                                                        ThumbStickOperate::ZoomOnly};
inline constexpr Setter SetThumbStickOperate{GetThumbStickOperate};
inline constexpr Getter<Int> GetAdvanceSettingExpand{"AdvanceSettingExpand", 0b1111};  ///< One bit for each box.
inline constexpr Setter SetAdvanceSettingExpand{GetAdvanceSettingExpand};
inline constexpr Getter<Int> GetSystemVolume{"SystemVolume", 8};
inline constexpr Setter SetSystemVolume{GetSystemVolume};

// The screen and the room.
inline constexpr Getter<Float> GetSaturation{"VideoSaturation", 10};
inline constexpr Setter SetSaturation{GetSaturation};
inline constexpr Getter<Float> GetLuminance{"VideoLuminance", 10};
inline constexpr Setter SetLuminance{GetLuminance};
inline constexpr Getter<Float> GetContrast{"VideoContrast", 10};
inline constexpr Setter SetContrast{GetContrast};
inline constexpr Getter<Float> GetScreenScale{"ScreenScale", 1};
inline constexpr Setter SetScreenScale{GetScreenScale};
inline constexpr Getter<TextSwitch> GetCurveDisplay{"CurvedScreenDisplay"};
inline constexpr Setter SetCurvedDisplay{GetCurveDisplay};
inline constexpr Getter<Number<SceneModelNames>> GetSceneIndex{"cinema_scene"};
inline constexpr Setter SetSceneIndex{GetSceneIndex};
inline constexpr Getter<Int> GetSceneBrightness{"SceneBrightness", 2};
inline constexpr Setter SetSceneBrightness{GetSceneBrightness};
inline constexpr Getter<Int> GetReflectedLight{"ReflectedLight", 2};
inline constexpr Setter SetReflectedLights{GetReflectedLight};
inline constexpr Getter<Int> GetSeatHeight{"SeatHeight", 2};
inline constexpr Setter SetSeatHeight{GetSeatHeight};
inline constexpr Getter<Number<SeatType>> GetSeatType{"SeatType", SeatType::Middle};
inline constexpr Setter SetSeatType{GetSeatType};
int GetPlaneVideoHeightIndexBySceneName(std::string_view sceneName);
void SetPlaneVideoHeightIndexBySceneName(std::string_view sceneName, int index);

// The headset and the interface.
inline constexpr Getter<Int> GetUserLogLevel{"UserLogLevelFlag", 2};  ///< A LogLevel.
inline constexpr Setter SetUserLogLevel{GetUserLogLevel};
inline constexpr Getter<Int> GetAntiAliasingLevel{"AntiAliasingLevel", 2};  ///< Samples.
inline constexpr Setter SetAntiAliasingLevel{GetAntiAliasingLevel};
inline constexpr Getter<Int> GetDisplayFrequency{"DisplayFrequencyLevelFlag"};  ///< An index into GetSupportFrameRate.
inline constexpr Setter SetDisplayFrequency{GetDisplayFrequency};
inline constexpr Getter<Switch> GetOverlaySwitcher{"OverlaySwitcher"};
inline constexpr Setter SetOverlaySwitcher{GetOverlaySwitcher};
inline constexpr Getter<Switch> GetIsAllowGetTumbnail{"AllowGetTumbnail", true};
inline constexpr Setter SetIsAllowGetTumbnail{GetIsAllowGetTumbnail};
inline constexpr Getter<Switch> GetEnableHandTracking{"HandTrackingStatus", true};
inline constexpr Setter SetEnableHandTracking{GetEnableHandTracking};
inline constexpr Getter<Switch> GetEnableAudioEffect{"AudioEffectStatus", true};
inline constexpr Setter SetEnableAudioEffect{GetEnableAudioEffect};
inline constexpr Getter<Switch> GetScreenMirroring{"ScreenMirroring", true};
inline constexpr Setter SetScreenMirroring{GetScreenMirroring};
inline constexpr Getter<TextSwitch> GetIsShow24Hour{"show24HourView"};
inline constexpr Setter SetIsShow24Hour{GetIsShow24Hour};
LayerSharpening GetSharpenType();
void SetSharpenType(LayerSharpening sharpening);
ResolutionScale GetResolutionScale(ResolutionScale fallback);
inline constexpr Setter<Number<ResolutionScale>> SetResolutionScale{"ResolutionScale"};
Language GetApplicationLanguage();  ///< The session's language until one is chosen.
inline constexpr Setter<Number<Language>> SetApplicationLanguage{"CurrentLanguage"};
Language GetKeyboardLanguage();  ///< The interface's language until one is chosen.
inline constexpr Setter<Number<Language>> SetKeyboardLanguage{"CurrentKeyboardLanguage"};

// Lists.
FileListViewType GetFileListViewType(ScrollViewType list);
void SetFileListViewType(ScrollViewType list, FileListViewType view);
FileSortType GetFileListSortType(ScrollViewType list);
void SetFileListSortType(ScrollViewType list, FileSortType sort);
FileSortDirection GetFileListSortDirection(ScrollViewType list);
void SetFileListSortDirection(ScrollViewType list, FileSortDirection direction);
FilterType GetFileFilterType(ScrollViewType list);
void SetFileFilterType(ScrollViewType list, FilterType filter);
inline constexpr Getter<Name<YoutubeSortType>> GetYoutubeSortType{"YoutubeSortType"};
inline constexpr Setter SetYoutubeSortType{GetYoutubeSortType};
inline constexpr Getter<Name<PubRoomSortType>> GetPubRoomSortType{"PubRoomSortType"};
inline constexpr Setter SetPubRoomSortType{GetPubRoomSortType};
inline constexpr Getter<Number<FavoriteRecentlyTab>> GetFavouriteRecentlyType{"FavouriteRecentlyType",
                                                                              FavoriteRecentlyTab::Recently};
inline constexpr Setter SetFavouriteRecentlyType{GetFavouriteRecentlyType};
inline constexpr Getter<Switch> GetIsAutoHideDirectoryWhenExit{"IsAutoHideDirectoryWhenExit"};
inline constexpr Setter SetIsAutoHideDirectoryWhenExit{GetIsAutoHideDirectoryWhenExit};
inline constexpr Getter<Switch> GetShowHiddenFile{"ShowHiddenFile", true};
inline constexpr Setter SetShowHiddenFile{GetShowHiddenFile};
inline constexpr Getter<Switch> GetShowNetWorkHistroy{"ShowNetWorkHistory", true};
inline constexpr Setter SetShowNetWorkHistory{GetShowNetWorkHistroy};

// The PIN of the hidden folders. Only a salted hash is kept, so it cannot be read back. An empty PIN is none.
void SetHiddenFilePassword(std::string_view pin);
bool HasHiddenFilePassword();
bool VerifyHiddenFilePassword(std::string_view candidate);

// Servers and casting.
inline constexpr Getter<String> GetHostAddress{"HostAddress"};
inline constexpr Setter SetHostAddress{GetHostAddress};
inline constexpr Getter<String> GetWebDavHostAddress{"WebDavHostAddress"};
inline constexpr Setter SetWebDavHostAddress{GetWebDavHostAddress};
inline constexpr Getter<String> GetQuilcastHostAddress{"QuilcastHostAddress"};
inline constexpr Setter SetQuilcastHostAddress{GetQuilcastHostAddress};
/// Where the search for older PC servers is broadcast, such as "255.255.255.255"; empty: no search is made.
inline constexpr Getter<String> GetQuillcastSearchAddress{"QuillcastSearchAddress"};
inline constexpr Setter SetQuillcastSearchAddress{GetQuillcastSearchAddress};
inline constexpr Getter<String> GetYoutubeWebHost{"YoutubeWebHost"};  ///< With its "https://". Empty: YouTube is off.
inline constexpr Setter SetYoutubeWebHost{GetYoutubeWebHost};
inline constexpr Getter<String> GetDeviceApiHost{"DeviceApiHost"};  ///< Empty: the packaged YouTube server program.
inline constexpr Getter<Int> GetYoutubeServerPort{"YoutubeServerPort", 4007};
inline constexpr Setter SetYoutubeServerPort{GetYoutubeServerPort};
/// Where SMB hosts are searched for on the local network, by WS-Discovery; 0 searches nowhere.
inline constexpr Getter<Int> GetSmbDiscoveryPort{"SmbDiscoveryPort", 3702};
inline constexpr Setter SetSmbDiscoveryPort{GetSmbDiscoveryPort};
/// Whether media servers are searched for on the local network, over UPnP.
inline constexpr Getter<Switch> GetIsDlnaDiscovery{"DlnaDiscovery", true};
inline constexpr Setter SetIsDlnaDiscovery{GetIsDlnaDiscovery};
/// A folder of canned replies that the YouTube server answers from in place of the site. Empty: the site.
inline constexpr Getter<String> GetYoutubeServerFixtures{"YoutubeServerFixtures"};
inline constexpr Setter SetYoutubeServerFixtures{GetYoutubeServerFixtures};
/// The curated playlists that the Home tab shows while nobody is signed in, and the 360 tab always: the uploads of
/// the site's own channel and of its channel of 360° videos. Empty: none.
inline constexpr Getter<String> GetYoutubeHomePlaylist{"YoutubeHomePlaylist", "UUBR8-60-B28hp2BmDPdntcQ"};
inline constexpr Getter<String> GetYoutube360Playlist{"Youtube360Playlist", "UUzuqhhs6NWbgTzMuM09WKDQ"};
inline constexpr Setter SetYoutubeHomePlaylist{GetYoutubeHomePlaylist};
inline constexpr Setter SetYoutube360Playlist{GetYoutube360Playlist};
inline constexpr Setter SetDeviceApiHost{GetDeviceApiHost};
inline constexpr Getter<Switch> GetIsAllowDlnaCasting{"IsAllowDlnaCasting"};
inline constexpr Setter SetIsAllowDlnaCasting{GetIsAllowDlnaCasting};
inline constexpr Getter<String> GetDlnaCastDeviceName{"DlnaCastDeviceName"};
inline constexpr Setter SetDlnaCastDeviceName{GetDlnaCastDeviceName};
inline constexpr Getter<SignedSwitch> GetIsQuillcastAutoConnect{"IsQuillcastAutoConnect"};
inline constexpr Setter SetIsQuillcastAutoConnect{GetIsQuillcastAutoConnect};
inline constexpr Getter<String> GetQuillcastAutoConnectComputerID{"QuillcastAutoConnectComputerID"};
inline constexpr Setter SetQuillcastAutoConnectComputerID{GetQuillcastAutoConnectComputerID};

// Streaming a PC's screen.
std::string GetPlayerAPIUUID();  ///< This installation's id, made at the first call.
inline constexpr Getter<Int> GetStreamingEncoderPresetSetting{"StreamingEncoderPreset", 1};
inline constexpr Setter<Number<Streaming::EncoderPreset>> SetStreamingEncoderPreset{
    GetStreamingEncoderPresetSetting.key};
inline constexpr Getter<Int> GetStreamingFramePacingSetting{"StreamingFramePacing", 2};
inline constexpr Setter<Number<Streaming::FramePacing>> SetStreamingFramePacing{GetStreamingFramePacingSetting.key};
inline constexpr Getter<Int> GetStreamingResolutionSetting{"StreamingResolution", 3};
inline constexpr Setter<Number<Streaming::Resolution>> SetStreamingResolution{GetStreamingResolutionSetting.key};
inline constexpr Getter<Int> GetStreamingBitrateSetting{"StreamingBitrate", 3};
inline constexpr Setter<Number<Streaming::VideoBitrate>> SetStreamingBitrate{GetStreamingBitrateSetting.key};
inline constexpr Getter<Int> GetStreamingFrameRateSetting{"StreamingFrameRate", 60};
inline constexpr Setter<Number<Streaming::VideoFrameRate>> SetStreamingFrameRate{GetStreamingFrameRateSetting.key};
inline constexpr Getter<Int> GetStreamingVolumeSetting{"StreamingVolumeSetting", 100};
inline constexpr Setter SetStreamingVolume{GetStreamingVolumeSetting};
inline constexpr Getter<Int> GetStreamingPCMuteSetting{"StreamingPCMute", 1};
inline constexpr Setter SetStreamingPCMuteSetting{GetStreamingPCMuteSetting};

// Tutorials and prompts. Where the getter gives a number, any but 0 means shown.
inline constexpr Getter<SignedSwitch> GetMenuTutorialsHasShow{"MenuTutorialsHasShown"};
inline constexpr Setter SetMenuTutorialsHasShow{GetMenuTutorialsHasShow};
inline constexpr Getter<Switch> GetControlTutorialHasShow{"ControlTutorialHasShow"};
inline constexpr Marker SetControlTutorialHasShow{GetControlTutorialHasShow};
inline constexpr Getter<Int> GetQuillcastControllerTutorialShow{"QuillcastControllerTutorialHasShowFlag"};
inline constexpr Marker SetQuillcastControllerTutorialShow{GetQuillcastControllerTutorialShow};
inline constexpr Getter<Int> GetHandTutorialShow{"HandTutorialHasShowFlag"};
inline constexpr Marker SetHandTutorialShow{GetHandTutorialShow};
inline constexpr Getter<Int> GetControllerTutorialShow{"ControllerTutorialHasShowFlag"};
inline constexpr Marker SetControllerTutorialShow{GetControllerTutorialShow};
inline constexpr Getter<Switch> GetThumbStickOperateTipHadShow{"ThumbStickOperateTipHadShow"};
inline constexpr Marker SetThumbStickOperateTipHadShow{GetThumbStickOperateTipHadShow};
inline constexpr Getter<Switch> GetVolumeGainTipHadShow{"VolumeGaimTipHadShow"};
inline constexpr Marker SetVolumeGainTipHadShow{GetVolumeGainTipHadShow};
inline constexpr Getter<Int> GetNextShowAudioErrorStartUpTime{"AudioErrorTimes"};  ///< -1: never.
inline constexpr Setter SetNextShowAudioErrorStartUpTime{GetNextShowAudioErrorStartUpTime};
inline constexpr Getter<Int> GetScoreTutorialTime{"ScoreTutorialTime"};  ///< Minutes of use.
inline constexpr Setter SetScoreTutorialTime{GetScoreTutorialTime};
inline constexpr Getter<Int> GetRemoteMsgVersionId{"RemoteMessageVersionID", -1};
inline constexpr Setter SetRemoteMsgVersionId{GetRemoteMsgVersionId};
inline constexpr Getter<String> GetRemoteMsgUrl{"RemoteMessageUrl"};  ///< Empty: no notice is asked for.
inline constexpr Getter<String> GetStoreAddress{"StoreAddress"};
inline constexpr Getter<String> GetStoreAppId{"StoreAppId"};  ///< Empty: no store page is opened.
std::string GetStartUpDate();                                 ///< The present local time until one is stored.
inline constexpr Setter<String> SetStartUpDate{"StartUpDate"};
std::string GetNewFeaturesFlag();  ///< The version whose news was shown.
inline constexpr Setter<String> SetNewFeaturesFlag{"NewFeaturesFlag"};
int GetOldVersionScoreFlag();  ///< -1 once the user has rated the app.
inline constexpr Setter<Int> SetOldVersionScoreFlag{"Number_App_Start"};

// Counters of starts and of minutes of use.
int GetStartUpTime();
int IncreaseStartUpTime();  ///< Returns the new count.
inline constexpr Getter<Int> GetDurationTime{"DurationTime"};
void AddDurationTime();

// The user's account and feedback.
inline constexpr Getter<String> GetPlayerName{"PlayerName"};
inline constexpr Setter SetPlayerName{GetPlayerName};
inline constexpr Getter<String> GetPlayerID{"PlayerID"};
inline constexpr Setter SetPlayerID{GetPlayerID};
inline constexpr Getter<Number<FriendsAudienceTab>> GetFriendsAudienceTabType{"FriendsAudienceTab",
                                                                              FriendsAudienceTab::AddFriends};
inline constexpr Setter SetFriendsAudienceTabType{GetFriendsAudienceTabType};
/// The device API server's base address, ending in a slash. Empty: rooms and friends are not set up.
inline constexpr Getter<String> GetDeviceApiBaseUrl{"DeviceApiBaseUrl"};
/// The push channel's GraphQL endpoint, an "https://" address, and the host label that its real-time address has in
/// place of `GetPushHostLabel`. Empty: nothing is pushed, and friend requests still come with the poll.
inline constexpr Getter<String> GetPushEndpoint{"PushEndpoint"};
inline constexpr Getter<String> GetPushHostLabel{"PushHostLabel"};
inline constexpr Getter<String> GetPushRealtimeHostLabel{"PushRealtimeHostLabel"};
inline constexpr Getter<String> GetEmailStrFromDB{"UserFeedbackEmailFlag"};
inline constexpr Setter SetEmailStrToDB{GetEmailStrFromDB};
inline constexpr Getter<SignedSwitch> GetIsAddAttachment{"IsAddAttachment"};
inline constexpr Setter SetIsAddAttachment{GetIsAddAttachment};

// Where the usage events, the help desk's tickets and the logs of a crash go. Each is empty, and so off, unless set.
inline constexpr Getter<String> GetAnalyticsAddress{"AnalyticsAddress"};
inline constexpr Setter SetAnalyticsAddress{GetAnalyticsAddress};
inline constexpr Getter<String> GetAnalyticsAppId{"AnalyticsAppId"};
inline constexpr Getter<String> GetHelpDeskAddress{"HelpDeskAddress"};
inline constexpr Setter SetHelpDeskAddress{GetHelpDeskAddress};
inline constexpr Getter<String> GetHelpDeskAppId{"HelpDeskAppId"};
inline constexpr Getter<String> GetHelpDeskClientId{"HelpDeskClientId"};
inline constexpr Getter<String> GetLogUploadAddress{"LogUploadAddress"};
inline constexpr Setter SetLogUploadAddress{GetLogUploadAddress};
inline constexpr Getter<String> GetLogUploadAlternativeAddress{"LogUploadAlternativeAddress"};
inline constexpr Setter SetLogUploadAlternativeAddress{GetLogUploadAlternativeAddress};
inline constexpr Getter<String> GetLogUploadProbeAddress{"LogUploadProbeAddress"};  ///< Plain http.
inline constexpr Setter SetLogUploadProbeAddress{GetLogUploadProbeAddress};

// What one start leaves for the next.
inline constexpr Getter<String> GetPythonVersion{"PythonVersion"};
inline constexpr Setter SetPythonVersion{GetPythonVersion};
/// The digest that a runtime package in the cache folder must have to be used. While it is empty, none is.
inline constexpr Getter<String> GetPythonPackageSHA256{"PythonPackageSHA256"};
inline constexpr Setter SetPythonPackageSHA256{GetPythonPackageSHA256};
inline constexpr Getter<Switch> GetHadUpdate_110_DB{"HadImportOldDB"};
inline constexpr Setter SetHadUpdate_110_DB{GetHadUpdate_110_DB};
inline constexpr Getter<Switch> GetHadUpdate_111_DB{"HadUpdate111DB"};
inline constexpr Setter SetHadUpdate_111_DB{GetHadUpdate_111_DB};
inline constexpr Getter<Switch> GetNeedDeleteDBWhenStart{"NeedDeleteDBWhenStart"};
inline constexpr Setter SetNeedDeleteDBWhenStart{GetNeedDeleteDBWhenStart};
inline constexpr Getter<String> GetFactoryResetTimestamp{"FactoryResetTimestamp"};
inline constexpr Setter SetFactoryResetTimestamp{GetFactoryResetTimestamp};
inline constexpr Getter<Switch> GetClearInternalStorage{"ClearInternalStorage"};
inline constexpr Setter SetClearInternalStorage{GetClearInternalStorage};
inline constexpr Getter<Switch> GetClearYouTubUserMessage{"ClearYouTubUserMessage"};
inline constexpr Setter SetClearYouTubUserMessage{GetClearYouTubUserMessage};

}  // namespace RidizuZO::PlayerPrefsSetting
