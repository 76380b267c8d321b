/*
 * Finds, lists and looks up the PCs that run the PC server. A browse runs its requests on a pool
 * thread while a job polls for the result under a time limit. Detection asks an address on the
 * pool and calls one of two functions, which the check of the saved PCs uses to write online or
 * offline into their rows. Apart from that, a dictionary maps a folder's path below the entered PC
 * to its record; it is loaded from the library and extended as folders are recorded.
 */
#include "pcserver/NewQuillcastManager.h"

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "pcserver/PcBrowse.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcServerApi.h"
#include "pcserver/login/QuillcastLoginManager.h"
#include "platform/core/ThreadPool.h"
#include "shares/NetworkUIManager.h"

namespace RidizuZO {
namespace {

constexpr Ticks BrowseTimeout = 30 * ticks::PerSecond;

Job<PcListing> BrowseJob(RecordPtr info, std::optional<std::string> pageToken) {
    auto task = ThreadPool::Shared().Run([info, pageToken] { return PcBrowse::BrowseTask(info, pageToken); });
    const Ticks start = ticks::UtcNow();
    bool isTimedOut = false;
    co_await CM::WaitUntil([&task, &isTimedOut, start] {
        // Readiness is tested before the clock, so an answer that is there at a poll counts even
        // if the 30 s have just passed.
        if (IsReady(task)) return true;
        isTimedOut = ticks::UtcNow() - start > BrowseTimeout;
        return isTimedOut;
    });
    // Comes before the check for the timeout, so the login panel is hidden whether the browse
    // succeeded or not.
    if (QuillcastLoginManager::IsShown()) UIThread::Singleton()->Enqueue(QuillcastLoginManager::HideIfShown);
    if (isTimedOut) {
        LogHelper::Error("Quillcast Browse TimeOut, Task Status： Running");
        throw std::runtime_error("Quillcast Browse TimeOut");
    }
    co_return task.get();
}

}  // namespace

void NewQuillcastManager::SingletonAwake() {
    // The network channel's add-server menu names the kind of server; a PC is added through the PC login panel.
    NetworkUIManager::OnShowLoginUI.Subscribe(this, [](ServerKind kind, bool) {
        if (kind == ServerKind::Quillcast) QuillcastLoginManager::ShowQuilcastLoginUI();
    });
}

void NewQuillcastManager::DoDetectDevice(const std::string& ip, std::function<void()> onSuccess,
                                         std::function<void()> onFailure) {
    const std::string url = PcServerApi::Address(ip, "/scan_subtitle");
    if (!PcServerApi::IsPlayableAddress(url)) {
        LogHelper::Error("DoDetectDevice ValidQuillcast failed, URL is invalid: {}", url);
        if (onFailure) onFailure();
        return;
    }
    ThreadPool::Shared().Post([ip, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        // Both candidates belong to this lambda, so the reference stays valid while the chosen
        // function runs.
        const auto& then = PcServerApi::IsPcServer(ip) ? onSuccess : onFailure;
        if (then) then();
    });
}

void NewQuillcastManager::DetectSavedDevices() {
    DataBaseManager& library = *DataBaseManager::Singleton();
    for (const std::string_view type :
         {DeviceTable::DeviceType_Quillcast, DeviceTable::DeviceType_Quillcast_User_Customized}) {
        for (const RecordPtr& record : library.GetDevicesByType(type)) {
            const auto device = RecordCast<QuillcastDeviceInfo>(record);
            if (!device) continue;
            // The callbacks run later on another thread, so they take only the address of the row
            // and not the record.
            const std::string id = device->PathOrUrl;
            DoDetectDevice(
                device->ip.value_or(""),
                [id] { DataBaseManager::Singleton()->UpdateDeviceStatus(id, DeviceTable::Status_Online); },
                [id] { DataBaseManager::Singleton()->UpdateDeviceStatus(id, DeviceTable::Status_Offline); });
        }
    }
}

Job<PcListing> NewQuillcastManager::Browse(RecordPtr info, std::optional<std::string> pageToken) {
    // The job reads the record on a thread of the pool, so it takes a copy of its own now.
    return BrowseJob(info->DeepClone(), std::move(pageToken));
}

std::future<std::optional<std::string>> NewQuillcastManager::FetchNodeInfoSync(std::string url, std::string request) {
    return PcServerApi::FetchNodeInfoSync(std::move(url), std::move(request));
}

void NewQuillcastManager::InitQuillcastFolderDic(const DevicePtr& device) {
    // Emptied first, so that a null device or an address that cannot be parsed leaves no folders
    // of the former PC behind.
    _quillcastFolderDic.clear();
    if (!device) return;
    std::string ip;
    try {
        ip = HelperScript::ParseDirectoryInfo(device->PathOrUrl).ip;
    } catch (const std::invalid_argument& error) {
        return LogHelper::Warning("InitQuillcastFolderDic: {}", error.what());
    }
    // Reads the folder rows of all PCs and keeps those with this PC's address and a recorded path.
    // If two rows share a path, the later one stands.
    const RecordList rows = DataBaseManager::Singleton()->GetAllDirectoryByStringColumn(
        DBDirectoryTableColumn::FolderType, EnumName(FileFolderType::newQuillcast), true);
    for (const RecordPtr& row : rows) {
        const auto folder = RecordCast<QuillcastNewDirectoryInfo>(row);
        if (!folder || folder->ip != ip || folder->shortCutMap.value_or("").empty()) continue;
        _quillcastFolderDic[*folder->shortCutMap] = folder;
    }
}

void NewQuillcastManager::RecordQuillcastFolder(const std::string& parentPath, const std::string& name,
                                                const DirectoryPtr& folder) {
    // Parent "Movies" and name "Drama" give "Movies\Drama"; a top folder's key is its name alone.
    const std::string key = parentPath.empty() ? name : parentPath + '\\' + name;
    _quillcastFolderDic[key] = folder;
    // The key also goes into the folder's row, from which `InitQuillcastFolderDic` rebuilds the
    // dictionary. `folder` must not be null.
    DataBaseManager::Singleton()->UpdateDirectoryStringColumn(folder->PathOrUrl, DBDirectoryTableColumn::ShortCutMap,
                                                              key);
}

DirectoryPtr NewQuillcastManager::FindQuillcastFolder(const std::string& key) const {
    // `find` is used because `operator[]` would add an empty entry for an unknown key, and could
    // not be called in a const method.
    const auto found = _quillcastFolderDic.find(key);
    return found == _quillcastFolderDic.end() ? nullptr : found->second;
}

}  // namespace RidizuZO
