#pragma once

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/Job.h"
#include "media/records/DirectoryFileInfo.h"

namespace RidizuZO {

class YoutubeVideoFileInfo;
class QuillcastDeviceInfo;
class QuillcastNewDirectoryInfo;

/// One page of a PC's folder, as a browse finds it.
struct PcListing {
    std::optional<RecordList> records;         ///< Absent only for a YouTube reply that names no kind of entry.
    std::optional<std::string> nextPageToken;  ///< The JSON object to send back for the next page; absent at the end.
};

/// Browses the PCs that run the PC server over its HTTP API: tells whether an address runs one, lists a PC's shared
/// folders, what they hold and every file at once, and keeps the library in step with what it finds.
///
/// The folder dictionary and the current folders belong to the main thread. A browse is a job; its requests run one
/// after the other on a thread of the pool, which also writes the library.
class NewQuillcastManager final : public SceneSingleton<NewQuillcastManager> {
public:
    /// Calls one of the two, either of which may be empty, on a thread of the pool; at once on this thread for an
    /// address that cannot be asked.
    static void DoDetectDevice(const std::string& ip, std::function<void()> onSuccess, std::function<void()> onFailure);
    /// Asks every saved PC whether it answers, and writes the answer into its row, which comes back to the lists as
    /// a change. Any thread.
    static void DetectSavedDevices();

    /// Lists a `QuillcastDeviceInfo` or a `QuillcastNewDirectoryInfo`, from the page that `pageToken` names. The
    /// job fails when the PC does not answer, or takes more than 30 s, so that the view may ask again; a task that
    /// answers late still stores what it found.
    static Job<PcListing> Browse(RecordPtr info, std::optional<std::string> pageToken = {});

    /// The body of a server's answer to a JSON `request`, or to a plain GET without one; absent on any failure.
    static std::future<std::optional<std::string>> FetchNodeInfoSync(std::string url, std::string request = {});

    /// The streams of a video that a PC relays from YouTube, whose address is "ip&&email&&video id".
    static Job<std::shared_ptr<YoutubeVideoFileInfo>> GetDetailYoutubeInfoAsync(std::string address);

    // What the listings of a browse become: records, of which the new ones are stored, one statement for each kind.
    // Each takes the reply's text and the record that was listed. Any thread but the main one.
    static RecordList handleChildNodeResponse(const std::string& reply, const RecordPtr& listed);
    static RecordList handleInnerFilesResponse(const std::string& reply, const QuillcastNewDirectoryInfo& listed);
    static RecordList handleNodes(const std::string& reply, const QuillcastNewDirectoryInfo& allFiles);

    /// The folder records of the PC that is entered, by their path below it. Main thread.
    void InitQuillcastFolderDic(const DevicePtr& device);
    void RecordQuillcastFolder(const std::string& parentPath, const std::string& name, const DirectoryPtr& folder);
    DirectoryPtr FindQuillcastFolder(const std::string& key) const;

    DirectoryPtr currentFolder;           ///< Open in the network folder view.
    DirectoryPtr currentQuillcastFolder;  ///< Open in the PC server's folder view.

private:
    void SingletonAwake() override;

    std::map<std::string, DirectoryPtr> _quillcastFolderDic;
};

}  // namespace RidizuZO
