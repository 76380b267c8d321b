#pragma once

#include <mutex>

#include "browser/lists/FileScrollView.h"
#include "shares/NetworkDeviceInfo.h"

namespace RidizuZO {

class BreadcrumbTrail;
struct BreadcrumbData;

/// The servers of the network channel: those of the device table that are online and the older PCs that the search
/// found, in a fixed order by kind and then by name. Saved servers are probed whenever the list is read, and the list
/// follows the table live.
class NetWorkDeviceScrollView final : public FileScrollView {
public:
    explicit NetWorkDeviceScrollView(Slots slots);

    void SetFileListFromDB() override;
    void SetFileListFromDBAndUpdate() override;
    void SetNeedShowList(bool isNeedShowImageBackGround) override;
    bool IsLoading() const override;
    /// Marks every server offline and asks each again; they come back as they answer. Only on the device list.
    void RefreshAllDevice();

    /// Legacy PC servers, then PC servers, WebDAV, DLNA and SMB, each by name in natural order.
    static RecordList OrderDevices(const RecordList& devices);

private:
    void Awake() override;
    bool AcceptsInsert(const UpdateInfo& change) const override;
    void TakeChange(const UpdateInfo& change) override;
    void Update() override;
    void ShowImageBackGround(bool isShow) override;

    /// For as long as a search of the network may still bring servers, the list ends in a searching tile; with no
    /// server yet, the view says so in its middle, as an empty view does.
    bool IsSearching() const;
    void ShowSearching();

    double _loadingUntil = 0;
    double _searchingUntil = 0;
    bool _isListStale = false;  ///< Devices came or went since the list was last arranged.
    const RecordPtr _searching = std::make_shared<SearchingDeviceInfo>();
    Ref<SceneObject> _searchingNotice;  // Made by the template as "SearchingNotice"; may be missing.
};

/// One folder of a network server. It shows what the library holds for the folder at once, then lists the folder
/// from the server, whose answer replaces the list. Its path is the device id and then each folder behind a
/// backslash; empty while the device list shows.
class NetworkDirectoryScrollView final : public FileScrollView {
public:
    NetworkDirectoryScrollView(Slots slots, BreadcrumbTrail& trail);

    /// Any thread.
    std::optional<std::string> GetCurrentPath() const override;
    std::optional<std::string> GetCurrentPathInDataBase() const override;
    void SetCurrentPath(const std::string& path) override;
    void SetFileListFromDBAndUpdate() override;
    void SetFileListFromDB() override;
    void HandleScrollViewDisplay() override;

private:
    void Awake() override;
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }
    void TakeChange(const UpdateInfo& change) override;
    void OnBreadcrumbChosen(const BreadcrumbData& crumb);
    void SetBreadcrumb(const std::string& path);
    void ReadFolder(bool thenBrowse);
    /// Lists the PC's folder that the path names, the PC itself at its root.
    void BrowsePc(const DevicePtr& device, const std::string& path);

    Ref<BreadcrumbTrail> _breadcrumbTrail;
    mutable std::mutex _pathLock;  // Guards _currentFilePath.
    std::string _currentFilePath;
};

}  // namespace RidizuZO
