/*
 * Handles the pointer on a tile. Hovering shows the remove button and the name tip, and leaving
 * takes them away. A press remembers the record, and the click looks up what that record has
 * become in the list since then. The click then works on a deep copy, which is offered to an open
 * selection first and opened only if no selection takes it.
 */
#include "browser/tiles/FileItemEvent.h"

#include "browser/lists/TileScrollView.h"
#include "browser/tiles/OpenRecord.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkDeviceInfo.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {

// SMB and Quillcast servers are looked up in the library by address. A WebDAV server counts
// without a lookup, and a record of no kind named here gives false.
bool IsRemovableServer(const BaseFileInfo& record) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    if (record.Is<SMBDeviceInfo>()) return library.IsCustomSmbDevice(record.PathOrUrl);
    if (record.Is<QuillcastDeviceInfo>()) return library.IsCustomQuillcastDevice(record.PathOrUrl);
    return record.Is<WebDavDeviceInfo>();
}

bool FileItemEvent::IsInHistory() const {
    return _curScrollViewType == ScrollViewType::Favorite || _curScrollViewType == ScrollViewType::Recently;
}

bool FileItemEvent::IsNameCut() const {
    return _fileInfo && (_fileInfo->Is<MediaFileInfo>() || _fileInfo->Is<DirectoryFileInfo>()) &&
           _slots.NameText->IsCut();
}

void FileItemEvent::OnButtonEntered() {
    if (IsInHistory()) _slots.DeleteGo->SetActive(true);
    TipsScript::Singleton()->isInFileItemRange = true;
    if (IsNameCut()) TipsScript::Singleton()->ShowNameTips(_fileInfo->FormatedName, Object());
}

void FileItemEvent::OnButtonExited() {
    if (IsInHistory()) _slots.DeleteGo->SetActive(false);
    // The tile may show another record by now, so its name does not tell whether there is a tip.
    TipsScript* tips = TipsScript::Singleton();
    // Taking the flag and clearing it in one step means that an exit without a matching enter
    // hides nothing.
    if (tips && std::exchange(tips->isInFileItemRange, false)) tips->HideTips();
}

void FileItemEvent::OnButtonDown() {
    _pressed = _fileInfo;
}

RecordPtr FileItemEvent::ClickedRecord() {
    // Taken out, so that a later click from code does not find an old press.
    const RecordPtr pressed = std::exchange(_pressed, nullptr);
    if (!pressed) return _fileInfo;  // Clicked from code.
    // A pooled tile keeps its last record, so equal pointers alone do not prove that the record is
    // still on show.
    const bool isShown = Object().Require<CanvasGroup>().BlocksRaycasts();
    if (pressed == _fileInfo && isShown) return _fileInfo;
    // The list changed between the press and the release: the tile went back to the pool, shows another record, or
    // shows a new record of the same address.
    const TileScrollView* view = Object().GetInParent<TileScrollView>();
    return view ? view->GetFileInfoFromCurrentFileList(pressed->PathOrUrl) : nullptr;
}

void FileItemEvent::OnButtonClicked() {
    MainProcedure::Singleton()->Client.CancelPendingRequests();
    const RecordPtr record = ClickedRecord();
    if (!record || record->Is<SearchingDeviceInfo>()) return;
    const RecordPtr copy = record->DeepClone();
    if (!ToggleSelection(copy)) return OpenRecord(copy, _curScrollViewType);
    // The tick belongs on the tile that shows the record now.
    if (TileScrollView* view = Object().GetInParent<TileScrollView>(); view && record != _fileInfo) {
        // The tick was just drawn on this tile, which shows another record or none. Filling both
        // again moves it to the right one.
        view->SetOneViewDataDirty(record->PathOrUrl);
        if (_fileInfo) view->SetOneViewDataDirty(_fileInfo->PathOrUrl);
    }
}

bool FileItemEvent::ToggleSelection(const RecordPtr& copy) {
    VideoFileManager& files = *VideoFileManager::Singleton();
    bool isSelected = false;
    if (const MediaPtr media = RecordCast<MediaFileInfo>(copy); media && files.IsDeleting()) {
        isSelected = media->IsDeleteSelected = !files.IsSelected(*media);
        isSelected ? files.AddToDeleteList(media) : files.RemoveFromDeleteList(*media);
    } else if (copy->Is<NetworkDeviceInfo>() && files.IsRemovingServer()) {
        // The click counts as taken, or the server would be opened in the middle of a removal.
        if (!IsRemovableServer(*copy)) return true;
        isSelected = !files.IsRmovingServerSlelct(*copy);
        isSelected ? files.AddToRemovingServerList(*copy) : files.RemoveFromRemovingServerList(*copy);
    } else if (copy->Is<DirectoryFileInfo>() && files.IsUnShortCuting()) {
        isSelected = !files.IsUnShortCutSelected(*copy);
        isSelected ? files.AddToUnShortCutList(*copy) : files.RemoveFromUnShortCutList(*copy);
    } else {
        // No open selection fits this kind of record, so the caller opens it.
        return false;
    }
    ShowTick(isSelected);
    SetImageOrTextAlpha(SelectionAlphas(isSelected));
    return true;
}

}  // namespace RidizuZO
