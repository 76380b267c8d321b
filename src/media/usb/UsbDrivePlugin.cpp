/*
 * Connects the native USB plug-in to the media library. Status changes and listings arrive on the
 * plug-in's thread and are queued to the main thread, where they update the partition map and the
 * list of view paths being browsed, both under one lock because other threads may read them. A
 * ready status reads the partitions, a folder request marks its view path as being browsed, and
 * the answering listing starts the job that stores it. The mark goes when that job ends or when
 * the folder proves unreadable.
 */
#include "media/usb/UsbDrivePlugin.h"

#include <algorithm>

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/records/UsbRecords.h"
#include "media/usb/UsbListingJob.h"
#include "platform/native/usb/UsbPlugin.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

constexpr std::uint16_t FirstHttpPort = 8080;

/// Hands a message of the plug-in's thread to the component, on the main thread.
template <class Message>
std::function<void(Message)> OnMainThread(void (UsbDrivePlugin::*handler)(Message)) {
    // Captures only the member pointer and looks the component up when the queued call runs, so a
    // message for which there is no component by then is dropped. The inner lambda is `mutable` so
    // that the message can be moved into the handler instead of copied.
    return [handler](Message message) {
        UIThread* mainThread = UIThread::Singleton();
        if (!mainThread) return;
        mainThread->Enqueue([handler, message = std::move(message)]() mutable {
            if (UsbDrivePlugin* bridge = UsbDrivePlugin::Singleton()) (bridge->*handler)(std::move(message));
        });
    };
}

}  // namespace

UsbDrivePlugin::UsbDrivePlugin() = default;

UsbDrivePlugin::~UsbDrivePlugin() = default;

void UsbDrivePlugin::SingletonAwake() {
    _plugin = std::make_unique<UsbPlugin>(
        UsbPlugin::Listener{.onStatus = OnMainThread(&UsbDrivePlugin::AndroidPlugin_SetUsbDriveStatus),
                            .onListing = OnMainThread(&UsbDrivePlugin::AndroidPlugin_ReceiveUsbDirectoryPath)},
        FirstHttpPort);
}

void UsbDrivePlugin::SingletonDestroy() {
    // Leaves `_plugin` null, so the methods that dereference it must not run after this.
    _plugin.reset();
}

std::map<int, UsbDrivePlugin::PartitionInfo> UsbDrivePlugin::PartitionMap() const {
    // The copy is made under the lock, so the caller can walk it while another drive's partitions
    // replace the map. The `Info` pointers in it still lead to the shared records.
    const std::scoped_lock guard(_lock);
    return _partitionMap;
}

std::optional<UsbDrivePlugin::PartitionInfo> UsbDrivePlugin::FindPartition(int index) const {
    const std::scoped_lock guard(_lock);
    const auto entry = _partitionMap.find(index);
    if (entry == _partitionMap.end()) return std::nullopt;
    return entry->second;
}

bool UsbDrivePlugin::IsBrowseing(const std::string& viewPath) const {
    const std::scoped_lock guard(_lock);
    return std::ranges::find(_isBrowseingList, viewPath) != _isBrowseingList.end();
}

void UsbDrivePlugin::EndBrowsing(const std::string& viewPath) {
    const std::scoped_lock guard(_lock);
    const auto entry = std::ranges::find(_isBrowseingList, viewPath);
    // Takes out one occurrence only: a folder asked for twice is in the list twice and counts as
    // browsed until both listings are done. A path that is not there is no error, since the list
    // may have been emptied while a job was still running.
    if (entry != _isBrowseingList.end()) _isBrowseingList.erase(entry);
}

void UsbDrivePlugin::Clear() {
    const std::scoped_lock guard(_lock);
    _partitionMap.clear();
    _isBrowseingList.clear();
}

void UsbDrivePlugin::AndroidPlugin_GetUsbPermission() {
    // The initial status is DETACH, so the first call passes.
    if (_status != UsbDriveStatus::DETACH && _status != UsbDriveStatus::NOTGRANT) {
        return LogHelper::Error("UsbDrivePlugin: AndroidPlugin_GetUsbPermission-Start GetUsbPermission Failed");
    }
    LogHelper::Info("UsbDrivePlugin: AndroidPlugin_GetUsbPermission-Start GetUsbPermission");
    _plugin->GetUsbPermission();
}

void UsbDrivePlugin::AndroidPlugin_SetUsbDriveStatus(UsbDriveStatus status) {
    // `exchange` gives the former status in the same step, which lets a repeated DETACH end here
    // without an event. Other repeats are handled in full: a second SUCCESS reads the partitions
    // again.
    const UsbDriveStatus before = _status.exchange(status);
    LogHelper::Warning("UsbDrivePlugin: AndroidPlugin_SetUsbDriveStatus-SetStatus: {}", status);
    if (status == UsbDriveStatus::DETACH && before == UsbDriveStatus::DETACH) return;

    // This order lets listeners look partitions up during either event, while `usbDriveStatus()`
    // already gives the new value.
    if (status == UsbDriveStatus::SUCCESS) AndroidPlugin_GetPartitionInfo();
    OnUsbStatusChanged.Raise(status);
    if (status == UsbDriveStatus::DETACH) Clear();
}

void UsbDrivePlugin::AndroidPlugin_GetPartitionInfo() {
    DataBaseManager& library = *DataBaseManager::Singleton();
    const std::vector<UsbPartition> answer = _plugin->GetPartitionInfo();
    // The drive may have gone again since it was reported ready.
    if (answer.empty()) LogHelper::Error("UsbDrivePlugin: AndroidPlugin_GetPartitionInfo Failed");
    // Filled apart from the member and moved in at the end, so the library calls run without the
    // lock and readers see either the old map or the complete new one. An empty answer therefore
    // empties the map too.
    std::map<int, PartitionInfo> partitions;
    for (const auto& [index, label, port] : answer) {
        const auto root = std::make_shared<USBPartitonInfo>();
        const std::string name = fmt::format("{}_{}", label, index);
        root->PathOrUrl = fmt::format("{}/{}", UsbScheme, name);
        root->SetFileName(name);
        root->FormatedName = label;
        root->Location = "";
        if (!library.HasDirectory(root->PathOrUrl)) library.InsertDirectory(*root);
        partitions[index] = {index, label, std::to_string(port), root};
        LogHelper::Warning("UsbDrivePlugin: AndroidPlugin_GetPartitionInfo - Index: {}, Label: {}, Port: {}", index,
                           label, port);
    }
    const std::scoped_lock guard(_lock);
    _partitionMap = std::move(partitions);
    _isBrowseingList.clear();
}

void UsbDrivePlugin::AndroidPlugin_GetUsbFileByDirectory(const std::string& directory, int index,
                                                         const std::string& viewPath) {
    // An unknown index returns before the path is marked, so no mark is left behind. The lookup
    // takes `_lock` itself and must stay outside the block below, as the mutex is not recursive.
    if (!FindPartition(index)) return LogHelper::Error("UsbDrivePlugin: Exception - No Index, index : {}", index);
    {
        const std::scoped_lock guard(_lock);
        _isBrowseingList.push_back(viewPath);
    }
    if (_status != UsbDriveStatus::SUCCESS) {
        return LogHelper::Error("UsbDrivePlugin: AndroidPlugin_GetUsbFileByDirectory Failed");
    }
    LogHelper::Info("UsbDrivePlugin: AndroidPlugin_GetUsbFileByDirectory, path : {}", directory);
    _plugin->GetUsbFileByDirectoryPath(directory, index);
}

void UsbDrivePlugin::AndroidPlugin_ReceiveUsbDirectoryPath(UsbListing listing) {
    LogHelper::Info("UsbDrivePlugin: AndroidPlugin_ReceiveUsbDirectoryPath Start");
    // The partition may have gone between the request and its answer. What is found is a copy, so
    // a later change of the map does not affect the port given to the job.
    const std::optional<PartitionInfo> partition = FindPartition(listing.index);
    if (!partition) {
        return LogHelper::Error(
            "UsbDrivePlugin: AndroidPlugin_ReceiveUsbDirectoryPath PartitionDictionary.TryGetValue Failed : {}",
            listing.index);
    }
    const std::string& partitionName = partition->Info->FileName();
    // Rebuilds the view's path: partition "MOVIES_1" and folder "/Films" give "/MOVIES_1/Films".
    // It has to equal the `viewPath` of the request, or `EndBrowsing` will not find the mark.
    const std::string location = "/" + partitionName + listing.directoryPath;
    if (!listing.isReadable) {
        LogHelper::Error("UsbDrivePlugin: the folder cannot be read: {}", location);
        EndBrowsing(location);
        if (TipsManager* tips = TipsManager::Singleton())
            tips->ShowTips("USB Error"_term, TipsManager::TipLevel::Error);
        return;
    }
    LogHelper::Warning(
        "UsbDrivePlugin: AndroidPlugin_ReceiveUsbDirectoryPath Message: Index : {}, Port:{}, locationToDB:{}, "
        "directoryCount:{}, videoAndPicture:{}",
        listing.index, partition->Port, location, listing.directories.size(), listing.files.size());

    const auto succeeded = [this, location] {
        // Queued behind the entries, so that the view never shows an empty folder in between.
        UIThread::Singleton()->Enqueue([this, location] { EndBrowsing(location); });
        LogHelper::Warning("UsbDrivePlugin: DealUSBFileToDB Success : {}", location);
    };
    // The job takes its arguments by value because it runs on after this call has returned and the
    // local `partition` is gone. A failure ends the browsing directly, without the queue, as there
    // are no entries to wait for and the lock allows it from any thread.
    CoroutineManager::StartCoroutine(DealUSBFileToDB(std::move(listing), partitionName, partition->Port),
                                     {.onSucceed = succeeded,
                                      .onException = [this, location](const std::exception&) { EndBrowsing(location); },
                                      .priority = CoroutinePriority::Browse});
}

}  // namespace RidizuZO
