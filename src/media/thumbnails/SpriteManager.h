#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/Job.h"
#include "media/records/RecordFwd.h"
#include "media/thumbnails/SpriteInfo.h"

namespace RidizuZO {

class YouTubeDirectoryFileInfo;

/// Turns stored thumbnails into the images of tiles, and keeps the last `ConstValue::MaxSpriteNum` of them.
///
/// Call on the main thread, with the record that the list holds: each job is made from a copy of it. The caller queues
/// the job, and its result is the tile's new image, or null when there is nothing to show yet. In that case the job has
/// asked for a thumbnail to be made, and the library's update will tell the list when to ask again.
///
/// `isReturn` false says that the tile already shows an image for the record's layout class; the result is then null
/// unless a new image had to be made.
class SpriteManager final : public SceneSingleton<SpriteManager> {
public:
    /// The largest picture, and picture file, that this headset has the memory for. Any thread.
    static inline std::atomic<std::int64_t> MaxPixels = 100'000'000;
    static inline std::atomic<std::int64_t> MaxPictureByteLength = 150 << 20;

    /// A video's pooled image, if it was cut for the video's present layout class. Null for any other record.
    SpriteInfoPtr GetSpriteInfoFromPool(const BaseFileInfo& record) const;

    Job<SpriteInfoPtr> requesetSpriteData(const VideoFileInfo& video, bool isReturn);
    Job<SpriteInfoPtr> GetPictureSprite(const PictureFileInfo& picture, bool isReturn);

    /// The picture of a channel or playlist, once it has been downloaded. It is not pooled.
    static Job<SpriteInfoPtr> GetYouTubeDirectorySprite(const YouTubeDirectoryFileInfo& folder);

private:
    void Start() override;

    Job<SpriteInfoPtr> VideoSprite(VideoPtr video, bool isReturn);
    Job<SpriteInfoPtr> PictureSprite(PicturePtr picture, bool isReturn);

    SpriteInfoPtr Pooled(const MediaFileInfo& media) const;

    /// Replaces the image of the same address in its place, or adds it and drops the `dropWhenFull` oldest.
    SpriteInfoPtr Pool(SpriteInfo sprite, std::size_t dropWhenFull);

    mutable std::mutex _lock;             // Guards both, and is never held across a step of a job.
    std::deque<std::string> _spritePool;  // The keys of _spriteDic, oldest first.
    std::unordered_map<std::string, SpriteInfoPtr> _spriteDic;
};

}  // namespace RidizuZO
