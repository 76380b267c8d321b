#include "media/thumbnails/VideoInfoToolManager.h"

#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/WaitWithin.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/MnnInterface.h"
#include "media/records/MediaFileInfo.h"
#include "media/scan/LocalScan.h"
#include "platform/core/FileIo.h"
#include "platform/native/image/layout/Layout.h"
#include "platform/native/probe/MediaTool.h"

namespace RidizuZO {
namespace {

constexpr int ProbePatienceSeconds = 100;
/// What a click waits for the layout of a film that was never probed, before it plays the film as it is.
constexpr int PlayPatienceSeconds = 8;
constexpr int FramePatienceSeconds = 120;
constexpr double FramePosition = 0.5;
/// How long a tile that came to show a record while the lists take in a walk of the storage shows it before its file is
/// opened. Through a first scan the newest films keep taking the first tiles, and the rows that the walk wrote reach
/// the lists for a few seconds after it: most films stay on a tile for less than this.
constexpr double TileDwellSeconds = 1;
/// How long the lists of tiles are still before their films are opened: a list that the user scrolls moves in nearly
/// every frame until it comes to rest.
constexpr double ListStillSeconds = 0.2;

/// Waits for a good answer. A bad one is logged when it comes, and the job then sits out its time.
Job<MediaTool::Answer> AwaitAnswer(MediaTool::Ticket ticket, int seconds, std::string_view failure,
                                   std::string timeoutMessage) {
    bool isLogged = false;
    const auto isGood = [&] {
        const MediaTool::Answer* answer = ticket->Poll();
        if (!answer || answer->error.empty()) return answer != nullptr;
        if (!std::exchange(isLogged, true)) LogHelper::Info("{}{} ({})", failure, answer->url, answer->error);
        return false;
    };
    co_await WaitWithin(seconds, isGood, std::move(timeoutMessage));
    co_return *ticket->Poll();
}

/// Waits for the answer, and fails as soon as it is a bad one: for a user who waits on it, not for the lists.
Job<MediaTool::Answer> AwaitFirstAnswer(MediaTool::Ticket ticket, int seconds, std::string_view failure,
                                        std::string timeoutMessage) {
    co_await WaitWithin(seconds, [&] { return ticket->Poll() != nullptr; }, std::move(timeoutMessage));
    const MediaTool::Answer answer = *ticket->Poll();
    if (!answer.error.empty()) throw std::runtime_error(fmt::format("{}{} ({})", failure, answer.url, answer.error));
    co_return answer;
}

void SetInfoByMediaTool(VideoFileInfo& video, const MediaInfo& info) {
    video.Duration = info.durationMs / 1000;
    video.Width = info.size.width;
    video.Height = info.size.height;
    video.Framerate = info.frameRate;
    video.ScreenRotate = info.rotation > 180 ? info.rotation - 360 : info.rotation;
    // What a file says of its own layout outranks what its picture looks like, and a keyword in its name outranks
    // both, as the user put it there.
    const bool isNamed = ImageTool::PredictByName(video.PathOrUrl) != -1;
    video.RcgTypeMetaInfo = info.declaredLayout && !isNamed ? info.declaredLayout->Class() : -1;
}

void StoreProbed(VideoFileInfo& video) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    const VideoPtr stored = library.GetVideoMeta(video.PathOrUrl);
    if (!stored) {
        // A file deleted while it was probed must not come back to the library.
        if (video.VideoType == VideoType::Local && !files::IsFile(video.PathOrUrl)) return;
        // A PC's listing stores its files itself, and stores none of a listing that failed part way.
        if (video.VideoType == VideoType::newQuillcast) return;
        LogHelper::Info("GetVideoInfoMetaTask insert url : {}", video.PathOrUrl);
        return library.InsertVideoMeta(video);
    }
    // A clip of under a second has no duration, so the lists ask about it whenever its row is written. Writing the same
    // again would keep that going for ever.
    if (stored->Duration == video.Duration && stored->Width == video.Width && stored->Height == video.Height &&
        stored->RcgTypeMetaInfo == video.RcgTypeMetaInfo)
        return;

    if (stored->ScreenRotate != 0) video.ScreenRotate = stored->ScreenRotate;  // The user's choice.
    // In one statement, so that no list reads the new size with the layout of before.
    library.UpdateMediaColumns(
        video, {"Duration", "Width", "Height", "Framerate", "ScreenRotate", "RcgTypeFileName", "RcgTypeMetaInfo"});
    LogHelper::Info("GetVideoInfoMetaTask UpdateVideoMeta url : {}", video.PathOrUrl);
}

void InsertThumnailToDB(const std::string& url, const RgbImage& frame) {
    LogHelper::Info("InsertThumnailToDB url : {}", url);
    const std::vector<std::uint8_t> png = MnnInterface::EncodeRgbToPng(frame);
    if (!png.empty()) DataBaseManager::Singleton()->InsertOrReplaceVideoThumbnail(url, png, ThumbnailType::PNG);
}

}  // namespace

VideoInfoToolManager::VideoInfoToolManager() : _mediaTool(std::make_unique<MediaTool>()) {}

VideoInfoToolManager::~VideoInfoToolManager() = default;

void VideoInfoToolManager::SingletonAwake() {
    IsAllowGetTumbnail = PlayerPrefsSetting::GetIsAllowGetTumbnail();
}

void VideoInfoToolManager::Start() {
    ImageTool::ImageToolStart();
}

void VideoInfoToolManager::SetPauseThumbnail(bool pause) {
    _mediaTool->SetFramesPaused(pause);
    LogHelper::Log(pause ? "Pause capturing video thumbnails..." : "Start capturing video thumbnails...");
}

Handle VideoInfoToolManager::StartGetVideoInfoMeta(const VideoFileInfo& video, bool isForATile) {
    const std::string playUrl = video.GetPlayUrl();
    {
        const std::scoped_lock guard(_unreadableLock);
        const auto unreadable = _unreadableUntil.find(playUrl);
        if (unreadable != _unreadableUntil.end()) {
            if (Clock::Now() < unreadable->second) return {};
            _unreadableUntil.erase(unreadable);
        }
    }
    if (!_probing.TryAdd(playUrl)) return {};
    const auto end = [this](const std::string& url) {
        if (!_probing.Remove(url)) LogHelper::Error("GetMediaInfoResult TryGetValue Error");
    };
    const auto succeeded = [end, playUrl] {
        end(playUrl);
        LogHelper::Info("GetVideoInfoMetaSuccess! Info.PathOrUrl:{}", playUrl);
    };
    const auto failed = [end, playUrl](const std::exception&) {
        end(playUrl);
        LogHelper::Error("GetVideoInfoMetaFail! Info.PathOrUrl:{}", playUrl);
    };
    return CoroutineManager::StartCoroutine(
        GetVideoInfoMetaTask(Snapshot(video), playUrl, isForATile),
        {.onSucceed = succeeded, .onException = failed, .priority = CoroutinePriority::GetVideoMeta});
}

std::optional<double> VideoInfoToolManager::OpenableFrom(const std::string& address) {
    const std::scoped_lock guard(_shownLock);
    const auto shown = _shownOnTiles.find(address);
    if (shown == _shownOnTiles.end()) return std::nullopt;
    return shown->second.openableFrom;
}

void VideoInfoToolManager::SetListMoved() {
    _listMovedAt = Clock::FrameTime();
}

void VideoInfoToolManager::SetShownOnATile(const std::string& address, bool isShown) {
    const std::scoped_lock guard(_shownLock);
    const double now = Clock::FrameTime();
    const auto shown =
        _shownOnTiles
            .try_emplace(address, Shown{.openableFrom = LocalScan::IsFillingLists() ? now + TileDwellSeconds : now})
            .first;
    shown->second.tiles += isShown ? 1 : -1;
    if (shown->second.tiles <= 0) _shownOnTiles.erase(shown);
}

Job<> VideoInfoToolManager::GetVideoInfoMetaTask(VideoPtr video, std::string playUrl, bool isForATile) {
    // A video on a drive that has been pulled has no play address.
    if (!IsAllowGetTumbnail || playUrl.empty()) co_return;
    LogHelper::Info("VideoInfoToolManager GetVideoFileInfoByMediaTool start,url:{},playurl:{}", video->PathOrUrl,
                    playUrl);

    // While a list fills, as in a first scan, its tiles show one record after another, each asking for its probe. One
    // that no tile shows any more before its answer comes is withdrawn, and asked for again if it comes back.
    const auto isWithdrawn = [&] { return isForATile && !OpenableFrom(video->PathOrUrl); };
    const auto isOpenable = [&] {
        const std::optional<double> from = OpenableFrom(video->PathOrUrl);
        return !isForATile || (from && Clock::Now() >= std::max(*from, _listMovedAt + ListStillSeconds));
    };
    co_await CM::WaitUntil([&] { return isOpenable() || isWithdrawn(); });
    MediaTool::Ticket ticket = isWithdrawn() ? nullptr : _mediaTool->GetMediaDataAsync(playUrl);
    if (ticket) co_await CM::WaitUntil([&] { return ticket->Poll() || isWithdrawn(); });
    if (!ticket || !ticket->Poll()) {
        LogHelper::Info("No tile shows {} any more: its probe is withdrawn", video->PathOrUrl);
        co_return;
    }
    const MediaTool::Answer answer = *ticket->Poll();
    if (!answer.error.empty()) {
        LogHelper::Info("VideoInfoCallback Failed, File is not a Video url:{} ({})", answer.url, answer.error);
        const std::scoped_lock guard(_unreadableLock);
        _unreadableUntil[playUrl] = Clock::Now() + ProbePatienceSeconds;
        throw std::runtime_error("Not a video: " + video->PathOrUrl);
    }
    SetInfoByMediaTool(*video, answer.info);
    StoreProbed(*video);
    LogHelper::Info("VideoInfoToolManager GetVideoFileInfoByMediaTool end ");
}

/// What a probe before playing found, handed from the worker to the main thread.
struct VideoInfoToolManager::PlayProbe {
    std::optional<MediaInfo> info;
    int pictureLayout = -1;  // What a frame showed, as RcgTypeDefault.
};

bool VideoInfoToolManager::IsLayoutUnknown(const VideoFileInfo& video) {
    return video.UserSetType == -1 && video.RcgTypeMetaInfo == -1 && video.RcgTypeMultiplePic == -1 &&
           video.RcgTypeFileName == -1 && video.RcgTypeDefault == -1 && !video.IsYoutube();
}

void VideoInfoToolManager::ProbeBeforePlaying(const VideoPtr& video, Action then) {
    const std::string playUrl = video->GetPlayUrl();
    if (!IsAllowGetTumbnail || playUrl.empty()) return then();
    auto found = std::make_shared<PlayProbe>();
    const auto finish = [video, then, found] {
        UIThread::Singleton()->Enqueue([video, then, found] {
            if (found->info) SetInfoByMediaTool(*video, *found->info);
            if (found->pictureLayout != -1) video->RcgTypeDefault = found->pictureLayout;
            then();
        });
    };
    CoroutineManager::StartCoroutine(ProbeForPlayTask(Snapshot(*video), playUrl, found),
                                     {.onSucceed = finish,
                                      .onException =
                                          [finish, playUrl](const std::exception& error) {
                                              LogHelper::Warning("The layout of {} was not read before it played: {}",
                                                                 playUrl, error.what());
                                              finish();
                                          },
                                      .priority = CoroutinePriority::GetVideoMeta});
}

Job<> VideoInfoToolManager::ProbeForPlayTask(VideoPtr video, std::string playUrl, std::shared_ptr<PlayProbe> found) {
    const MediaTool::Answer answer = co_await AwaitFirstAnswer(
        _mediaTool->GetMediaDataAsync(playUrl), PlayPatienceSeconds,
        "VideoInfoCallback Failed, File is not a Video url:", "The probe took too long: " + playUrl);
    found->info = answer.info;
    SetInfoByMediaTool(*video, answer.info);
    StoreProbed(*video);

    // Most 360° films say nothing of their layout; their picture shows it, as the thumbnail's frame will. Left to the
    // frame on the screen, the film would play flat until that was recognised.
    const ImageSize size{video->Width, video->Height};
    if (!IsLayoutUnknown(*video) || size.IsEmpty()) co_return;
    const MediaTool::Answer frame = co_await AwaitFirstAnswer(
        _mediaTool->GetFrameNowAsync(playUrl, FramePosition, ImageTool::getThumbnailWH(size)), PlayPatienceSeconds,
        "SetInfoTypeAndThumbnail Failed, Video has no Thumbnail, url:", "The frame took too long: " + playUrl);
    found->pictureLayout = ImageTool::ImageToolPredict(frame.frame);
    LogHelper::Info("MNNPredict before playing url : {}, type : {}", video->PathOrUrl, found->pictureLayout);
}

Handle VideoInfoToolManager::StartGetTumbnailTask(const std::string& url, const OptionalText& realUrl) {
    if (!_processingThumbnailTaskSet.TryAdd(url)) return {};
    LogHelper::Info("VideoInfoToolManager StartGetTumbnailTask url : {}", url);
    const auto end = [this](const std::string& address) {
        if (!_processingThumbnailTaskSet.Remove(address))
            LogHelper::Warning("ThumbnailTaskSet remove fail, url:{}", address);
    };
    const auto succeeded = [end, url] {
        end(url);
        LogHelper::Info("GetVideoThumbnailTaskSuccess , url:{}", url);
    };
    const auto failed = [end, url](const std::exception&) {
        end(url);
        LogHelper::Warning("GetVideoThumbnailTaskFail , url:{}", url);
    };
    return CoroutineManager::StartCoroutine(
        GetVideoThumbnailTask(url, realUrl.value_or(url)),
        {.onSucceed = succeeded, .onException = failed, .priority = CoroutinePriority::GetVideoThumbnail});
}

Job<> VideoInfoToolManager::GetVideoThumbnailTask(std::string url, std::string realUrl) {
    if (!IsAllowGetTumbnail || realUrl.empty()) co_return;
    DataBaseManager& library = *DataBaseManager::Singleton();
    const VideoPtr video = library.GetVideoMeta(url);
    if (!video) throw std::runtime_error("No such video: " + url);
    const ImageSize size{video->Width, video->Height};
    if (size.IsEmpty()) co_return;

    MediaTool::Answer answer = co_await AwaitAnswer(
        _mediaTool->GetThumbnailAsync(realUrl, FramePosition, ImageTool::getThumbnailWH(size)), FramePatienceSeconds,
        "SetInfoTypeAndThumbnail Failed, Video has no Thumbnail, url:", "GetVideoThumbnailTask timeOut url : " + url);
    video->RcgTypeDefault = ImageTool::ImageToolPredict(answer.frame);
    LogHelper::Info("MNNPredict url : {}, type : {}", url, video->RcgTypeDefault);
    co_await CM::NextStep();

    // The row was read long ago, and the user may have chosen a layout since.
    library.UpdateMediaColumns(*video, {"RcgTypeDefault"});
    LogHelper::Info("MNN predict update,url : {}", url);

    // A phone's upright film is stored on its side. Frames of other layouts are cut by eye, and so stay as they are.
    const bool isFlat = video->RcgTypeDefault == Layout{}.Class();
    InsertThumnailToDB(url, Turn(std::move(answer.frame), isFlat ? std::lround(answer.info.rotation / 90) : 0));
    LogHelper::Info("GetVideoThumbnailTask start end");
}

}  // namespace RidizuZO
