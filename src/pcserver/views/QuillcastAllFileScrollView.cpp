#include "pcserver/views/QuillcastAllFileScrollView.h"

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/core/Strings.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

/// The id under which the PC program's media server lists every video it shares.
constexpr std::string_view AllVideosItemId = "/<::>ALL_VIDEOS";

}  // namespace

std::shared_ptr<QuillcastNewDirectoryInfo> QuillcastAllFileScrollView::AllFilesOf(const QuillcastDeviceInfo& device) {
    auto all = std::make_shared<QuillcastNewDirectoryInfo>();
    const std::string id = device.id.value_or("zorvix") + "&&ZorVixAllFiles";
    all->ip = device.ip;
    all->id = id;
    all->quillcastType = "ZorVixAllFiles";
    all->PathOrUrl = device.ip.value_or("") + "&&" + id;
    all->SetFileName("All Files");
    return all;
}

void QuillcastAllFileScrollView::SetFileListFromDBAndUpdate() {
    ShowImageBackGround(false);
    ClearCurrentFileList();
    SetAllViewDataDirty();
    RetryListing();
}

void QuillcastAllFileScrollView::RetryListing() {
    ShowImageBackGround(false);
    const DevicePtr current = NetworkManager::Singleton()->CurQuillcastDevice();
    ++_reads;  // A browse that is stopped now reports nothing.
    StopBrowseCoroutine();
    if (const auto older = RecordCast<QuillcastServerInfo>(current)) {
        // An older PC sends its whole media list once the session is open, and the list comes to this view.
        _browseHandle =
            OldQuillcastManager::Singleton()->DoBrowseOldQuillcastFolder(older->PathOrUrl + "&&ZorvixAllFiles", "");
        return;
    }
    if (const auto* dlna = current ? current->As<DLNADeviceInfo>() : nullptr) {
        // The PC program seen as a media server has a container of every video, which the view is handed.
        _browseHandle = NetworkManager::Singleton()->DoBrowseDLNAFolder(strings::PercentEncode(AllVideosItemId), *dlna);
        return;
    }
    const auto device = RecordCast<QuillcastDeviceInfo>(current);
    if (!device) return;
    const Ref<QuillcastAllFileScrollView> self(*this);
    const int read = ++_reads;
    _browseHandle = CoroutineManager::StartCoroutine(
        NewQuillcastManager::Browse(AllFilesOf(*device)),
        {.onSucceed =
             [self, read](PcListing listing) {
                 UIThread::Singleton()->Enqueue([self, read, records = listing.records.value_or(RecordList{})] {
                     if (self && self->_reads == read) self->SetCurrentFileList(records, true, true);
                 });
             },
         .onException =
             [self, read](const std::exception& error) {
                 LogHelper::Warning("The files of the PC were not listed: {}", error.what());
                 if (CM::IsStopRequest(error)) return;
                 UIThread::Singleton()->Enqueue([self, read] {
                     if (!self || self->_reads != read) return;
                     self->ShowListingFailed();
                     TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term,
                                                        TipsManager::TipLevel::Error);
                 });
             },
         .priority = CoroutinePriority::Browse});
}

}  // namespace RidizuZO
