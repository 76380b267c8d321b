/*
 * Gathers usage facts from the app's singletons and hands them as named property lists to the
 * analytics client. Waking starts a routine that brings up the account service and asks for the
 * user; the reply opens the tracking helper, starts the heartbeat and sends the start event. The
 * helper drops what reaches it earlier, so the order is user, Init, events. The static upload
 * functions look up the manager at each call and share its one helper.
 */
#include "telemetry/ZorvixEventTrackManager.h"

#include <cstdlib>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/account/UserService.h"
#include "platform/core/Ticks.h"
#include "platform/system/Desktop.h"
#include "platform/ui/text/Localization.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "telemetry/events/EventAddress.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

using platform::EventProperties;
namespace account = platform::account;

constexpr double HeartbeatSeconds = 10;

/// The screen shows a sphere or a dome, not the flat screen.
bool IsScreenInVR() {
    const auto* screen = VideoTextureManager::Singleton();
    return screen && screen->CurTextureAngleType() != TextureAngleType::NoVR;
}

// Without a scene manager the answer is the lobby, so a heartbeat then reports the home state.
SceneModelNames ActiveScene() {
    const auto* scenes = SceneManager::Singleton();
    return scenes ? scenes->ActiveScene() : SceneModelNames::Lobby;
}

MediaPtr PlayingMedia() {
    const auto* player = VideoPlayerCtrl::Singleton();
    return player ? player->CurrentMediaFileInfo() : nullptr;
}

void AddHomeState(EventProperties& properties) {
    properties.emplace_back("status", "Lobby");
    if (const auto* channels = ChannelScrollViewManager::Singleton()) {
        properties.emplace_back("channel", std::string(EnumName(channels->CurChannelType())));
    }
    const auto* lists = FileScrollViewManager::Singleton();
    const auto* browser = ScrollViewManager::Singleton();
    // The channel does not depend on these two views, so it is already in the list when they are
    // missing; only the sorting and the filter are left out.
    if (!lists || !browser) return;
    // Sort order, sort column and filter are kept per list, so they are read for the list that is
    // current now.
    const ScrollViewType list = browser->CurScrollViewType();
    properties.emplace_back("sort_method", std::string(EnumName(lists->GetCurFileListViewType())));
    properties.emplace_back("sort_order", std::string(EnumName(lists->CurrentFileSortDirection(list))));
    properties.emplace_back("sort_column", std::string(EnumName(lists->CurrentFileSortType(list))));
    // Each word brings its own spaces: with videos and folders shown the text is " video  folder
    // ", with two spaces in the middle. With none of the three shown it is empty.
    std::string filter;
    if (lists->IsShown(list, FilterType::ShowVideo)) filter += " video ";
    if (lists->IsShown(list, FilterType::ShowPicture)) filter += " pic ";
    if (lists->IsShown(list, FilterType::ShowDirectory)) filter += " folder ";
    properties.emplace_back("filter", std::move(filter));
}

// The record must be the one that the player holds, as it is in the heartbeat: the frame rate
// falls back on the player, which is used without a null check. A record with Framerate 0 sends
// the player's rate, one with 24 sends 24. Distance goes with a sphere or dome and size with a
// flat screen, never both.
void AddPlayState(EventProperties& properties, const MediaFileInfo& media) {
    properties.emplace_back("status", media.Is<VideoFileInfo>() ? "Play Video" : "Play Picture");
    const float fps =
        media.Framerate != 0 ? media.Framerate : static_cast<float>(VideoPlayerCtrl::Singleton()->FrameRate());
    properties.emplace_back("video_fps_now", fps);
    if (IsScreenInVR()) {
        properties.emplace_back("screen_distance", media.VRZoom);
    } else {
        properties.emplace_back("screen_size", PlayerPrefsSetting::GetScreenScale());
    }
}

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

std::string ZorvixEventTrackManager::CurrentRegion() {
    return platform::desktop::Region();
}

ZorvixEventTrackManager::ZorvixEventTrackManager() = default;
ZorvixEventTrackManager::~ZorvixEventTrackManager() = default;

void ZorvixEventTrackManager::SingletonAwake() {
    StartRoutine(InitUserInfo());
}

// Waits for the account service without blocking, one pump a frame. A failure left by an earlier
// attempt is tried once more here; a failure after that ends the routine, and as Init is then
// never reached, the helper stays shut.
Routine ZorvixEventTrackManager::InitUserInfo() {
    using platform::account::InitState;
    if (account::State() == InitState::NotStarted || account::State() == InitState::Failed) {
        LogHelper::Info("Headset platform initialisation starts");
        account::Initialize();
    }
    while (true) {
        // The state is read before the pump, so a service that is already up is used at once,
        // without waiting for a frame.
        const InitState state = account::State();
        if (state == InitState::Failed) {
            LogHelper::Error("The headset platform failed to initialise, so no usage event is sent");
            co_return;
        }
        if (state == InitState::Succeeded) break;
        account::Pump();
        co_await NextFrame();
    }
    Ref<ZorvixEventTrackManager> self(*this);
    account::GetLoggedInUser([self](const account::Reply<account::User>& reply) {
        // The reply comes after this call has returned, and the manager may be gone by then, so
        // the Ref is tested before anything of it is touched.
        if (!self) return;
        // A failed lookup still counts as an answer: the run goes on under "tempId". Both forms of
        // the id are non-empty, which is what ends the waiting loop below. The id must be set
        // before InitTrackHelper, which logs in with it.
        self->_platformUserID = reply.IsError() ? "tempId" : std::to_string(reply.value->id);
        self->InitTrackHelper();
    });
    // The answer comes in a later pump, which the rooms also run; this one does not wait for them.
    while (_platformUserID.empty()) {
        account::Pump();
        co_await NextFrame();
    }
}

void ZorvixEventTrackManager::InitTrackHelper() {
    // Comes before the events below, because Track discards them until Init has finished.
    _trackHelper.Init(_platformUserID);
    LogHelper::Info("Get User PlatformID: {}", _platformUserID);
    StartRoutine(Heartbreak());

    auto* library = DataBaseManager::Singleton();
    // Gives 0 when there is no database. Types that also exist as "_User_Customized" are summed: 2
    // "Quillcast" and 1 "Quillcast_User_Customized" are sent as a quillcast_count of 3.
    const auto count = [&](std::string_view type) { return library ? library->GetDeviceNumByType(type) : 0; };
    _trackHelper.Track("zorvix_app_start",
                       {{"webdav_count", count("WebDav")},
                        {"quillcast_count", count("Quillcast") + count("Quillcast_User_Customized")},
                        {"smb_count", count("SMB") + count("SMB_User_Customized")},
                        {"dlna_count", count("DLNA")}});
}

Routine ZorvixEventTrackManager::Heartbreak() {
    // The first beat waits for the next frame, so the start event always comes before it.
    co_await NextFrame();
    // The properties are gathered anew for each beat, so a beat shows the state at its own moment
    // and not what happened between two.
    while (true) {
        _trackHelper.Track("zorvix_app_exist", HeartbeatProperties());
        co_await Delay(HeartbeatSeconds);
    }
}

// The status comes from the first case that fits: lobby, PC stream, then playing media. Outside
// the lobby with neither stream nor media there is no "status" at all. The properties after these
// cases are added in every state, with a fallback where a singleton is missing.
EventProperties ZorvixEventTrackManager::HeartbeatProperties() const {
    EventProperties properties;
    const SceneModelNames scene = ActiveScene();
    const MediaPtr media = PlayingMedia();
    // "VR" replaces the scene's name only when all three conditions hold. A dome picture still set
    // on the screen in the lobby is reported as the lobby, and one without a playing record under
    // the name of its scene.
    const bool isInVR = IsScreenInVR() && scene != SceneModelNames::Lobby && media;
    properties.emplace_back("scene", isInVR ? std::string("VR") : std::string(EnumName(scene)));
    if (scene == SceneModelNames::Lobby) {
        AddHomeState(properties);
    } else if (PlayerAPIManager::IsPlaying()) {
        properties.emplace_back("status", "Quillcast");
    } else if (media) {
        AddPlayState(properties, *media);
    }
    const auto* scenes = SceneManager::Singleton();
    const auto* interface = InterfaceAnimation::Singleton();
    const auto* procedure = MainProcedure::Singleton();
    properties.emplace_back("passthrough", OnOff(scenes && scenes->IsPassthrough()));
    properties.emplace_back("fps_now", procedure ? procedure->CurrentFPS() : 0.0f);
    properties.emplace_back(
        "video_or_quillcast_panel_status",
        interface && (interface->IsPlayUIShow() || interface->IsPlayerAPIUIShow()) ? "Show" : "Hidden");
    const auto* keyboard = ZorVixKeyboardManager::Singleton();
    properties.emplace_back("keyboard_distance", keyboard ? keyboard->KeyboardDepth : 0.0f);
    properties.emplace_back("theater_lighting", PlayerPrefsSetting::GetSceneBrightness());
    // Without a scene manager the seat comes from the saved setting, so this property is present
    // in every heartbeat.
    properties.emplace_back(
        "cinema_seat", std::string(EnumName(scenes ? scenes->CurrentSeatType() : PlayerPrefsSetting::GetSeatType())));
    properties.emplace_back("seat_height", PlayerPrefsSetting::GetSeatHeight());
    return properties;
}

void ZorvixEventTrackManager::ZorvixEventTrackHelper::Init(const std::string& platformUserID) {
    _analytics = std::make_unique<platform::Analytics>(platform::Analytics::Options{
        .endpoint = PlayerPrefsSetting::GetAnalyticsAddress(), .appId = PlayerPrefsSetting::GetAnalyticsAppId()});
    _analytics->Login(platformUserID);
    // The session id is the user id followed directly by the UTC ticks: user 42 at tick 1000 gives
    // "421000", so two runs of one user differ by their start time. Version 1.2 with code 34 is
    // sent as "1.2(34)".
    _analytics->SetSuperProperties({
        {"session_id", platformUserID + std::to_string(platform::ticks::UtcNow())},
        {"app_version", HelperScript::GetVersion() + "(" + HelperScript::GetVersionCode() + ")"},
        {"platform", HelperScript::GetPlatform()},
        {"platform_userid", platformUserID},
        {"device_info", HelperScript::GetDeviceInfo()},
        {"area", CurrentRegion()},
        {"system_language", std::string(EnumName(HelperScript::SystemLanguage2Language()))},
        {"app_language", localization::CurrentLanguageName()},
    });
    // Set last: from here on Track passes events, and by now the login and the shared properties
    // are in place for the first of them.
    _initialized = true;
}

void ZorvixEventTrackManager::ZorvixEventTrackHelper::Track(std::string eventName, EventProperties properties) {
    // The client does not exist before Init, so the flag also guards the pointer.
    if (_initialized) _analytics->Track(std::move(eventName), std::move(properties));
}

void ZorvixEventTrackManager::ZorvixEventTrackHelper::Flush() {
    // Waits at most 5 s, and the caller does not learn whether the queue was emptied in that time.
    if (_initialized) (void)_analytics->Flush(std::chrono::seconds(5));
}

void ZorvixEventTrackManager::UploadEventWithoutValue(std::string_view eventName) {
    if (auto* self = Singleton()) self->_trackHelper.Track("zorvix_" + std::string(eventName));
}

void ZorvixEventTrackManager::UploadPlayerAPIEvent(float playSeconds) {
    auto* self = Singleton();
    if (!self) return;
    using namespace PlayerPrefsSetting;
    // The settings are read at the time of this call, so a change made during the stream is what
    // gets sent. Each enum setting goes out by its name rather than its number, and the mute
    // counts as "On" only for the value 1.
    self->_trackHelper.Track(
        "zorvix_quillcast_watch",
        {{"quillcast_duration", playSeconds},
         {"quillcast_resolution", std::string(EnumName(Streaming::Resolution(GetStreamingResolutionSetting())))},
         {"quillcast_frame_rate", std::string(EnumName(Streaming::VideoFrameRate(GetStreamingFrameRateSetting())))},
         {"quillcast_bitrate", std::string(EnumName(Streaming::VideoBitrate(GetStreamingBitrateSetting())))},
         {"quillcast_encoder_preset",
          std::string(EnumName(Streaming::EncoderPreset(GetStreamingEncoderPresetSetting())))},
         {"quillcast_frame_pacing", std::string(EnumName(Streaming::FramePacing(GetStreamingFramePacingSetting())))},
         {"quillcast_pcmute", GetStreamingPCMuteSetting() == 1 ? "On" : "Off"},
         {"quillcast_volume", GetStreamingVolumeSetting()},
         {"quillcast_scene", std::string(EnumName(ActiveScene()))}});
}

void ZorvixEventTrackManager::UploadPlayerAPIControlEvent(float controlSeconds) {
    if (auto* self = Singleton())
        self->_trackHelper.Track("zorvix_Quillcast_Control", {{"control_duration", controlSeconds}});
}

void ZorvixEventTrackManager::UploadAccessServerEvent(std::string_view serverType, std::string_view serverUrl,
                                                      std::string_view serverCategory, std::string_view directoryUrl) {
    auto* self = Singleton();
    if (!self) return;
    // Three of the values pass through WithoutLogins, but the category is sent exactly as given,
    // so a caller must not put an address there.
    self->_trackHelper.Track("zorvix_access_server", {{"server_type", WithoutLogins(serverType)},
                                                      {"server_url", WithoutLogins(serverUrl)},
                                                      {"server_category", std::string(serverCategory)},
                                                      {"directory_url", WithoutLogins(directoryUrl)}});
}

void ZorvixEventTrackManager::UploadFavoriteFileEvent(int fileCount, int isFav) {
    if (auto* self = Singleton()) {
        self->_trackHelper.Track("zorvix_favorite",
                                 {{"favorite_count_after", fileCount}, {"favorite_button_status", isFav}});
    }
}

void ZorvixEventTrackManager::UploadStartPlayEvent(int fileCount, int videoCount, int picCount) {
    if (auto* self = Singleton()) {
        self->_trackHelper.Track("zorvix_start_play",
                                 {{"file_count", fileCount}, {"video_count", videoCount}, {"pic_count", picCount}});
    }
}

void ZorvixEventTrackManager::UploadDeleteHistoryEvent(int historyFileCount) {
    if (auto* self = Singleton())
        self->_trackHelper.Track("zorvix_delete_history", {{"history_after_delete", historyFileCount}});
}

void ZorvixEventTrackManager::UploadVRDragEvent(float dragAngle) {
    if (auto* self = Singleton()) self->_trackHelper.Track("zorvix_VR_drag_lr", {{"drag_lr", dragAngle}});
}

void ZorvixEventTrackManager::UploadVideoPlayEvent(float playSeconds, const MediaFileInfo& mediaInfo) {
    // The flag comes from the entry that was called, not from the record's type, so the caller has
    // to choose the entry that matches the record.
    if (auto* self = Singleton()) self->TrackPlay(true, playSeconds, mediaInfo);
}

void ZorvixEventTrackManager::UploadPicturePlayEvent(float playSeconds, const MediaFileInfo& mediaInfo) {
    if (auto* self = Singleton()) self->TrackPlay(false, playSeconds, mediaInfo);
}

}  // namespace RidizuZO
