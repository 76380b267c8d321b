/*
 * Lists the PCs that can be reached and keeps the list current while the Quillcast channel is on
 * show. A read probes the saved PCs; later answers arrive through DealUpdateInfo, and older PCs
 * through an event of their own. Both ways lead to TakeDevice, which stores the record in _list,
 * and NeedShowDevices then picks and orders what is seen. Library work runs in coroutines, whose
 * results go through UIThread before they touch the view.
 */
#include "pcserver/views/QuillcastMirrorScrollView.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "library/UpdateInfo.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/dlna/DLNAManager.h"

namespace RidizuZO {
namespace {

using namespace DeviceTable;

/// The maker that the PC program announces over DLNA.
constexpr std::string_view PcProgramMaker = "ZORVIX STUDIO";

// The off-line mark has to come before the probes: set afterwards, it would wipe out an answer
// that had already come in. The job does not collect the answers; they reach the view as changes
// of the library.
Job<> Refresh() {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // A PC added by hand shows only once it has answered this time.
    library.UpdateAllQuillcastDeviceStatus(Status_Offline);
    // The PC program also serves over DLNA; its servers are searched for again, and the saved ones asked.
    DLNAManager::ZORVIXRefreshDLNA();
    for (const RecordPtr& record : library.GetDevicesByType(DeviceType_DLNA)) {
        if (const auto server = RecordCast<DLNADeviceInfo>(record)) DLNAManager::DoDetectDevice(*server);
    }
    NewQuillcastManager::DetectSavedDevices();
    co_await CM::NextStep();
}

// The status is taken by value because the coroutine may still run after the caller's string is
// gone. A PC that answers after the read is not in this result and joins through DealUpdateInfo.
Job<RecordList> GetDevicesWithStatusBackground(std::string status) {
    NewQuillcastManager::DetectSavedDevices();
    co_await CM::NextStep();
    co_return DataBaseManager::Singleton()->GetDevicesWithStatus(status);
}

// "host&&rest" gives "host"; an id without "&&", or with nothing before it, gives an empty text,
// which the caller leaves out.
std::string IpOfId(std::string_view id) {
    const std::size_t end = id.find("&&");
    return end == std::string_view::npos || end == 0 ? "" : std::string(id.substr(0, end));
}

// The same three kinds that NeedShowDevices picks out; a kind added there has to be added here, or
// its arrival will not redraw the list.
bool IsPcKind(const BaseFileInfo& device) {
    return device.Is<QuillcastDeviceInfo>() || device.Is<DLNADeviceInfo>() || device.Is<QuillcastServerInfo>();
}

}  // namespace

void QuillcastMirrorScrollView::Awake() {
    FileScrollView::Awake();
    // Older PCs are not stored: they join the list as the search finds them.
    const Ref<QuillcastMirrorScrollView> self(*this);
    ActionManager::OnQuillcastServerInfoUpdate.Subscribe(this, [self](std::shared_ptr<QuillcastServerInfo> pc) {
        UIThread::Singleton()->Enqueue([self, pc] {
            if (self) self->TakeDevice(pc);
        });
    });
    // The subscription comes first, so a PC found meanwhile is not missed; one that comes both
    // ways is merged by TakeDevice.
    if (const OldQuillcastManager* older = OldQuillcastManager::Singleton()) {
        for (const auto& pc : older->CurrentOldQuillcasts()) TakeDevice(pc);
    }
}

void QuillcastMirrorScrollView::SetFileListFromDBAndUpdate() {
    // The probes' answers fill the list; without a saved PC none comes, and the list says so at once.
    const Ref<QuillcastMirrorScrollView> self(*this);
    CoroutineManager::StartCoroutine(Refresh(), {.onSucceed =
                                                     [self] {
                                                         UIThread::Singleton()->Enqueue([self] {
                                                             if (self) self->ShowImageBackGroundIfEmpty();
                                                         });
                                                     },
                                                 .priority = CoroutinePriority::ReadDB});
}

void QuillcastMirrorScrollView::SetFileListFromDB() {
    const Ref<QuillcastMirrorScrollView> self(*this);
    CoroutineManager::StartCoroutine(GetDevicesWithStatusBackground(std::string(Status_Online)),
                                     {.onSucceed =
                                          [self](RecordList devices) {
                                              UIThread::Singleton()->Enqueue([self, devices = std::move(devices)] {
                                                  if (!self) return;
                                                  self->SetCurrentFileList(devices, true, true);
                                              });
                                          },
                                      .priority = CoroutinePriority::ReadDB});
}

RecordList QuillcastMirrorScrollView::NeedShowDevices(const RecordList& known) {
    RecordList pcs;
    RecordList dlna;
    RecordList older;
    std::set<std::string> ips;
    for (const RecordPtr& device : known) {
        if (device->Is<QuillcastDeviceInfo>()) {
            pcs.push_back(device);
            if (std::string ip = IpOfId(device->PathOrUrl); !ip.empty()) ips.insert(std::move(ip));
        } else if (device->Is<DLNADeviceInfo>()) {
            dlna.push_back(device);
        } else if (device->Is<QuillcastServerInfo>()) {
            older.push_back(device);
        }
    }
    // Runs after the loop, when ips is complete, so the order of the known devices does not
    // matter. A server of another maker goes, and so does one whose control address matches a
    // listed PC; a server whose address cannot be read stays.
    std::erase_if(dlna, [&ips](const RecordPtr& record) {
        const auto* server = record->As<DLNADeviceInfo>();
        if (server->Manufacturer.value_or("") != PcProgramMaker) return true;
        const auto ip = server->controlURL ? HelperScript::ExtractIPAddress(*server->controlURL) : std::nullopt;
        return ip && ips.contains(*ip);
    });
    for (RecordList* group : {&pcs, &dlna, &older}) HelperScript::QuickSortByFileName(*group);
    RecordList shown = std::move(pcs);
    shown.insert(shown.end(), dlna.begin(), dlna.end());
    shown.insert(shown.end(), older.begin(), older.end());
    return shown;
}

void QuillcastMirrorScrollView::SetNeedShowList(bool isNeedShowImageBackGround) {
    // Chooses from all the known devices and not from those on show, so a DLNA server hidden
    // behind its PC can return once that PC is gone.
    _list.Show(NeedShowDevices(_list.All()));
    SetAllViewDataDirty();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

bool QuillcastMirrorScrollView::AcceptsInsert(const UpdateInfo& change) const {
    return change.Info && change.Info->Is<NetworkDeviceInfo>();
}

void QuillcastMirrorScrollView::TakeDevice(const RecordPtr& device) {
    // A known device is updated in place, so the list holds one record for each id and only that
    // item is redrawn.
    if (const RecordPtr kept = _list.Find(device->PathOrUrl)) {
        kept->Set(*device);
        SetOneViewDataDirty(device->PathOrUrl);
        return;
    }
    _list.Add(device);
    if (IsPcKind(*device)) SetNeedShowList(false);
}

void QuillcastMirrorScrollView::DealUpdateInfo(const UpdateInfo& change) {
    if (change.Table != DeviceTableName || !change.Info) return;
    if (ChannelScrollViewManager::Singleton()->CurChannelType() != ChannelType::Quillcast) return;
    try {
        const std::string& id = change.Info->PathOrUrl;
        if (change.Event != UpdateEventType::Delete && !change.Info->Is<NetworkDeviceInfo>()) return;
        // An inserted row joins; an updated one joins while it is on line, and leaves once it is not.
        const bool joins =
            change.Event == UpdateEventType::Insert ||
            (change.Event == UpdateEventType::Update && DataBaseManager::Singleton()->IsDeviceOnline(id));
        // An update for a PC that is not on line takes it out, if it is in the list at all; a
        // delete goes the same way.
        if (joins) {
            TakeDevice(change.Info);
        } else if (_list.Find(id)) {
            DeleteFromCurrentList(id);
        }
        ShowImageBackGroundIfEmpty();
    } catch (const std::exception& failure) {
        LogHelper::Warning("DealUpdateInfo Failed: exception : {}", failure.what());
    }
}

}  // namespace RidizuZO
