// YouTube records, whose streams have to be asked for and chosen before anything can open.

#include "playback/player/VideoPlayerCtrl.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/records/Records.h"
#include "pcserver/NewQuillcastManager.h"
#include "playback/player/PlayerSurroundings.h"
#include "playback/player/TrackLists.h"
#include "playback/screen/VideoTextureManager.h"
#include "youtube/YoutubeManager.h"

namespace RidizuZO {
namespace {

using namespace PlayerSurroundings;
using YoutubePtr = std::shared_ptr<YoutubeVideoFileInfo>;

// Turns a YouTube record into something the player can open. LoadYoutubeVideo opens a stream
// address that has not expired at once, and otherwise asks for the details in the background. The
// answer returns through the UI thread to the success or exception method, and is dropped if the
// user has moved on. OpenYoutubeVideo chooses the format nearest to the preferred height before it
// opens the stream, and adds the separate audio and caption tracks once that is done.
constexpr int DetailTimeout = 20;

/// A stream's address says when it expires.
bool IsYoutubePlayurlVaild(std::string_view url) {
    constexpr std::string_view Key = "expire=";
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return false;
    for (const std::string& pair : strings::Split(url.substr(query + 1), "&")) {
        if (!pair.starts_with(Key)) continue;
        // The first expire field decides. With expire=2000 the address is good at 1999 and no
        // longer at 2000; a value that is not a number counts as 0, so as expired. An address
        // without a query is refused as well, which leads to asking anew.
        return ticks::ToUnixSeconds(ticks::UtcNow()) <
               strings::Parse<std::int64_t>(pair.substr(Key.size())).value_or(0);
    }
    return false;
}

/// The record that a PC server's entry stands for, or else the entry.
MediaPtr Resolve(const MediaPtr& media) {
    const auto onPc = RecordCast<QuillcastVideoFileInfo>(media);
    return onPc && onPc->DlnaVideoFileInfo ? onPc->DlnaVideoFileInfo : media;
}

YoutubePtr MakeYoutubeRecord(const MediaFileInfo& source) {
    auto video = std::make_shared<YoutubeVideoFileInfo>();
    // The copy comes first, because the type and the bare video id set below must replace what it
    // brings from the source.
    video->Set(source);
    video->VideoType = VideoType::Youtube;
    video->PathOrUrl = HelperScript::GetYoutubeVideoId(source.PathOrUrl).value_or("");
    return video;
}

/// The address of a caption track in the one format that the native player reads.
std::string AsWebVtt(const std::string& address) {
    // An address with no format gets one added. One that names a format is changed only if it
    // belongs to the configured site and ends in =srv3; any other is left as it is.
    if (!strings::Contains(address, "&fmt=")) return address + "&fmt=vtt";
    const std::string site = PlayerPrefsSetting::GetYoutubeWebHost();
    const bool isOfSite = !site.empty() && address.starts_with(site);
    return isOfSite && address.ends_with("=srv3") ? strings::ReplaceAll(address, "=srv3", "=vtt") : address;
}

}  // namespace

void VideoPlayerCtrl::LoadYoutubeVideo(MediaPtr info) {
    const MediaPtr resolved = Resolve(info);
    YoutubePtr video = RecordCast<YoutubeVideoFileInfo>(GetCurrentPlayMediaFileInfo());
    ActionManager::OnCurrentMediaFileChanged.Raise(resolved);
    VideoFileManager::Singleton()->IsVideoAutoFinished = false;
    CoroutineManager::StopCoroutine(*_youtubeVideoPlayHandle);
    // Stopping the old request is not enough, as its answer may already be queued. The number
    // catches that, even when the same video is asked for twice, while the address test catches a
    // change of record.
    const int request = ++_youtubeRequests;
    if (video && IsYoutubePlayurlVaild(video->playUrl.value_or(""))) return OpenYoutubeVideo(video);

    if (!video) video = MakeYoutubeRecord(*resolved);
    if (auto* dlna = resolved->As<DLNAVideoFileInfo>()) dlna->youtubeVideoFileInfo = video;
    const bool isRelayed = resolved->VideoType == VideoType::QuillcastYoutube;
    LogHelper::Info("PlayYoutube {}: {}", isRelayed ? "QuillcastYoutube" : "Youtube", video->PathOrUrl);

    // By the time of the answer the user may be watching something else.
    const auto ifStillWanted = [this, request, address = info->PathOrUrl](Action step) {
        UIThread::Singleton()->Enqueue([=, this] {
            if (request == _youtubeRequests && IsCurrent(address)) step();
        });
    };
    const auto succeed = [=, this](YoutubePtr details) {
        ifStillWanted([=, this] { LoadYoutubeVideoSuccess(details); });
    };
    const auto fail = [=, this](const std::exception& error) {
        // The message is copied out now, because the exception may be gone by the time the step
        // runs.
        ifStillWanted([this, message = std::string(error.what())] { LoadYoutubeVideoException(message); });
    };
    *_youtubeVideoPlayHandle =
        CoroutineManager::StartCoroutine(isRelayed ? NewQuillcastManager::GetDetailYoutubeInfoAsync(video->PathOrUrl)
                                                   : YoutubeManager::JSGetDetailYoutubeInfoAsync(video->PathOrUrl),
                                         {.onSucceed = succeed,
                                          .onException = fail,
                                          .timeout = DetailTimeout,
                                          .priority = CoroutinePriority::LoadYoutubeVideo});
}

void VideoPlayerCtrl::LoadYoutubeVideoSuccess(const YoutubePtr& details) {
    // The new size goes into the current record first, because the copy below runs from that
    // record into the details and would otherwise put the old size back.
    _currentMediaFileInfo->Width = details->Width;
    _currentMediaFileInfo->Height = details->Height;
    details->MediaFileInfo::Set(*_currentMediaFileInfo);  // The user's history and settings, but not the old streams.
    if (auto* dlna = Resolve(_currentMediaFileInfo)->As<DLNAVideoFileInfo>()) dlna->youtubeVideoFileInfo = details;
    OpenYoutubeVideo(details);
}

void VideoPlayerCtrl::LoadYoutubeVideoException(const std::string& message) {
    constexpr std::string_view Refusal = "playabilityStatus status error";
    // The reason for a failure is told by its text, so these strings must match what the request
    // throws. A refusal is shown without its prefix: "playabilityStatus status error: Private
    // video" becomes "Private video".
    if (message == "Timeout") {
        ShowTip("The connection has timed out"_term, TipLevel::Error);
    } else if (message.starts_with(Refusal)) {
        ShowTip(strings::ReplaceAll(message, std::string(Refusal) + ": ", ""), TipLevel::Error);
    } else {
        ShowCannotPlay();
    }
    // Nothing was opened, so no end will be reported; the rules for a failed file are run from
    // here instead.
    HandleVideoLooping(true);
}

void VideoPlayerCtrl::OpenYoutubeVideo(const YoutubePtr& video) {
    // Must come first: it fills in the address and the size that the lines below use.
    SetPriorityResolution(video);
    LogHelper::Info("LoadYoutubeVideoSuccess : Uri: {}, PlayUrl:{}", video->PathOrUrl, video->playUrl.value_or(""));
    DataBaseManager::Singleton()->UpdateVideoMeta(_currentMediaFileInfo->PathOrUrl, DBVideoTableColumn::VideoPlayedTime,
                                                  ticks::LocalNow());
    auto* screen = VideoTextureManager::Singleton();
    // The screen is laid out by the size, so it is left alone while either side is unknown.
    if (screen && video->Width != 0 && video->Height != 0) screen->LoadVideoFile(video);
    const int start = PlayerPrefsSetting::GetContinueWatch() ? _currentMediaFileInfo->LastProgressTime : 0;
    // The tracks wait for the callback because they are added to an open file. The lambda holds
    // the record until then.
    OpenAsync(video->GetPlayUrl(), start, [this, video] { GetMatchYoutubeTracks(*video); }, ControlFlags::NONE);
}

void VideoPlayerCtrl::GetMatchYoutubeTracks(const YoutubeVideoFileInfo& video) {
    const auto add = [this](const char* command, const std::string& address, const std::string& label) {
        DoMpvCommand(true, {command, address, "select"});
        // Keeps the label by address, so that the menus can name a track that the player knows
        // only by its address.
        _tracks->NameAddedTrack(address, label);
    };
    if (const auto sounds = video.AudioUrlList(); !sounds.empty()) {
        for (const auto& [label, address] : sounds) add("audio-add", address, label);
        LogHelper::Info("LoadYoutubeVideoAudioTrack : FileName:{}, AudioCount:{}", video.FileName(), sounds.size());
    }
    if (const auto captions = video.SubtitleList(); !captions.empty()) {
        for (const auto& [label, address] : captions) add("sub-add", AsWebVtt(address), label);
        LogHelper::Info("LoadYoutubeVideoSubTrack : FileName:{}, SubCount:{}", video.FileName(), captions.size());
    }
}

void VideoPlayerCtrl::SetPriorityResoluionType(int height) {
    if (std::exchange(_priorityResoluionType, height) == height) return;
    LogHelper::Debug("PriorityResoluionLevel: {}", height);
    PlayerPrefsSetting::SetVideoResolutionType(height);
}

void VideoPlayerCtrl::SetPriorityResolution(const YoutubePtr& video) {
    using Resolutions = YoutubeVideoFileInfo::Resolutions;
    // Without a list of formats there is nothing to choose from, and the address already in the
    // record stands.
    if (!video->FormatDetailsList) return;
    if (!video->resolutionsDic) {
        const auto resolutions = HelperScript::GetResolutionsDic(*video->FormatDetailsList);
        // Worked out once for each record. A failure is stored as an empty set, so it is not tried
        // again.
        video->resolutionsDic = std::make_shared<const Resolutions>(resolutions.value_or(Resolutions{}));
    }

    const auto candidates = HelperScript::GetDisplayFormats(*video->resolutionsDic);
    const auto distance = [&](const auto& format) { return std::abs(format.type - _priorityResoluionType); };
    // The smallest difference wins, and of two equal ones the first: with 1080 preferred, 720 and
    // 1440 are both 360 away, and the earlier in the list is taken.
    const auto nearest = std::ranges::min_element(candidates, {}, distance);
    std::string label;
    // The test for empty has to come first, since nearest then points past the end. A type of 0 is
    // taken as no usable format.
    if (candidates.empty() || nearest->type == 0) {
        LogHelper::Warning("SetPriorityResolution Failed{}!", candidates.empty() ? "" : "2");
    } else {
        video->playUrl = nearest->url;
        video->Width = nearest->width;
        video->Height = nearest->height;
        video->resolutionType = nearest->type;
        label = nearest->resolution;
    }
    // The current record may be another object for the same video, and its size has to follow the
    // choice.
    if (_currentMediaFileInfo != video && IsCurrent(video->PathOrUrl)) _currentMediaFileInfo->Set(*video);
    // Raised after a failed choice too, with an empty label.
    ActionManager::OnResolutionSet.Raise(video, label);
}

void VideoPlayerCtrl::ChangeYoutubePlayVideoResolution(const std::string& playUrl, int resolutionType, int width,
                                                       int height) {
    const auto video = RecordCast<YoutubeVideoFileInfo>(GetCurrentPlayMediaFileInfo());
    // Anything but a YouTube record has no streams to switch between, so nothing is reloaded.
    if (!video) return;
    LogHelper::Info("Change Youtube CurrenVideoInfo resolution : Url:{}", _currentMediaFileInfo->PathOrUrl);
    Reload([&](MediaFileInfo& current) {
        ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
        ShowPlayPanel(false);
        video->playUrl = playUrl;
        video->resolutionType = resolutionType;
        current.Width = width;
        current.Height = height;
    });
}

}  // namespace RidizuZO
