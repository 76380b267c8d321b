/*
 * Runs thumbnail jobs from queueing to storage, and offers the size, type and cover helpers that
 * they and other callers use. A job passes two gates: the first set keeps an address from being
 * queued twice, and the second limits how many jobs hold a file at once. It then fetches the
 * bytes, reads the size, decodes, classifies and encodes on a pool thread, and writes the row
 * before the thumbnail. `EndThumbnailTask` clears both sets however the job ends, which is what
 * lets the address be queued again.
 */
#include "media/pictures/PictureInfoTool.h"

#include <climits>

#include "foundation/LogHelper.h"
#include "foundation/helpers/MediaNames.h"
#include "foundation/helpers/Paths.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/MnnInterface.h"
#include "media/pictures/PictureFetch.h"
#include "media/records/Records.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"

namespace RidizuZO {
namespace {

constexpr int JobTimeoutSeconds = 120;

struct Thumbnail {
    int layoutClass = -1;
    std::vector<std::uint8_t> png;
};

bool IsNamedByItsFile(const MediaFileInfo& media) {
    return media.Is<LocalPictureFileInfo>() || media.Is<SMBPictureFileInfo>() || media.Is<USBPictureFileInfo>() ||
           media.Is<WebDavPictureFileInfo>();
}

// Ignores case and compares just the beginning, so extensions of `MPO` and `webp?v=2` match `mpo`
// and `webp`.
bool ExtensionStartsWith(const MediaFileInfo& media, std::string_view extension) {
    return strings::ToLower(HelperScript::GetFileExtension(media.PathOrUrl)).starts_with(extension);
}

// The limit is exclusive: a picture of exactly `MaxPixels` gets no thumbnail. An empty size, which
// stands for unreadable bytes, gets none either.
bool GetsThumbnail(ImageSize size) {
    return !size.IsEmpty() && size.Pixels() < SpriteManager::MaxPixels;
}

// The size comes from the header first, so an oversized picture is turned down before memory is
// spent on its pixels.
std::optional<RgbImage> DecodeThumbnail(EncodedPicture bytes, PicType type) {
    const ImageSize size = PictureInfoTool::getPictureWH(bytes, type);
    if (!GetsThumbnail(size)) return std::nullopt;
    std::optional<RgbImage> image = ImageTool::PicByteToRgb(bytes, type, ImageTool::getThumbnailWH(size));
    if (image) LogHelper::Info("Picture info:png to rgb,width:{},height:{}", size.width, size.height);
    return image;
}

/// Of a stored row only `columns` are written: the user may have changed others since the record was copied.
/// False when the picture is gone: a file deleted while its job ran must not come back to the library.
bool Store(const PictureFileInfo& picture, const std::vector<std::string_view>& columns) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // The row is looked up before the file, so a picture that still has a row is updated without a
    // look at the disk. Just local files can be checked for existence here; pictures from other
    // sources are inserted without one.
    if (library.HasPicture(picture.PathOrUrl)) {
        LogHelper::Info("GetPictureInfoMetaTask UpdatePictureMeta url : {}", picture.PathOrUrl);
        library.UpdateMediaColumns(picture, columns);
        return true;
    }
    if (picture.Is<LocalPictureFileInfo>() && !files::IsFile(picture.PathOrUrl)) {
        LogHelper::Info("GetPictureInfoMetaTask picture is gone url : {}", picture.PathOrUrl);
        return false;
    }
    LogHelper::Info("GetPictureInfoMetaTask InsertPictureMeta url : {}", picture.PathOrUrl);
    library.InsertPictureMeta(picture);
    return true;
}

}  // namespace

void PictureInfoTool::StartPictureThumbnailCoroutine(const PictureFileInfo& picture) {
    const std::string& url = picture.PathOrUrl;
    // A second request for an address that is queued or running ends here without a message.
    if (!_processingPictureThumbnailTaskSet.TryAdd(url)) return;
    // The callbacks hold their own copy of the address, because the caller's record may be gone
    // when they run. A job that returns early without throwing, for instance with an unavailable
    // file, also counts as succeeded.
    const auto succeeded = [this, url] {
        EndThumbnailTask(url);
        LogHelper::Info("GetPictureInfoMetaSuccess! Info.PathOrUrl:{}", url);
    };
    const auto failed = [this, url](const std::exception&) {
        EndThumbnailTask(url);
        LogHelper::Error("GetPictureInfoMetaFail! Info.PathOrUrl:{}", url);
    };
    // The job works on a snapshot, so its changes to size and flags do not touch the caller's
    // record.
    CoroutineManager::StartCoroutine(GetPictureThumbnailTask(Snapshot(picture)),
                                     {.onSucceed = succeeded,
                                      .onException = failed,
                                      .timeout = JobTimeoutSeconds,
                                      .priority = CoroutinePriority::GetPictureThumbnail});
}

void PictureInfoTool::EndThumbnailTask(const std::string& url) {
    // The result is ignored because a job may end before it gets a slot. An address missing from
    // the other set is unexpected, since it was added before the job started.
    _picHttpConcurrentSet.Remove(url);
    if (!_processingPictureThumbnailTaskSet.Remove(url))
        LogHelper::Warning("ThumbnailTaskSet remove fail, url:{}", url);
}

Job<> PictureInfoTool::GetPictureThumbnailTask(PicturePtr picture) {
    const VideoInfoToolManager* videos = VideoInfoToolManager::Singleton();
    if (videos && !videos->IsAllowGetTumbnail) co_return;

    const std::string& url = picture->PathOrUrl;
    bool hasSlot = false;
    co_await CM::WaitUntil(
        [&] { return hasSlot = hasSlot || _picHttpConcurrentSet.TryAdd(url, picHttpConcurrentLimit); });

    LogHelper::Info("GetPictureThumbnailTask url:{}", url);
    FetchedPicture fetched = co_await FetchPicture(picture);
    switch (fetched.outcome) {
        using enum FetchedPicture::Outcome;
        case Fetched: co_await GetPictureInfoMeta(picture, std::move(fetched.bytes)); break;
        // The fetch leaves an oversized local file unmarked, so it is marked here. An oversized
        // download was marked by `FetchPicture`, and an unavailable file stays unmarked, so it can
        // be tried again later.
        case FileTooLarge:
            LogHelper::Info("Picture bytes large than limit, failed, url:{}", url);
            MarkPictureNotWorking(*picture);
            break;
        case UnknownSource: LogHelper::Error("Get Picture Thumbnail Wrong, Unknown file type:{}", url); break;
        case Unavailable:
        case DownloadTooLarge: break;
    }
}

Job<> PictureInfoTool::GetPictureInfoMeta(PicturePtr picture, std::string bytes) {
    const std::string& url = picture->PathOrUrl;
    LogHelper::Info("PictureInfoTool GetPictureInfo start，url:{}", url);
    const PicType type = GetCurrentType(*picture);
    const ImageSize size = getPictureWH(AsEncodedPicture(bytes), type);
    // Set before the branch, as both outcomes store the size. Unreadable bytes give 0 by 0.
    picture->Width = size.width;
    picture->Height = size.height;

    if (GetsThumbnail(size)) {
        // A large picture takes a second to decode, which the lists' own jobs must not have to wait for.
        auto making = ThreadPool::Shared().Run([bytes = std::move(bytes), type] {
            const std::optional<RgbImage> image = DecodeThumbnail(AsEncodedPicture(bytes), type);
            return image ? Thumbnail{ImageTool::ImageToolPredict(*image), MnnInterface::EncodeRgbToPng(*image)}
                         : Thumbnail{};
        });
        co_await CM::WaitUntil([&] { return IsReady(making); });
        const Thumbnail thumbnail = making.get();
        // A readable header with pixels that fail to decode or encode ends up here. Nothing is
        // stored, not even the size, and the picture is not marked as not working.
        if (thumbnail.png.empty()) co_return LogHelper::Info("Picture info: stb failed url:{}", url);

        picture->RcgTypeDefault = thumbnail.layoutClass;
        // The row goes first: when `Store` finds the picture gone, no thumbnail is left behind
        // without one.
        if (!Store(*picture, {"Width", "Height", "RcgTypeDefault"})) co_return;
        DataBaseManager::Singleton()->InsertOrReplacePictureThumbnail(url, thumbnail.png, ThumbnailType::PNG);
    } else {
        picture->VideoNotWork = true;
        if (!Store(*picture, {"Width", "Height", "VideoNotWork"})) co_return;
    }
    LogHelper::Info("GetPictureInfoMetaTask insert done url : {}", url);
}

PicType PictureInfoTool::GetCurrentType(const MediaFileInfo& media) {
    if (IsMpoFile(media)) return PicType::MPO;
    return IsWebpFile(media) ? PicType::WEBP : PicType::NORMAL;
}

bool PictureInfoTool::IsMpoFile(const MediaFileInfo& media) {
    return IsNamedByItsFile(media) && ExtensionStartsWith(media, "mpo");
}

bool PictureInfoTool::IsWebpFile(const MediaFileInfo& media) {
    return (IsNamedByItsFile(media) || media.Is<QuillcastNewPictureInfo>()) && ExtensionStartsWith(media, "webp");
}

// Two views of 3840 by 2160 count as 7680 by 2160. A view wider than half of `INT_MAX` would
// overflow when doubled, so it gives an empty size, as unreadable bytes do.
ImageSize PictureInfoTool::getPictureWH(EncodedPicture bytes, PicType type) {
    ImageSize size = ReadPictureSize(bytes);
    if (type != PicType::MPO) return size;
    return size.width <= INT_MAX / 2 ? ImageSize{2 * size.width, size.height} : ImageSize{};
}

bool PictureInfoTool::GetPictureHWByType(MediaFileInfo& media, EncodedPicture bytes, PicType type) {
    // One missing side is enough to read the header again, and then both sides are replaced. A
    // size already known spares the reading.
    if (media.Width == 0 || media.Height == 0) {
        const ImageSize size = getPictureWH(bytes, type);
        media.Width = size.width;
        media.Height = size.height;
    }
    return HelperScript::JudgePictureWHValid(media.Width, media.Height);
}

std::optional<RgbImage> PictureInfoTool::SplitMPOIntoLRJPEG(EncodedPicture bytes, ImageSize viewSize) {
    // Counts both views together, since they end up in one image. `DecodeToRgb` checks each view
    // by itself and would let through a pair that is too large when joined.
    if (getPictureWH(bytes, PicType::MPO).Pixels() > SpriteManager::MaxPixels) return std::nullopt;
    const std::optional<MpoFrames> frames = SplitMpo(bytes, ReadPictureSize(bytes));
    if (!frames) return std::nullopt;
    const std::optional<RgbImage> left = MnnInterface::DecodeToRgb(frames->left, viewSize);
    const std::optional<RgbImage> right = MnnInterface::DecodeToRgb(frames->right, viewSize);
    if (!left || !right) return std::nullopt;
    return SideBySide(*left, *right);
}

std::vector<std::uint8_t> PictureInfoTool::DealPicture(EncodedPicture bytes) {
    // A failed decode goes on as an empty image, which has to encode to no bytes: `PngInsertDb`
    // takes an empty result as the sign to store nothing.
    return MnnInterface::EncodeRgbToPng(DecodeThumbnail(bytes, PicType::NORMAL).value_or(RgbImage{}));
}

void PictureInfoTool::PngInsertDb(EncodedPicture bytes, const std::string& videoUrl) {
    const std::vector<std::uint8_t> png = DealPicture(bytes);
    if (png.empty()) return;
    DataBaseManager::Singleton()->InsertOrReplaceCustomThumbnail(videoUrl, png);
    const ImageSize source = ReadPictureSize(bytes);
    const ImageSize cover = ReadPictureSize(png);
    LogHelper::Info("Custom thumbnail crop,srcw:{},srch:{},width:{},height:{}", source.width, source.height,
                    cover.width, cover.height);
}

bool PictureInfoTool::IsPredictBefore(const MediaFileInfo* media) {
    // A null record counts as already predicted, so a caller need not test for it first. In each
    // of the five fields -1 means that no layout is named; a single other value is enough for
    // true.
    return !media || media->RcgTypeDefault != -1 || media->UserSetType != -1 || media->RcgTypeMultiplePic != -1 ||
           media->RcgTypeFileName != -1 || media->RcgTypeMetaInfo != -1;
}

}  // namespace RidizuZO
