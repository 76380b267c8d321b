#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/Job.h"
#include "media/AddressSet.h"
#include "media/pictures/PicType.h"
#include "media/records/RecordFwd.h"
#include "platform/native/image/PictureCodec.h"

namespace RidizuZO {

/// Makes the thumbnails of pictures and the covers of videos, and knows the kinds of picture file. A thumbnail job
/// fetches the file (see PictureFetch.h), recognises its layout and stores what it found in the library, from where
/// the lists learn of it. Any thread that may read the record may call.
class PictureInfoTool final : public SceneSingleton<PictureInfoTool> {
public:
    using PicType = RidizuZO::PicType;

    /// Queues the thumbnail job for a copy of the record, unless its address has one already.
    void StartPictureThumbnailCoroutine(const PictureFileInfo& picture);

    /// By the record's class and extension. Only local, SMB, USB and WebDAV pictures can be MPO.
    static PicType GetCurrentType(const MediaFileInfo& media);
    static bool IsMpoFile(const MediaFileInfo& media);
    static bool IsWebpFile(const MediaFileInfo& media);

    /// Read from the header; for MPO, of both views side by side. Empty when the bytes are no picture.
    static ImageSize getPictureWH(EncodedPicture bytes, PicType type);

    /// Fills in the record's size when it lacks one, and tells whether a picture of that size may be decoded.
    static bool GetPictureHWByType(MediaFileInfo& media, EncodedPicture bytes, PicType type);

    /// Both views of an MPO file side by side, each at its own size or at `viewSize`. Nothing unless it has two.
    static std::optional<RgbImage> SplitMPOIntoLRJPEG(EncodedPicture bytes, ImageSize viewSize = {});

    /// A picture as a PNG of thumbnail size. No bytes when it is damaged or too large.
    static std::vector<std::uint8_t> DealPicture(EncodedPicture bytes);

    /// Stores a picture as the cover of a video that has a row. A damaged one is passed over.
    static void PngInsertDb(EncodedPicture bytes, const std::string& videoUrl);

    /// False only for a record whose layout nobody, neither the user nor a recogniser, has named yet.
    static bool IsPredictBefore(const MediaFileInfo* media);

    /// Whether a layout class is flat and stereo.
    static constexpr bool Is3DScreen(int layoutClass) { return layoutClass == 5 || layoutClass == 8; }

private:
    static constexpr std::size_t picHttpConcurrentLimit = 3;

    Job<> GetPictureThumbnailTask(PicturePtr picture);
    static Job<> GetPictureInfoMeta(PicturePtr picture, std::string bytes);
    void EndThumbnailTask(const std::string& url);

    AddressSet _processingPictureThumbnailTaskSet;  // Queued or running.
    AddressSet _picHttpConcurrentSet;               // Running: these hold a file in memory.
};

}  // namespace RidizuZO
