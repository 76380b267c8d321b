#pragma once

#include <map>

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// A server that the user can browse. `PathOrUrl` is its device id: an address, a UUID or a server URL.
class NetworkDeviceInfo : public BaseFileInfo {};

/// A server's user name and password, in the clear. They exist in this form only in memory.
struct LoginFields {
    OptionalText Username;
    OptionalText Password;
    bool IsNeedToSave = false;  ///< The user chose to have them remembered.
};

class SMBDeviceInfo final : public RecordOf<SMBDeviceInfo, NetworkDeviceInfo>, public LoginFields {
public:
    void Set(const BaseFileInfo& source) override;

    SMBVersionCode VersionCode = SMBVersionCode::UNDEFINED;  ///< The dialect agreed in this run.
};

class WebDavDeviceInfo final : public RecordOf<WebDavDeviceInfo, NetworkDeviceInfo>, public LoginFields {
public:
    void Set(const BaseFileInfo& source) override;
};

/// A server whose folders are reached by object id. It remembers the ids of the folders seen so far, by their path
/// below the server, with segments joined by backslashes. Neither `Set` nor a clone takes them along.
class DlnaPathMap {
public:
    explicit DlnaPathMap(std::string rootPath = "") : _rootPath(std::move(rootPath)), _ids{{_rootPath, "0"}} {}
    DlnaPathMap(const DlnaPathMap& other) : DlnaPathMap(other._rootPath) {}
    DlnaPathMap& operator=(const DlnaPathMap&) = delete;

    void AddDLNAPath2ItemID(std::string path, std::string itemId);
    OptionalText GetItemIDByDLNAPath(std::string_view path) const;

    /// What a pinned folder stores to be reopened directly: each segment and the id up to it, as in "A\7\B\9\".
    std::string GetDLNAPath2ItemIDMapStr(std::string_view path) const;
    /// Takes such a text back in.
    void AddDLNAPaths2ItemIDs(std::string_view mapText);

private:
    std::string _rootPath;
    std::map<std::string, std::string, std::less<>> _ids;
};

class DLNADeviceInfo final : public RecordOf<DLNADeviceInfo, NetworkDeviceInfo>, public DlnaPathMap {
public:
    void Set(const BaseFileInfo& source) override;

    OptionalText controlURL;  ///< Of its content directory.
    OptionalText Manufacturer;
};

/// The tile shown while discovery runs.
class SearchingDeviceInfo final : public RecordOf<SearchingDeviceInfo, NetworkDeviceInfo> {
public:
    SearchingDeviceInfo();
};

}  // namespace RidizuZO
