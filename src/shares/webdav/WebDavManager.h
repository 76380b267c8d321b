#pragma once

#include <atomic>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/core/Event.h"
#include "shares/webdav/WebDavClient.h"

namespace RidizuZO {

class WebDavDeviceInfo;

/// What a listing asks of the WebDAV login panel. The panel follows these events, so that the listing need not know
/// it; the flags are the panel's and are read from any thread.
struct WebDavLoginEvents {
    /// With true, the add-server form; with false, the credentials form.
    static inline Event<bool> OnShow;
    static inline Event<> OnHide;
    /// With true, the credentials form; with false, back to the server form.
    static inline Event<bool> OnPasswordAnimation;
    static inline Event<bool> OnLoading;

    static inline std::atomic<bool> isWebDavLoginUIShow = false;
    static inline std::atomic<bool> IsAdvanceMode = false;
};

/// Lists the folders of WebDAV servers into the library and onto the network folder view, and probes saved servers.
/// It keeps no state: the credentials of a listing travel with it, into the device row and into the records, and
/// never into an address. Any thread; what touches the interface is queued to the main thread.
class WebDavManager final : public SceneSingleton<WebDavManager> {
public:
    /// One folder: `address` is the scheme and authority of the view's path, `folderName` the rest, unescaped. Runs
    /// on a pool thread; the outcome shows through the login panel, tips and the folder view.
    static void BrowseWebDavServer(std::string serverName, std::string serverAddress, std::string address,
                                   std::string folderName, bool needSave, std::string userName, std::string password);
    /// The same, on the caller's thread. For the pool task above, and for tests.
    static void BrowseNow(const std::string& serverName, const std::string& serverAddress, const std::string& address,
                          const std::string& folderName, bool needSave, const std::string& userName,
                          const std::string& password);

    /// Stores what a successful listing holds. Throws when an entry lacks its time or length; rows written until
    /// then stay.
    static void HandleResult(const std::string& serverName, const WebDav::PropfindResponse& response,
                             const std::string& serverAddress, const std::string& address,
                             const std::string& folderName, bool needSave, const std::string& userName,
                             const std::string& password);

    /// Marks a saved server online when it answers, even with 401, and offline when it answers otherwise.
    static void DoDetectDevice(const WebDavDeviceInfo& device);
    /// The same, on the caller's thread.
    static void DetectNow(const WebDavDeviceInfo& device);

    /// Main thread.
    static void HandleWebDavLoginError();

    /// The file's address: scheme, host, the port unless it is the scheme's own, and the path below the server.
    static std::string GetWebDavVideoFileUrl(const std::string& serverPart, const std::string& folderName,
                                             const std::string& name);
    static std::string GetWebDavSubfolderPath(const std::string& folderName, const std::string& name);
    /// A folder view's path cut into the scheme and authority, and the rest without its leading '/'.
    static std::pair<std::string, std::string> SplitViewPath(const std::string& path);
    /// The address of a listing's request: each part of the folder escaped.
    static std::string RequestUrl(const std::string& address, const std::string& folderName);

    /// Bounds each request. Its answer is reported as a failure.
    static inline std::chrono::milliseconds Timeout = std::chrono::seconds(30);
};

}  // namespace RidizuZO
