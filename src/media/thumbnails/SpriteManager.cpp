/*
 * Turns the thumbnails and covers that the library stores into the PNG images of tiles, and keeps
 * recent ones in a bounded pool. A request copies its record at the call and hands the copy to a
 * coroutine, which tries the pool, then the library, cuts the stored frame to one eye, encodes it
 * and pools the result. When nothing is stored, the job ends with null, having first started the
 * work that may fill the gap. Pool entries are keyed by address but count as a hit only while
 * their layout class still matches the record's. The lock is released between lookup and
 * insertion, so two jobs may make the same image, and the later one replaces the earlier.
 */
#include "media/thumbnails/SpriteManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "media/pictures/MnnInterface.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/YoutubeRecords.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "youtube/YoutubeManager.h"

namespace RidizuZO {
namespace {

// The model is compared whole with the device's name, so a longer name that merely begins with an
// entry finds none. The byte limits are binary: 300 << 20 is 314,572,800.
struct PictureLimits {
    std::string_view model;
    std::int64_t pixels;
    std::int64_t bytes;
};

/// Any other headset keeps the limits that SpriteManager starts with.
constexpr std::array<PictureLimits, 3> LimitsByModel{{
    {"Quest Pro", 270'000'000, 300 << 20},
    {"Quest 3", 200'000'000, 250 << 20},
    {"Quest 2", 165'000'000, 200 << 20},
}};

/// The size at which one eye's part of a frame has its true shape.
ImageSize EyeSize(ImageSize frame, int layoutClass, bool fullScreenSBS) {
    constexpr int Cubemap = 9;
    // A squeezed 3D film packs each eye into half the frame, so one eye regains its shape only
    // when stretched over the full frame.
    const bool isSqueezed = PictureInfoTool::Is3DScreen(layoutClass) && !fullScreenSBS;
    if (isSqueezed || layoutClass == Cubemap) return frame;
    const CutType cut = MnnInterface::GetCuttype(layoutClass);
    // A 3840x1920 frame with its eyes side by side gives 1920x1920. The floor of 1 keeps a
    // one-pixel side from halving to zero.
    if (cut == CutType::LR) frame.width = std::max(frame.width / 2, 1);
    if (cut == CutType::TB) frame.height = std::max(frame.height / 2, 1);
    return frame;
}

/// One eye's view of a stored thumbnail. Empty when that cannot be decoded.
RgbImage PictureCrop(const ThumbnailData& stored, const MediaFileInfo& media) {
    // Bare pixels carry no header to decode; only DataCrop knows their size.
    if (stored.Type == ThumbnailType::RGB) return {};
    const std::optional<RgbImage> frame = MnnInterface::DecodeToRgb(stored.Bytes);
    if (!frame) return {};
    const int layoutClass = HelperScript::GetVideoRecognitionResult(media);
    return MnnInterface::CutAndScale(*frame, EyeSize(frame->Size(), layoutClass, media.FullScreenSBS), layoutClass);
}

/// The same for a video, whose thumbnail earlier versions stored as bare pixels of one size.
RgbImage DataCrop(const ThumbnailData& stored, const MediaFileInfo& media) {
    if (stored.Type != ThumbnailType::RGB) return PictureCrop(stored, media);
    const RgbImage frame{ConstValue::ThumbnailWidth, ConstValue::ThumbnailHeight, stored.Bytes};
    // Nothing stored with the pixels tells their size, so the length is the only sign that they
    // fill the assumed frame.
    if (frame.pixels.size() != frame.RowBytes() * frame.height) {
        LogHelper::Error("Sprite Manager data crop rgb length wrong!");
        return {};
    }
    return MnnInterface::CutAndScale(frame, frame.Size(), HelperScript::GetVideoRecognitionResult(media));
}

// Throws where PictureCrop would return an empty image, so a bad cover ends the job before
// anything is pooled.
RgbImage DecodeCover(const ThumbnailData& cover) {
    std::optional<RgbImage> image = MnnInterface::DecodeToRgb(cover.Bytes);
    if (!image) throw std::runtime_error("The cover cannot be decoded: " + cover.Url);
    return std::move(*image);
}

// Width and height are those of the finished image, not of its source. The layout class noted here
// is what Pooled later compares with the record's.
SpriteInfo MakeSprite(const MediaFileInfo& media, const RgbImage& image, ThumbnailType type, bool isCustom = false) {
    return {.Url = media.PathOrUrl,
            .spriteData = MnnInterface::EncodeRgbToPng(image),
            .Type = type,
            .RcgResult = HelperScript::GetVideoRecognitionResult(media),
            .IsCustom = isCustom,
            .width = image.width,
            .height = image.height};
}

// The two requests are independent: a Quillcast video asks its server and then still goes on to
// the frame job. Calling this at each refill is harmless for that job, as an address that already
// has one is turned away.
void AskForThumbnail(const VideoFileInfo& video) {
    if (OldQuillcastManager* server = OldQuillcastManager::Singleton();
        server && video.VideoType == VideoType::Quillcast) {
        server->DownLoadThumnail(video.PathOrUrl);
    }
    // The frame job needs the video's size and would end at once without it, so an unprobed video
    // waits until a probe has stored one.
    if (video.Is<YoutubeVideoFileInfo>() || video.Width == 0 || video.Height == 0) return;
    VideoInfoToolManager::Singleton()->StartGetTumbnailTask(video.PathOrUrl, video.GetPlayUrl());
}

// Takes the address by value, so the coroutine does not depend on the folder's record living on.
Job<SpriteInfoPtr> YouTubeDirectorySprite(std::string url) {
    const std::optional<RgbImage> image = MnnInterface::DecodeToRgb(YoutubeManager::GetDirectoryPicture(url));
    if (!image) co_return nullptr;
    co_return std::make_shared<SpriteInfo>(SpriteInfo{.Url = url,
                                                      .spriteData = MnnInterface::EncodeRgbToPng(*image),
                                                      .width = image->width,
                                                      .height = image->height});
}

}  // namespace

void SpriteManager::Start() {
    const auto limits = std::ranges::find(LimitsByModel, HelperScript::GetDeviceInfo(), &PictureLimits::model);
    if (limits != LimitsByModel.end()) {
        MaxPixels = limits->pixels;
        MaxPictureByteLength = limits->bytes;
    }
    LogHelper::Info("MaxPixels:{}", MaxPixels.load());
}

SpriteInfoPtr SpriteManager::GetSpriteInfoFromPool(const BaseFileInfo& record) const {
    const auto* video = record.As<VideoFileInfo>();
    return video ? Pooled(*video) : nullptr;
}

Job<SpriteInfoPtr> SpriteManager::requesetSpriteData(const VideoFileInfo& video, bool isReturn) {
    // This is a plain function, not a coroutine, so the copy is taken during the call and not when
    // the job first runs.
    return VideoSprite(Snapshot(video), isReturn);
}

Job<SpriteInfoPtr> SpriteManager::GetPictureSprite(const PictureFileInfo& picture, bool isReturn) {
    return PictureSprite(Snapshot(picture), isReturn);
}

Job<SpriteInfoPtr> SpriteManager::GetYouTubeDirectorySprite(const YouTubeDirectoryFileInfo& folder) {
    return YouTubeDirectorySprite(folder.PathOrUrl);
}

Job<SpriteInfoPtr> SpriteManager::VideoSprite(VideoPtr video, bool isReturn) {
    constexpr std::size_t DropWhenFull = ConstValue::MaxSpriteNum / 2;
    DataBaseManager& library = *DataBaseManager::Singleton();
    const std::string& url = video->PathOrUrl;

    // A video with a cover needs its frame too, since that is how its layout is recognised.
    if (!library.GetVideoHasThumbnail(url)) AskForThumbnail(*video);

    // A cover may be found after the thumbnail has been pooled, and then takes its place.
    const SpriteInfoPtr pooled = Pooled(*video);
    // A pooled cover stands as it is; a pooled frame stands only while the library has no cover.
    // Otherwise the sprite is made anew and returned even if isReturn is false.
    if (pooled && (pooled->IsCustom || !library.GetVideoHasCustomThumbnail(url))) {
        if (isReturn) co_return pooled;
        LogHelper::Info("requesetSpriteData: return null(3), key:{}", url);
        co_return nullptr;
    }

    const std::optional<ThumbnailData> cover = library.GetVideoCustomThumbnail(url);
    // The download goes its own way: this job does not wait for it, and carries on with the stored
    // thumbnail, if there is one.
    if (const auto* youtube = video->As<YoutubeVideoFileInfo>(); youtube && !cover && youtube->ThumbnailDownloadUrl()) {
        YoutubeManager::DownloadYoutubeCustomThumbnail(video);
    }
    const int layoutClass = HelperScript::GetVideoRecognitionResult(*video);
    SpriteInfo sprite;
    if (cover) {
        LogHelper::Info("requesetSpriteData2 key : {}, datacrop type : {}", url, layoutClass);
        // A cover is encoded whole, with no cut for the layout.
        sprite = MakeSprite(*video, DecodeCover(*cover), cover->Type, true);
    } else if (const std::optional<ThumbnailData> stored = library.GetVideoThumbnail(url)) {
        LogHelper::Info("requesetSpriteData key : {}, datacrop type : {}", url, layoutClass);
        sprite = MakeSprite(*video, DataCrop(*stored, *video), stored->Type);
    } else {
        LogHelper::Info("requesetSpriteData: return null (2): {}", url);
        co_return nullptr;
    }
    SpriteInfoPtr made = Pool(std::move(sprite), DropWhenFull);
    LogHelper::Info("requesetSpriteData: return bytes first, key:{}", url);
    co_return made;
}

Job<SpriteInfoPtr> SpriteManager::PictureSprite(PicturePtr picture, bool isReturn) {
    const std::string& url = picture->PathOrUrl;
    if (const SpriteInfoPtr pooled = Pooled(*picture)) {
        LogHelper::Info("Sprite Manager: spritepool contains key : {}", url);
        if (isReturn) {
            LogHelper::Info("Sprite Manager: spritepool return key bytes : {}", url);
            co_return pooled;
        }
        LogHelper::Info("Sprite Manager: return null 3");
        co_return nullptr;
    }
    if (const auto stored = DataBaseManager::Singleton()->GetPictureThumbnail(url)) {
        // A full pool gives up one image for each new picture, where a video's sprite clears half
        // of it at once.
        SpriteInfoPtr made = Pool(MakeSprite(*picture, PictureCrop(*stored, *picture), stored->Type), 1);
        LogHelper::Info("Sprite Manager: return bytes first, key:{}", url);
        co_return made;
    }
    // A picture marked VideoNotWork starts no job, so its tile gets null for as long as no
    // thumbnail is stored.
    if (!picture->VideoNotWork) PictureInfoTool::Singleton()->StartPictureThumbnailCoroutine(*picture);
    co_return nullptr;
}

// A changed layout class counts as a miss: an image cut for class 0 is not found once the record
// resolves to 9. The old entry stays until Pool replaces it.
SpriteInfoPtr SpriteManager::Pooled(const MediaFileInfo& media) const {
    const int layoutClass = HelperScript::GetVideoRecognitionResult(media);
    const std::scoped_lock guard(_lock);
    const auto entry = _spriteDic.find(media.PathOrUrl);
    return entry != _spriteDic.end() && entry->second->RcgResult == layoutClass ? entry->second : nullptr;
}

SpriteInfoPtr SpriteManager::Pool(SpriteInfo sprite, std::size_t dropWhenFull) {
    const SpriteInfoPtr shared = std::make_shared<SpriteInfo>(std::move(sprite));

    {
        const std::scoped_lock guard(_lock);
        // Only a new key joins the queue, so each key stands there once and both containers keep
        // the same size. A replaced image keeps its old age.
        if (_spriteDic.insert_or_assign(shared->Url, shared).second) _spritePool.push_back(shared->Url);
        if (std::cmp_less_equal(_spritePool.size(), ConstValue::MaxSpriteNum)) return shared;
        // With a limit of 100, the 101st image leaves 51 when half are dropped, or 100 when one
        // is. The newest is at the back, out of reach of the loop.
        for (std::size_t i = 0; i < dropWhenFull; ++i) {
            _spriteDic.erase(_spritePool.front());
            _spritePool.pop_front();
        }
    }
    // A dropped image is freed with its last tile, so there is nothing more to unload.
    LogHelper::Info("Sprite Pool Full, Clear UnUsedAssets");
    return shared;
}

}  // namespace RidizuZO
