#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "foundation/enums/MediaEnums.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/RecordFwd.h"
#include "shares/smb/JsonRPC.h"

namespace RidizuZO {
class SMBDeviceInfo;
}

/// The app's side of the SMB client library: it admits requests, sends them from pool tasks, keeps the replies by
/// request id in locked tables until their jobs take them, and runs the browse, probe and delete jobs on the worker
/// thread. Scene objects are reached only through UIThread. Any thread, unless a function says otherwise.
///
/// Play addresses hold no credentials: "smb://v311/10.0.0.5/Films/a.mkv". The login travels in the record's `User`
/// and `Password` and in the device row, and goes into a request only as it is made.
namespace RidizuZO::SMBManager {

/// Lists a folder, or with the path "IPC$" the shares, into the library and onto the network view. An empty handle
/// when an equal request (same host, login and path) is still pending.
Handle DoBrowseSMBFolder(const std::string& ip, const OptionalText& user, const OptionalText& password,
                         const std::string& folderPath, bool needSave);

/// Marks a saved server online or offline by asking for its shares.
Handle DoDetectDevice(const SMBDeviceInfo& device);

/// Removes each file from its server, and then its row. Queue it with priority `UpdateUIPos`. A file that is not
/// removed keeps its row, and one tip tells of all that failed.
Job<> DeleteSmbFile(std::vector<MediaPtr> files);

/// What the user sees of a failed browse. Main thread.
void OnSambaError(const BrowseSMBArgs& arguments, std::uint32_t status, const OptionalText& message, bool isAnonymous);

/// The path below the host with '/' between its parts.
std::string GetSMBSubfolderPath(const std::string& folderPath, const std::string& fileName);
/// The stored address of a file. With a login, the form that one request takes: never store or log it.
std::string GetSMBVideoFileUrl(SMBVersionCode dialect, const std::string& host, const std::string& folderPath,
                               const std::string& fileName, const OptionalText& user = std::nullopt,
                               const OptionalText& password = std::nullopt);
/// "v311/" for SMB 3.1.1; empty for a dialect that has no folder.
std::string DialectFolder(SMBVersionCode dialect);

/// Hands a download request to the library, one at a time. Blocks; call it from a pool thread.
void Download(const std::string& requestJson, JsonRPC::OnJsonCallbackFromNative callback);

/// The whole file, or nothing when the download fails or takes more than a minute.
std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file);

/// The library's life, which the network hub drives. Main thread.
void Startup(JsonRPC::OnAddSMBDevice onAdd, JsonRPC::OnRemoveDevice onRemove);
void ZORVIXRefreshSamba();
void Shutdown();

/// For tests: how many browse or probe requests are admitted and not yet ended.
int PendingRequestCount();

}  // namespace RidizuZO::SMBManager
