/*
 * Loads a still picture in two halves: a job away from the main thread, and a display step on it.
 * The job works on a snapshot of the record, asks the main thread whether that record is still
 * current, fetches the bytes and has the thread pool decode them. LoadPictureUI then writes the
 * file's size to the shared record, keeps the pixels, and sets the projection from an earlier
 * recognition or from the job's prediction.
 */
#include "playback/screen/VideoTextureManager.h"

#include "controls/transport/PlayLoadingImage.h"
#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/RecordLists.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/PictureFetch.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/LocalRecords.h"
#include "platform/core/ThreadPool.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace RidizuZO {
namespace {

/// Empty for a picture that fits a texture as it is.
ImageSize ReducedSize(ImageSize size) {
    const int64_t longest = std::max(size.width, size.height);
    if (longest <= ConstValue::limitValue) return {};
    // The product is formed in 64 bits, and a very thin side that would round down to 0 is kept at
    // 1. A picture twice as long as the limit has both sides halved.
    const auto reduce = [&](int64_t side) { return std::max(int(side * ConstValue::limitValue / longest), 1); };
    return {reduce(size.width), reduce(size.height)};
}

std::optional<LoadPictureInfo> Decode(PictureFileInfo& picture, const std::string& bytes) {
    const PicType type = PictureInfoTool::GetCurrentType(picture);
    if (!PictureInfoTool::GetPictureHWByType(picture, AsEncodedPicture(bytes), type)) return std::nullopt;
    // The size of the file itself; the decoded image can be smaller.
    const ImageSize size{picture.Width, picture.Height};
    auto image = ImageTool::PicByteToRgb(AsEncodedPicture(bytes), type, ReducedSize(size));
    if (!image) return std::nullopt;

    LogHelper::Info("LoadImage w : {},h : {} ", image->width, image->height);
    // With -1 no prediction is made, as LoadPictureUI asks for the earlier result of such a record
    // instead.
    const int predictedType = PictureInfoTool::IsPredictBefore(&picture) ? -1 : ImageTool::RgbBytePredict(*image);
    return LoadPictureInfo{picture.PathOrUrl, std::make_shared<RgbImage>(std::move(*image)), size, predictedType};
}

/// Asks the main thread, to which the current record belongs.
Job<bool> IsCurrent(std::string url) {
    // Shared with the queued question, so that the promise still exists if this job ends before
    // the main thread answers.
    const auto question = std::make_shared<std::promise<bool>>();
    auto answer = question->get_future();
    UIThread::Singleton()->Enqueue([question, url] {
        const MediaPtr& current = VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
        question->set_value(current && current->PathOrUrl == url);
    });
    co_await CM::WaitUntil([&] { return IsReady(answer); });
    co_return answer.get();
}

/// `picture` is the job's own copy of `shared`.
Job<std::optional<LoadPictureInfo>> FetchAndDecode(PicturePtr picture, PicturePtr shared) {
    const std::string& url = picture->PathOrUrl;
    if (!co_await IsCurrent(url)) co_return std::nullopt;

    if (picture->Is<LocalPictureFileInfo>()) LogHelper::Info("LoadPictureFile Start :{}", url);
    FetchedPicture file = co_await FetchPicture(picture);
    using enum FetchedPicture::Outcome;
    if (file.outcome == FileTooLarge)
        LogHelper::Info("LoadPicture bytes large than MaxPictureByteLength,failed,url:{}", url);
    if (file.outcome == UnknownSource) LogHelper::Error("Load Picture Wrong, Unknown file type:{}", url);
    // The mark goes on the shared record, on the main thread; on the job's copy it would be lost.
    if (file.outcome == DownloadTooLarge) UIThread::Singleton()->Enqueue([shared] { shared->VideoNotWork = true; });
    if (file.outcome != Fetched) co_return std::nullopt;

    // Has to come before the bytes are moved into the decoding task.
    LogHelper::Info("LoadPictureFile byte[] data :{}", file.bytes.size());
    auto decoded =
        ThreadPool::Shared().Run([picture, bytes = std::move(file.bytes)] { return Decode(*picture, bytes); });
    co_await CM::WaitUntil([&] { return IsReady(decoded); });
    co_return decoded.get();
}

}  // namespace

Job<std::optional<LoadPictureInfo>> VideoTextureManager::LoadPictureAsync(const PicturePtr& picture) {
    return FetchAndDecode(Snapshot(*picture), picture);
}

void VideoTextureManager::LoadPictureUI(const LoadPictureInfo& info, const PicturePtr& picture) {
    // Set first, because the choice of a cubemap or a layer shape reads the medium's size.
    picture->Width = info.fileSize.width;
    picture->Height = info.fileSize.height;
    _pictureTexture = info.buffer;
    ZorvixImageInit(_pictureTexture);
    // OverlayModelUpdate does nothing without layers, so the meshes have to be brought back here.
    if (!OverlayLayerManager::Singleton()->UseOverlay()) OverlayModelUninit();
    if (auto* spinner = PlayLoadingImage::Singleton()) spinner->ShowLoadingImage(false);

    const bool isRecognised = PictureInfoTool::IsPredictBefore(picture.get());
    SetCurTextureTypeByIndex(isRecognised ? HelperScript::GetVideoRecognitionResult(*picture) : info.predictedType);
    InItVideoFileInfo(*picture);
    ApplySetting();
}

}  // namespace RidizuZO
