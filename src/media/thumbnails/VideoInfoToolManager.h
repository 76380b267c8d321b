#pragma once

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/AddressSet.h"
#include "media/records/RecordFwd.h"

namespace platform {
class MediaTool;
struct MediaInfo;
}  // namespace platform

namespace RidizuZO {

/// Learns what is inside a video without playing it: its length and size, its layout and its thumbnail. What it finds
/// goes to the library, from where the lists learn of it.
///
/// A video that cannot be read is not probed again for 100 s, and one whose frame cannot be read keeps its job for
/// 120 s. That keeps the lists, which ask at every refill, from having the file opened over and over.
class VideoInfoToolManager final : public SceneSingleton<VideoInfoToolManager> {
public:
    VideoInfoToolManager();
    ~VideoInfoToolManager() override;

    /// While false, nothing is probed and no thumbnail or cover is made. Starts as the user's setting. Any thread.
    std::atomic<bool> IsAllowGetTumbnail = true;

    /// Queues a probe of a copy of the record, unless its play address has one already or was found unreadable less
    /// than 100 s ago; the handle is then empty. Any thread that may read it. One asked for by a tile is withdrawn
    /// when no tile shows the record any more before its answer comes; while the lists take in a walk of the storage,
    /// it waits until a tile has shown the record for a moment.
    Handle StartGetVideoInfoMeta(const VideoFileInfo& video, bool isForATile = false);
    /// A tile has come to show, or no longer shows, the record of this library address. Main thread.
    void SetShownOnATile(const std::string& address, bool isShown);
    /// A list of tiles has moved in this frame. While one moves, the films that its tiles run past are not opened for
    /// them: a tile's film is opened once the lists have been still for a moment. Main thread.
    void SetListMoved();

    /// Whether nothing tells the video's layout yet: neither the user, its name, the file nor its picture.
    static bool IsLayoutUnknown(const VideoFileInfo& video);
    /// Probes a video that is about to play, so that its screen is chosen by its layout, and where the file does not
    /// tell it, recognises it in a frame as its thumbnail's job would: the record learns what was found, and `then`
    /// runs on the main thread, also when that fails or takes more than a few seconds. Main thread.
    void ProbeBeforePlaying(const VideoPtr& video, Action then);

    /// Queues the job that grabs a frame of a probed video, recognises its layout and stores it as the thumbnail.
    /// `realUrl` is where to read it, if not at `url`. The handle is empty when `url` has a job already. Any thread.
    Handle StartGetTumbnailTask(const std::string& url, const OptionalText& realUrl = {});

    /// Holds back frame grabbing, so that the decoders are the player's alone. Any thread.
    void SetPauseThumbnail(bool pause);

private:
    void SingletonAwake() override;
    void Start() override;

    /// While a tile shows the record, the time from which its file may be opened for the tile.
    std::optional<double> OpenableFrom(const std::string& address);
    Job<> GetVideoInfoMetaTask(VideoPtr video, std::string playUrl, bool isForATile);
    struct PlayProbe;
    Job<> ProbeForPlayTask(VideoPtr video, std::string playUrl, std::shared_ptr<PlayProbe> found);
    Job<> GetVideoThumbnailTask(std::string url, std::string realUrl);

    const std::unique_ptr<MediaTool> _mediaTool;
    AddressSet _probing;  // Play addresses.
    /// Play addresses whose probe found no video, each with the time from which it may be probed again. A failed
    /// probe ends its job at once, so that the worker does not keep asking after it meanwhile.
    std::mutex _unreadableLock;
    std::unordered_map<std::string, double> _unreadableUntil;  // Guarded by _unreadableLock.
    std::mutex _shownLock;
    struct Shown {
        int tiles = 0;
        double openableFrom = 0;
    };
    std::unordered_map<std::string, Shown> _shownOnTiles;  // By library address. Guarded by _shownLock.
    std::atomic<double> _listMovedAt = -std::numeric_limits<double>::infinity();
    AddressSet _processingThumbnailTaskSet;  // Library addresses.
};

}  // namespace RidizuZO
