/*
 * Sends browse, delete and download requests to a native SMB library and gets its callbacks'
 * replies back to the code that waits for them. A request goes out as JSON under its own id; the
 * callback files the reply under that id in one shared set of tables, and the waiter takes it out
 * again. Browse and delete waiters are coroutines, picture downloads block a pool thread, and
 * cover downloads have no waiter, as their callback stores the picture. Browses and probes first
 * pass through a pending list that turns away equal requests. Startup registers the device
 * callbacks before discovery begins.
 */
#include "shares/smb/SMBManager.h"

#include <deque>
#include <map>

#include "browser/FileScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/enums/SmbErrorCode.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/native/smb/Brellon.h"
#include "platform/native/smb/Discovery.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkUIManager.h"
#include "shares/smb/SMBJobs.h"

namespace RidizuZO::SMBManager {
namespace {

using BrowseRequest = Request<BrowseSMBArgs>;

/// A map from request id to reply, with its own lock, held for one look-up, insert or removal.
template <class Value>
class ReplyTable {
public:
    // A second value under the same id replaces the first.
    void Put(const std::string& id, Value value) {
        std::lock_guard lock(_lock);
        _entries.insert_or_assign(id, std::move(value));
    }

    // Looks up and removes in one step under the lock, so a value is handed out once. An unknown
    // id gives nullopt, which waiters read as "not yet".
    std::optional<Value> Take(const std::string& id) {
        std::lock_guard lock(_lock);
        const auto found = _entries.find(id);
        if (found == _entries.end()) return std::nullopt;
        // Moved out before the erase, which destroys the map node that holds it.
        Value value = std::move(found->second);
        _entries.erase(found);
        return value;
    }

private:
    std::mutex _lock;
    std::map<std::string, Value> _entries;
};

struct Tables {
    std::mutex pendingLock;
    std::deque<std::shared_ptr<const BrowseRequest>> pending;  // Guarded by pendingLock.
    ReplyTable<Response<BrowseSMBResult>> responses;
    ReplyTable<Response<DeleteSMBResult>> deleteResponses;
    // The inner optional is empty for a download that failed, so a waiter can tell "failed" from
    // "no reply yet".
    ReplyTable<std::optional<std::string>> pictures;
    // The video each cover download is for, kept here because the reply carries only the request
    // id.
    ReplyTable<MediaPtr> coverVideos;
    std::mutex downloadLock;  // Lets one download at a time into the library.
};

// The object is never deleted, so no static destructor can take the locks and maps away from a
// late callback.
Tables& State() {
    static Tables* tables = new Tables;  // Replies may come while the process ends.
    return *tables;
}

void OnBrowseResultCallback(const char* message, int32_t length) {
    if (auto reply = Response<BrowseSMBResult>::Create(message, length)) State().responses.Put(reply->req_id, *reply);
    // Wakes the coroutines even when the message could not be read; a waiter that finds no reply
    // under its id goes on waiting.
    CoroutineManager::Wake();
}

void OnDeleteResultCallback(const char* message, int32_t length) {
    if (auto reply = Response<DeleteSMBResult>::Create(message, length)) {
        LogHelper::Info("OnDeleteResultCallback : {}", reply->message.value_or(""));
        State().deleteResponses.Put(reply->req_id, *reply);
    }
    CoroutineManager::Wake();
}

// Does not wake the coroutines, since DownloadPicture polls the table from a pool thread.
void OnDownloadPictureCallback(const char* message, int32_t length) {
    const auto reply = Response<DownloadSMBResult>::Create(message, length);
    if (!reply) return;
    // Files the failure too, so that DownloadPicture returns at once instead of waiting out its
    // deadline.
    if (reply->status != 0 || reply->results.empty()) return State().pictures.Put(reply->req_id, std::nullopt);
    const DownloadSMBResult& file = reply->results.front();
    // The string holds its own copy of the bytes, so the stored picture no longer depends on the
    // reply's buffer.
    State().pictures.Put(reply->req_id,
                         std::string(reinterpret_cast<const char*>(file.buffer), static_cast<size_t>(file.length)));
}

void OnDownloadCustomThumbnailCallback(const char* message, int32_t length) {
    const auto reply = Response<DownloadSMBResult>::Create(message, length);
    if (!reply || reply->status != 0 || reply->results.empty()) return;
    const auto video = State().coverVideos.Take(reply->req_id);
    const DownloadSMBResult& file = reply->results.front();
    // The video was taken before this test, so a picture that is too small still clears its table
    // entry. With the limit at 1024, a file of 1024 bytes is dropped and one of 1025 is kept.
    if (!video || file.length <= MinCoverBytes) return;
    StoreCover(*video, std::string(reinterpret_cast<const char*>(file.buffer), static_cast<size_t>(file.length)));
}

void RemovePending(const std::shared_ptr<const BrowseRequest>& request, bool succeeded) {
    bool wasThere = false;
    {
        std::lock_guard lock(State().pendingLock);
        // Compares pointers, not arguments. If this request was already swept out as stale and an
        // equal, newer one stands in the list, the newer one stays and wasThere is false.
        const auto found = std::ranges::find(State().pending, request);
        wasThere = found != State().pending.end();
        if (wasThere) State().pending.erase(found);
    }
    if (succeeded) {
        LogHelper::Info("SMB.Request {} removed while success: {}", request->req_id, wasThere);
    } else {
        LogHelper::Info("SMB.Request {} removed while exception: {}", request->req_id, wasThere);
    }
}

/// Admits a browse or probe: an equal request less than a minute old refuses it. `onFailure` follows a job that failed
/// or timed out.
Handle Admit(BrowseSMBArgs arguments, Job<> (*makeJob)(BrowseRequestPtr), std::function<void()> onFailure = {}) {
    auto request = std::make_shared<const BrowseRequest>("1.0", std::move(arguments));
    {
        // The sweep, the check and the insert share one lock, so two equal requests made at the
        // same moment cannot both get in. The scope closes before the job starts because
        // RemovePending takes the same non-recursive mutex.
        std::lock_guard lock(State().pendingLock);
        auto& pending = State().pending;
        // Sweeps out only requests equal to this one, and only past the limit: an equal request 59
        // or exactly 60 seconds old stays and refuses the new one below, while one 61 seconds old
        // is dropped and the new one goes ahead.
        const auto stale = std::erase_if(pending, [&](const auto& other) {
            return other->arguments == request->arguments &&
                   request->ticks - other->ticks > RequestTimeoutSeconds * platform::ticks::PerSecond;
        });
        if (stale > 0) LogHelper::Warning("SMB.Request timeout: {}", request->arguments.path);
        if (std::ranges::any_of(pending, [&](const auto& other) { return other->arguments == request->arguments; })) {
            LogHelper::Info("SMB.Request discard because pending: {}\\{}", request->arguments.host,
                            request->arguments.path);
            return {};
        }
        pending.push_back(request);
    }
    return CoroutineManager::StartCoroutine(makeJob(request), {.onSucceed = [request] { RemovePending(request, true); },
                                                               .onException =
                                                                   [request, onFailure](const std::exception& failure) {
                                                                       // The entry goes first, so onFailure runs when this
                                                                       // request no longer blocks an equal one. A job that
                                                                       // was stopped on purpose skips onFailure.
                                                                       RemovePending(request, false);
                                                                       if (onFailure && !CM::IsStopRequest(failure))
                                                                           onFailure();
                                                                   },
                                                               .timeout = RequestTimeoutSeconds,
                                                               .priority = CM::CoroutinePriority::Browse});
}

BrowseSMBArgs ArgumentsFor(const std::string& host, const OptionalText& user, const OptionalText& password,
                           const std::string& path, bool needSave) {
    // A missing and an empty user name both become "anonymous"; past this test, user is known to
    // hold a value.
    const std::string name = user.value_or("").empty() ? "anonymous" : *user;
    // Masks the password in every later line of the log, whoever writes it.
    if (password && password->size() >= LogHelper::MinKeywordLength) LogHelper::SetKeyword(*password);
    return {.host = host, .username = name, .password = password.value_or(""), .path = path, .needSave = needSave};
}

}  // namespace

Job<std::optional<Response<BrowseSMBResult>>> SendBrowse(BrowseRequestPtr request, bool isProbe) {
    // Shared with the pool task, which may still be in the library call after this coroutine has
    // been timed out and its frame is gone.
    auto sent = std::make_shared<std::atomic<int>>(0);  // 0 while sending, 1 accepted, -1 refused.
    if (isProbe) {
        LogHelper::Info("SMB.DetectRequest Sent: {}", request->req_id);
    } else {
        LogHelper::Info("SMB.Request Sent: {}", request->req_id);
    }
    if (isProbe) LogHelper::Info("SMB.DetectRequest Sent ciphertext: {}", MaskCredentials(request->ToJson()));
    // The library call runs on a pool thread, so the coroutine is not held up while the request is
    // being sent.
    platform::ThreadPool::Shared().Post([request, sent] {
        *sent = BrowseSambaFolder2(request->ToJson().c_str(), OnBrowseResultCallback) != 0 ? 1 : -1;
    });
    std::optional<Response<BrowseSMBResult>> reply;
    co_await CM::WaitUntil([&] {
        // A reply that arrives before the library call returns simply stays in the table until a
        // later pass.
        if (*sent == 0) return false;
        if (*sent < 0) {
            if (isProbe) {
                LogHelper::Error("Arguments invalid");
            } else {
                LogHelper::Warning("SMB.Request Arguments invalid");
            }
            // Ends the wait with reply still empty, which is how the caller learns of the refusal.
            return true;
        }
        reply = State().responses.Take(request->req_id);
        return reply.has_value();
    });
    co_return reply;
}

// Works as SendBrowse does, but sets no time limit of its own: once accepted, it waits until a
// reply with this id arrives.
Job<std::optional<Response<DeleteSMBResult>>> SendDelete(std::shared_ptr<const Request<DeleteSMBArgs>> request) {
    auto sent = std::make_shared<std::atomic<int>>(0);
    LogHelper::Info("SMB.DeleteRequest Sent: {}", request->req_id);
    platform::ThreadPool::Shared().Post(
        [request, sent] { *sent = DeleteSMBFile(request->ToJson().c_str(), OnDeleteResultCallback) != 0 ? 1 : -1; });
    std::optional<Response<DeleteSMBResult>> reply;
    co_await CM::WaitUntil([&] {
        if (*sent == 0) return false;
        if (*sent < 0) {
            LogHelper::Error("Arguments invalid");
            return true;
        }
        reply = State().deleteResponses.Take(request->req_id);
        return reply.has_value();
    });
    co_return reply;
}

void StartCoverDownload(const DownloadSMBArgs& file, const MediaPtr& video) {
    const Request<DownloadSMBArgs> request("1.0", file);
    // Must come before the post: the callback drops a picture whose id has no video in the table.
    State().coverVideos.Put(request.req_id, video);
    platform::ThreadPool::Shared().Post(
        [json = request.ToJson()] { Download(json, OnDownloadCustomThumbnailCallback); });
}

Handle DoBrowseSMBFolder(const std::string& ip, const OptionalText& user, const OptionalText& password,
                         const std::string& folderPath, bool needSave) {
    LogHelper::Info("BrowseSambaFolder device:{} folderName:{}", ip, folderPath);
    // Handed to Admit as a copy. Moving it there could empty it before ListingPath reads it, as
    // the order in which call arguments are evaluated is not fixed.
    BrowseSMBArgs arguments = ArgumentsFor(ip, user, password, folderPath, needSave);
    // No answer in time is a failed listing too: the folder view says so rather than showing an empty folder.
    return Admit(arguments, BrowseJob, [path = ListingPath(arguments)] {
        FileScrollViewManager::ReportListingFailed(ScrollViewType::NetworkDirectory, path);
    });
}

Handle DoDetectDevice(const SMBDeviceInfo& device) {
    // Probes through the share that SMB servers use for inter-process communication, so no folder
    // name is needed. It passes no onFailure, so a failed probe reports nothing to the folder
    // view.
    return Admit(ArgumentsFor(device.PathOrUrl, device.Username, device.Password, "IPC$", false), DetectJob);
}

// Counts browses and probes together; deletes and downloads never enter this list.
int PendingRequestCount() {
    std::lock_guard lock(State().pendingLock);
    return static_cast<int>(State().pending.size());
}

// Each result ends in a slash so it can go straight before the login or host. Any other dialect
// adds nothing to the URL.
std::string DialectFolder(SMBVersionCode dialect) {
    switch (dialect) {
        case SMBVersionCode::SMB1: return "v1/";
        case SMBVersionCode::SMB2_02: return "v202/";
        case SMBVersionCode::SMB2_10: return "v210/";
        case SMBVersionCode::SMB3_00: return "v300/";
        case SMBVersionCode::SMB3_02: return "v302/";
        case SMBVersionCode::SMB3_11: return "v311/";
        default: return "";
    }
}

// Joins with forward slashes: "films\new" and "a.mkv" give "films/new/a.mkv". An empty folder
// gives the file name alone, without a leading slash.
std::string GetSMBSubfolderPath(const std::string& folderPath, const std::string& fileName) {
    std::string path = folderPath.empty() ? fileName : folderPath + "/" + fileName;
    std::ranges::replace(path, '\\', '/');
    return path;
}

std::string GetSMBVideoFileUrl(SMBVersionCode dialect, const std::string& host, const std::string& folderPath,
                               const std::string& fileName, const OptionalText& user, const OptionalText& password) {
    const std::string login = user ? *user + ":" + password.value_or("") + "@" : "";
    return "smb://" + DialectFolder(dialect) + login + host + "/" + GetSMBSubfolderPath(folderPath, fileName);
}

void Download(const std::string& requestJson, JsonRPC::OnJsonCallbackFromNative callback) {
    std::lock_guard lock(State().downloadLock);
    DownloadSMBFileAsync2(requestJson.c_str(), callback);
}

// Occupies one pool thread until the reply or the deadline. The future holds nullopt both for a
// failed download and for one that timed out.
std::future<std::optional<std::string>> DownloadPicture(const DownloadSMBArgs& file) {
    return platform::ThreadPool::Shared().Run([file]() -> std::optional<std::string> {
        const Request<DownloadSMBArgs> request("1.0", file);
        Download(request.ToJson(), OnDownloadPictureCallback);
        // Starts after Download returns, so time spent queuing for the download lock does not
        // count. The steady clock keeps a change of system time from moving the deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(RequestTimeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // The outer optional says a reply has come; what is returned is the inner one, which
            // may be empty.
            if (auto bytes = State().pictures.Take(request.req_id)) return *bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        LogHelper::Warning("SMB download timed out: {}", file.path);
        return std::nullopt;
    });
}

void Startup(JsonRPC::OnAddSMBDevice onAdd, JsonRPC::OnRemoveDevice onRemove) {
    SetAddSambaDeviceCallback(onAdd);
    SetRemoveSambaDeviceCallback(onRemove);
    const int port = PlayerPrefsSetting::GetSmbDiscoveryPort();
    // Outside 1 to 65535 discovery is not started, though the callbacks stay registered. The cast
    // below would otherwise wrap, turning 65536 into 0.
    if (port <= 0 || port > 65535) return;
    platform::smb::Discovery::Instance().SetPort(static_cast<uint16_t>(port));
    ZORVIXStartupSamba();
}

// The leading colons in the body pick the global library function; without them the name would
// mean this function, which would call itself without end.
void ZORVIXRefreshSamba() {
    ::ZORVIXRefreshSamba();
}

// Leaves the tables alone; pending entries still go when their own jobs end.
void Shutdown() {
    ::ZORVIXShutdownSamba();
}

}  // namespace RidizuZO::SMBManager
