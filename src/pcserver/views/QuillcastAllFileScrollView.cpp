#include "pcserver/views/QuillcastAllFileScrollView.h"

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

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
    const auto device = RecordCast<QuillcastDeviceInfo>(NetworkManager::Singleton()->CurQuillcastDevice());
    StopBrowseCoroutine();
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
             [self](const std::exception& error) {
                 LogHelper::Warning("The files of the PC were not listed: {}", error.what());
                 UIThread::Singleton()->Enqueue([self] {
                     if (self) self->ShowImageBackGroundIfEmpty();
                 });
             },
         .priority = CoroutinePriority::Browse});
}

}  // namespace RidizuZO
