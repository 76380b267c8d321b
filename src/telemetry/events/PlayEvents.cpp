// The play events of ZorvixEventTrackManager, with the snapshot of the settings that goes with them.

#include "browser/FileScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/headset/Headset.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/SubtitleUpdateScript.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "youtube/YouTubeAccount.h"

namespace RidizuZO {
namespace {

using platform::EventProperties;

// Used for the settings that go out as words; a few other switches, such as "full_sbs", go out as
// 1 or 0.
const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

// Tells whether a list is reported under its own name as the channel. For the rest, such as the
// YouTube lists, TrackPlay reports the type of the media instead.
bool IsChannelList(ScrollViewType list) {
    using enum ScrollViewType;
    for (const ScrollViewType channel : {AllFiles, Directory, VrVideos, LocalImage, HiddenFiles, Favorite, Recently,
                                         Shortcut, QuillcastAllFiles, QuillcastDirectory}) {
        if (list == channel) return true;
    }
    return false;
}

// Gives the last step of a list's path, whose steps are joined by "&&": "Some Channel&&Videos"
// gives "Videos". A path without a separator comes back whole, and one that ends in a separator
// gives an empty string.
std::string AfterLastSeparator(const std::string& path) {
    const std::size_t separator = path.rfind("&&");
    return separator == std::string::npos ? path : path.substr(separator + 2);
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

/// The YouTube list that a played video came from.
std::string YoutubeVidePlayString(ScrollViewType list) {
    // Absent when the list manager doesn't exist or has no path for this list. Callers then return
    // an empty label.
    const auto path = [list]() -> std::optional<std::string> {
        const auto* lists = FileScrollViewManager::Singleton();
        return lists ? lists->GetCurrentPath(list) : std::nullopt;
    };
    switch (list) {
        case ScrollViewType::YoutubeHome:
            // The same list is reported under two names, depending on whether the user is signed
            // in at the time of the event.
            return YouTubeAccount::CurrentYouTubeLoginState == YouTubeLoginState::SUCCESS ? "ytb_home" : "ytb_trending";
        case ScrollViewType::Youtube360: return "ytb_vr";
        case ScrollViewType::YoutubeSubscriptionVideos: return "ytb_sub_all_videos";
        case ScrollViewType::YoutubeSubscriptionChannels: {
            const auto current = path();
            if (!current) return {};
            // The last step is tested first, then the steps before it. For "Playlists&&Evening"
            // the last step is "Evening", which matches neither name, so the search for
            // "Playlists&&" decides and gives "ytb_sub_playlists".
            const std::string last = AfterLastSeparator(*current);
            if (last == "Videos") return "ytb_sub_videos";
            if (last == "Home") return "ytb_sub_home";
            if (Contains(*current, "Playlists&&")) return "ytb_sub_playlists";
            if (Contains(*current, "Podcasts&&")) return "ytb_sub_podcasts";
            return {};
        }
        case ScrollViewType::YouTubeYou: {
            const auto current = path();
            if (!current) return {};
            // The first two tests look for a step anywhere in the path that has something after
            // it; the later ones need the whole path to be that one name. "Playlists" alone
            // therefore matches nothing and gives an empty label.
            if (Contains(*current, "Your Channel&&")) return "ytb_your_channel";
            if (Contains(*current, "Playlists&&")) return "ytb_playlist";
            if (*current == "History") return "ytb_history";
            if (*current == "Watch Later") return "ytb_watchlater";
            if (*current == "Liked Videos") return "ytb_liked";
            return {};
        }
        default: return {};
    }
}

// Absent means that the event carries no "video_type" at all. That differs from the empty string
// that YoutubeVidePlayString gives for a list it can't name, which is still sent.
std::optional<std::string> VideoTypeLabel(const MediaFileInfo& media, ScrollViewType list) {
    switch (media.VideoType) {
        case VideoType::Local: return list == ScrollViewType::AllFiles ? "Local_allFiles" : "Local_directory";
        case VideoType::Youtube: return YoutubeVidePlayString(list);
        case VideoType::QuillcastYoutube: return std::nullopt;
        default:
            // Relies on the order of the enum: types declared after QuillcastYoutube get no label,
            // and the earlier ones not handled above go out under their enum name. A type inserted
            // into the enum falls on one side or the other by its place.
            if (static_cast<int>(media.VideoType) > static_cast<int>(VideoType::QuillcastYoutube)) return std::nullopt;
            return EnumName(media.VideoType);
    }
}

// Counts the media in the library whose played time is not 0, passing on whether hidden files are
// currently shown. Without a library the count is 0. The query fetches the matching records just
// to count them, so the cost grows with the history.
int PlayedCount() {
    auto* library = DataBaseManager::Singleton();
    if (!library) return 0;
    const auto* channels = ChannelScrollViewManager::Singleton();
    const bool showHidden = channels && channels->ShowHiddenFile();
    return static_cast<int>(
        library->GetAllMediaByColumnNotValue(DBMediaTableColumn::VideoPlayedTime, 0, showHidden).size());
}

// The rate in the record wins. If that is 0, meaning not known, the player is asked; without a
// player the 0 is returned as it is.
float FrameRateOf(const MediaFileInfo& media, const VideoPlayerCtrl* player) {
    if (media.Framerate != 0 || !player) return media.Framerate;
    return static_cast<float>(player->FrameRate());
}

// Takes what follows the last dot, in its original case: "a.tar.gz" gives "gz", "photo." and
// "photo" give an empty string.
std::string FileExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

void ZorvixEventTrackManager::TrackPlay(bool isVideo, float playSeconds, const MediaFileInfo& mediaInfo) {
    // Must come before AddSharedValue, which reads the record from this member and takes no record
    // of its own.
    _currentMediaFileInfo = Snapshot(mediaInfo);
    const MediaFileInfo& media = *_currentMediaFileInfo;
    const auto* player = VideoPlayerCtrl::Singleton();
    // Without a player the play is reported as coming from the list of all files, which also
    // decides the "Local_allFiles" label.
    const ScrollViewType list = player ? player->CurrentPlayingMediaScrollViewType : ScrollViewType::AllFiles;
    const std::string prefix = isVideo ? "video_" : "pic_";
    // Puts the event's prefix before a name that both kinds of event share: "channel" becomes
    // "video_channel" or "pic_channel".
    const auto key = [&](std::string_view name) { return prefix + std::string(name); };

    EventProperties properties{{key("play_duration"), playSeconds},
                               {key("play_format_setting"), media.UserSetType},
                               {key("rcgType_MetaInfo"), media.RcgTypeMetaInfo},
                               {key("rcgType_MultiplePic"), media.RcgTypeMultiplePic},
                               {key("rcgType_FileName"), media.RcgTypeFileName},
                               {key("rcgType_Default"), media.RcgTypeDefault},
                               {key("channel"), IsChannelList(list) ? EnumName(list) : EnumName(media.VideoType)}};
    if (isVideo) {
        if (auto type = VideoTypeLabel(media, list)) properties.emplace_back("video_type", std::move(*type));
        // The braces give a 64-bit integer and refuse to compile if the source type could lose its
        // value on the way, which a cast would let through.
        properties.emplace_back("video_duration", std::int64_t{media.Duration});
        // Asked of the player through a static call, so it needs no player object. A picture's
        // format is cut from its file name instead.
        properties.emplace_back("video_format", VideoPlayerCtrl::GetPropertyString("file-format"));
        properties.emplace_back("video_size", std::int64_t{media.FileSize});
        properties.emplace_back("video_width", media.Width);
        properties.emplace_back("video_height", media.Height);
        properties.emplace_back("video_fps", FrameRateOf(media, player));
        properties.emplace_back("video_HDR", player ? player->GetHDRInfo() : 0);
        properties.emplace_back("history_after_v_play", PlayedCount());
    } else {
        properties.emplace_back("pic_format", FileExtension(media.FileName()));
        properties.emplace_back("pic_size", std::int64_t{media.FileSize});
        properties.emplace_back("pic_width", media.Width);
        properties.emplace_back("pic_height", media.Height);
        properties.emplace_back("pic_HDR", player ? player->GetHDRInfo() : 0);
        properties.emplace_back("pic_type", EnumName(media.VideoType));
        properties.emplace_back("history_after_p_play", PlayedCount());
    }
    // Appended last, after the properties of the event's own kind, so both kinds end with the same
    // block. The list is then moved into the tracker and must not be used again here.
    AddSharedValue(properties);
    _trackHelper.Track(isVideo ? "zorvix_play_video" : "zorvix_play_pic", std::move(properties));
}

// Precondition: _currentMediaFileInfo is set, as it is dereferenced without a check. TrackPlay
// sets it just before the call.
void ZorvixEventTrackManager::AddSharedValue(EventProperties& properties) const {
    using namespace PlayerPrefsSetting;
    const auto* player = VideoPlayerCtrl::Singleton();
    const auto* screen = VideoTextureManager::Singleton();
    const auto* subtitles = SubtitleUpdateScript::Singleton();
    const auto* scenes = SceneManager::Singleton();
    const MediaFileInfo& record = *_currentMediaFileInfo;
    // The scene's name selects which stored height is reported, as "height_status" is kept per
    // scene; without a scene manager that is the lobby's.
    const SceneModelNames scene = scenes ? scenes->ActiveScene() : SceneModelNames::Lobby;

    // Three sources meet here: the record of the played media, the live objects and the stored
    // settings. Any live object may be missing, so each value read from one has a fallback. The
    // play and repeat modes fall back to the stored setting, while the rest fall back to a
    // constant such as 0, "Off" or Normal.
    properties.insert(
        properties.end(),
        {
            {"play_mode", EnumName(player ? player->CurrentVideoNextType() : GetVideoNextType())},
            {"repeat_mode", EnumName(player ? player->CurrentVideoLoopType() : GetVideoLoopType())},
            {"full_sbs", record.FullScreenSBS ? 1 : 0},
            {"aspect_ratio", record.AspectRatio},
            {"rotate", record.ScreenRotate},
            {"lrswap", record.ExchangeEye},
            {"monoscopic", record.Monoscopic},
            {"3d_offset", record.Offset3D},
            {"brightness", GetLuminance()},
            {"contrast", GetContrast()},
            {"saturation", GetSaturation()},
            {"reflected_light", GetReflectedLight()},
            {"scale_status", GetScreenScale()},
            {"tilt_status", VideoTextureManager::Tilt2DValue},
            {"height_status", GetPlaneVideoHeightIndexBySceneName(EnumName(scene))},
            {"video_subtitle_size", EnumName(subtitles ? subtitles->TextSizeType() : SubtitleSizeItem::Normal)},
            {"track_sync", player ? player->AudioTrackOffsetTime() : 0.0f},
            {"video_subtitle_sync", player ? player->SubtitleOffsetTime() : 0.0f},
            {"volume", player ? player->GetAndroidVolume() : 0},
            {"lock_screen", OnOff(screen && screen->IsFrameLock())},
            {"curved_display", OnOff(screen && screen->IsCurveScreen())},
            {"boost_volume", OnOff(GetVolumeExceedOperate())},
            {"refresh_rate", GetDisplayFrequency()},
            {"sharpen", EnumName(GetSharpenType())},
            {"fast_forward_setting", GetFastFowardInterval()},
            {"continue_playback", OnOff(GetContinueWatch())},
            {"hand_tracking", OnOff(GetEnableHandTracking())},
            {"show_hidden", OnOff(GetShowHiddenFile())},
            {"show_network_history", OnOff(GetShowNetWorkHistroy())},
            {"show_stats", OnOff(IsDebugInfoShow)},
            {"bluetooth_audio_sync", GetBlueToothAudioDelay()},
            {"move_up_thumbstick", EnumName(GetThumbStickOperate())},
            {"resolution_scale",
             static_cast<std::int32_t>(GetResolutionScale(HelperScript::GetResolutionScaleByDevice()))},
            {"anti_aliasing", GetAntiAliasingLevel()},
            {"image_display_time", GetPicturesDuration()},
            {"pro_hd", OnOff(GetOverlaySwitcher())},
            {"casting", OnOff(GetIsAllowDlnaCasting())},
            {"show_thumbnails", OnOff(GetIsAllowGetTumbnail())},
            {"presentation_mode", OnOff(GetPresentationMode())},
            {"sound_effect", OnOff(GetEnableAudioEffect())},
        });
}

}  // namespace RidizuZO
