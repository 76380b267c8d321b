#pragma once

#include <deque>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/enums/MediaEnums.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/RecordFwd.h"
#include "platform/scene/Routine.h"

namespace RidizuZO {

class DLNADeviceInfo;
class SMBDeviceInfo;
class WebDavDeviceInfo;

/// The hub of the network shares. It starts the native SMB and DLNA libraries on its first frame, and the cast
/// receivers when casting is allowed, and writes what discovery finds into the device table; a watchdog thread starts
/// the DLNA search again every 30 s while no media server is online, which leaves the renderer as it is. It knows
/// which server, and which PC server, is being browsed, keeps every listed folder's library rows in step with the
/// server, and fetches the covers that media servers announce, one at a time.
///
/// A folder view's path is the device id and then each folder behind a backslash. Main thread, except where a
/// function says otherwise; the current devices are locked, since browse jobs read them on the worker thread.
class NetworkManager final : public SceneSingleton<NetworkManager> {
public:
    /// Any thread.
    DevicePtr CurDeviceInfo() const;
    void SetCurDeviceInfo(DevicePtr device);
    /// Any thread.
    DevicePtr CurQuillcastDevice() const;
    void ResetCurrentDevice() { SetCurDeviceInfo(nullptr); }
    /// Whether the network channel shows its list of servers, rather than the folders of one.
    bool IsDeviceInterface() const { return _isDeviceInterface; }
    void SetIsDeviceInterface(bool isDeviceInterface) { _isDeviceInterface = isDeviceInterface; }

    /// Null keeps the device that is current; with none current, nothing happens.
    void EnterNetworkDevice(const DevicePtr& device);
    /// Opens a folder, given by its path below the device. At the root its address holds no backslash.
    void EnterNetworkDirectory(const DevicePtr& device, const std::string& folderPath, const std::string& folderUrl);
    /// Opens the view's path, which must lie on the device.
    void EnterNetworkDirectory(const DevicePtr& device, const std::string& currentPath);
    void BackToQuillcastSelectPage() { EnterQuillcastSelectPage(nullptr); }
    /// Null keeps the PC server that is current.
    void EnterQuillcastSelectPage(const DevicePtr& device);
    /// Opens the files of the current PC server at the tab of all files, and reads them.
    void EneterQuillcastFiles();
    /// Leaves the PC server for the list of them.
    void BackToQuillcastScrollView();
    /// Whether the files of the current PC server are on show, rather than its page of choices.
    bool IsQuillcastFilesShown() const { return _isQuillcastFilesShown; }

    /// The path below the device of the network folder view, and of the PC server's. Empty at the root. Any thread.
    static std::string GetRelativeNetworkPath();
    static std::string GetQuillcastFilesRelativePath();
    /// The relative path, or "IPC$" at the root: what an SMB browse asks for.
    static std::string GetSMBNetworkPath();
    /// Note the object id of a folder in the one that is on show.
    void RecordDLNAServerID(const std::string& folderName, const std::string& itemId);
    void RecordQuillcastFilesDLNAServerID(const std::string& folderName, const std::string& itemId);
    /// The object id recorded for the folder on show: "0" at the root, none when it was never recorded. Any thread.
    static OptionalText GetDLNANetworkPath();
    static OptionalText GetQuillcastFilesDLNANetworkPath();
    /// Lists a container into the view that shows it. An empty handle when that view has no folder.
    Handle DoBrowseDLNAFolder(const std::string& objectId, const DLNADeviceInfo& device);

    /// A media server found or gone, as the DLNA library tells it: the device row's name, kind, description, maker and
    /// icon, and its online state. A PC that announces itself so is asked whether it runs the PC server. On the
    /// library's thread.
    static void OnDLNADeviceHandlerCallback(const char* message, int32_t length);

    /// A video's cover to fetch from a media server. Any thread.
    void EnqueueDlnaThumbnail(std::string mediaUrl, std::string thumbnailUrl);
    /// How often the watchdog looks whether a media server is online.
    static constexpr int DaemonIntervalMs = 30000;

    /// Fill a missing login from the library. An SMB server without one is entered anonymously.
    static void DoGetKeyStore(SMBDeviceInfo& device);
    static void DoGetWebDavKeyStore(WebDavDeviceInfo& device);
    /// Whether the login panel's credentials are to be remembered, and that they were typed.
    void SetSMBLoginSettings(bool remember, bool typed);
    /// False, and the login panel is asked for, when the record belongs to another user than the one signed in. A
    /// record without a user, as the library's rows are, may play.
    bool JudgeCurrentVideoCanUse(const std::string& url, const OptionalText& user = std::nullopt) const;
    /// After a refused login: the credentials form, or the add-server form's slide to it.
    static void LoginErrorUIShow();

    /// Makes the library's rows at `folderPath` what the server listed there. The media rows that the browse found new
    /// are written with the folder's listing, in one transaction; the caller shows the listing whole, so the rows that
    /// only echo it are not reported to the lists. Any thread; runs its statements on the caller's.
    static void DealNetworkFileToDB2(const RecordList& all, const std::vector<std::string>& videoUrls,
                                     const std::vector<std::string>& pictureUrls,
                                     const std::vector<DirectoryPtr>& folders, const std::string& folderPath,
                                     VideoType videoType, FileFolderType folderType,
                                     std::span<const VideoPtr> newVideos = {},
                                     std::span<const PicturePtr> newPictures = {});

private:
    void SingletonAwake() override;
    void OnEnable() override;
    void Update() override;
    void SingletonDestroy() override;

    static void DLNADaemon(std::stop_token stop, int intervalMs);
    platform::Routine CheckNetWorkState();
    platform::Routine DownloadNetworkThumbnailCoroutine();
    Job<> GetDlnaCustomThumbnailTask(std::string mediaUrl, std::string thumbnailUrl);

    std::jthread _daemonThread;
    platform::RoutineHandle _downloadThumbnailCoroutine;
    std::mutex _thumbnailLock;  // Guards the queue and the set below, each for one step.
    std::deque<std::pair<std::string, std::string>> _dlnaThumbnailQueue;  ///< Media address and cover address.
    std::set<std::string> picHttpConcurrentSet;
    static constexpr std::size_t picHttpConcurrentLimit = 1;

    mutable std::mutex _lock;  // Guards the two devices below.
    DevicePtr _curDeviceInfo;
    DevicePtr _curQuillcastDevice;
    bool _isDeviceInterface = true;
    bool _isNetworkRegistered = false;
    bool _isCastingChecked = false;  // Whether the cast receivers were started, if casting is allowed.
    bool _isLoginFromKeyboard = false;
    bool _isQuillcastFilesShown = false;
};

}  // namespace RidizuZO
