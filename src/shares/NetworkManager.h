#pragma once

#include <string>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

class SMBDeviceInfo;
class WebDavDeviceInfo;

/// Knows which network server, and which PC server, is being browsed. Until one is entered there is none.
///
/// A folder view's path is the device id and then each folder behind a backslash. Main thread.
class NetworkManager final : public SceneSingleton<NetworkManager> {
public:
    const DevicePtr& CurDeviceInfo() const { return _curDeviceInfo; }
    void SetCurDeviceInfo(DevicePtr device) { _curDeviceInfo = std::move(device); }
    const DevicePtr& CurQuillcastDevice() const { return _curQuillcastDevice; }
    /// Whether the network channel shows its list of servers, rather than the folders of one.
    bool IsDeviceInterface() const { return _isDeviceInterface; }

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

    /// The path below the device of the network folder view, and of the PC server's. Empty at the root.
    static std::string GetRelativeNetworkPath();
    static std::string GetQuillcastFilesRelativePath();
    /// Note the object id of a folder in the one that is on show.
    void RecordDLNAServerID(const std::string& folderName, const std::string& itemId);
    void RecordQuillcastFilesDLNAServerID(const std::string& folderName, const std::string& itemId);

    /// Fill a missing login from the library. An SMB server without one is entered anonymously.
    static void DoGetKeyStore(SMBDeviceInfo& device);
    static void DoGetWebDavKeyStore(WebDavDeviceInfo& device);
    /// False, and the login panel is asked for, when the address names another user than the one who is signed in.
    bool JudgeCurrentVideoCanUse(const std::string& url) const;

private:
    DevicePtr _curDeviceInfo;
    DevicePtr _curQuillcastDevice;
    bool _isDeviceInterface = true;
    bool _isQuillcastFilesShown = false;
};

}  // namespace RidizuZO
