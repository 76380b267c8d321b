#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enums/MediaEnums.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/RecordFwd.h"
#include "shares/ShareListing.h"
#include "shares/smb/JsonRPC.h"

namespace RidizuZO {
class DLNADeviceInfo;
}

/// The app's side of the DLNA control point: it starts and repeats the search for media servers, lists a container
/// of a server's content directory into the library and onto the network view, and asks a saved server whether it
/// answers. Replies come on the library's threads and wait, by request id, in a locked table until their job takes
/// them. Any thread, unless a function says otherwise.
///
/// A server chooses the addresses that it lists. Only http, https and rtsp ones are kept, for the player, the
/// subtitles and the covers alike: a listing that names a file of this machine opens nothing.
namespace RidizuZO::DLNAManager {

enum class MediaType : int { VIDEO = 0, AUDIO = 1, IMAGE = 2, CONTAINER = 3 };

struct BrowseDLNAArgs {
    std::string uuid;   ///< The server's device id.
    std::string objid;  ///< The container; "0" is the root.
    std::string controlURL;
};

struct MediaInfo {
    std::string url;
    std::string duration;    ///< "1:02:03.500".
    std::string resolution;  ///< "1920x1080".
    std::string size;        ///< Bytes.
};

struct BrowseDLNAResult {
    std::string objid;
    std::string filename;
    int type = 0;  ///< A `MediaType`.
    std::vector<MediaInfo> mediaInfos;
    std::vector<std::string> subtitleURLs;
    std::vector<std::string> audioURLs;
    std::string date;
    std::string genre, album, albumArtist;
    std::string albumArtURI;
    std::string originalTrackNumber;
};

/// How long a browse or probe waits for its answer before it gives up with the network tip.
inline constexpr double ReplyTimeoutSeconds = 60;

/// The kind of a media server, by the exact maker that it announces.
DLNADevicesType GetDeviceTypeWithProvider(std::string_view manufacturer);

/// Whether the player, the subtitle reader or the cover download may be handed this address.
bool IsPlayableAddress(std::string_view url);

/// The records of one listing, made as a browse makes them, before the library is asked about them. `location` is
/// the folder path that they are listed at. An entry that cannot be read is skipped and logged.
struct DlnaListing {
    ShareListing parts;
    std::vector<std::pair<std::string, std::vector<std::string>>> subtitles;  ///< Video address and its subtitles.
    std::vector<std::pair<std::string, std::string>> covers;                  ///< Video address and cover address.
};
DlnaListing MakeRecords(const std::vector<BrowseDLNAResult>& results, const std::string& uuid,
                        const std::string& location);

/// Lists one container. `cookie` is the folder path that the results belong to: the empty text for a PC server's
/// list of all files. Worker thread.
Job<> Browse2(BrowseDLNAArgs arguments, std::string cookie);
/// Marks a saved server online when it lists its root, else offline. Worker thread.
Job<> Detect(BrowseDLNAArgs arguments);
Handle DoDetectDevice(const DLNADeviceInfo& device);

/// The callback given with every browse and probe.
void OnBrowseResultCallback2(const char* message, std::int32_t length);

/// The library's life, which the network hub drives.
void Startup(JsonRPC::OnJsonCallbackFromNative onDeviceEvent);
void ZORVIXRefreshDLNA();
void Shutdown();
/// Stops the search and starts it again: what the hub's watchdog does while no server is found.
void Restart();

}  // namespace RidizuZO::DLNAManager
