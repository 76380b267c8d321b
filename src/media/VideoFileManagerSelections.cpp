// The three selection modes: deleting media, un-pinning folders and removing servers.

#include "media/VideoFileManager.h"

#include <cerrno>

#include <unistd.h>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/core/Strings.h"
#include "shares/smb/SMBManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

ScrollViewType CurrentView() {
    return ScrollViewManager::Singleton()->CurScrollViewType();
}

// Works on the list as it is already loaded. ReloadView is for changes that were written to the
// database.
void RefillTiles() {
    FileScrollViewManager::Singleton()->SetAllViewDataDirty(CurrentView());
    ActionManager::OnInterfaceTitleNeedRefresh.Raise();
}

// The list is read first, so that the refill shows the new rows. A caller must have finished its
// own writes by then.
void ReloadView() {
    FileScrollViewManager::Singleton()->SetFileListFromDB(CurrentView());
    RefillTiles();
}

/// Of a link, the link goes and its target stays. A file that has gone already loses its row all the same.
void DeleteLocalFile(const MediaFileInfo& media) {
    // Any other address would read as a missing file, and lose its row while the file stays.
    if (media.VideoType != VideoType::Local) throw std::invalid_argument("Not a local file: " + media.PathOrUrl);
    // The file goes before its row: a refused unlink throws here, and the library goes on listing
    // a file that is still on the disk.
    if (::unlink(media.PathOrUrl.c_str()) != 0 && errno != ENOENT) {
        throw std::system_error(errno, std::generic_category(), media.PathOrUrl);
    }
    if (media.Is<VideoFileInfo>()) {
        DataBaseManager::Singleton()->DeleteVideo(media.PathOrUrl);
    } else {
        DataBaseManager::Singleton()->DeletePicture(media.PathOrUrl);
    }
}

// Removes local files with unlink, so nothing is kept for restoring. The selection is taken by
// value because it has to live in the coroutine's frame, whatever becomes of the caller's vector.
// Each file has its own try block: a failure is logged and the loop goes on to the next file.
Job<> DeleteFileToRecycleBin(std::vector<MediaPtr> selection) {
    for (const MediaPtr& media : selection) {
        try {
            DeleteLocalFile(*media);
        } catch (const std::system_error& error) {
            // EACCES and EPERM match these two conditions and count as refusals; another code,
            // such as EROFS, is logged as an I/O error. This handler must stay ahead of the one
            // for std::exception, which is its base class.
            const bool isRefusal =
                error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted;
            LogHelper::Warning("DeleteFileToRecycleBin {}exception:{}",
                               isRefusal ? "UnauthorizedAccessException\t" : "IOException ", error.what());
        } catch (const std::exception& error) {
            LogHelper::Warning("DeleteFileToRecycleBin exception:{}", error.what());
        }
    }
    // Nothing above suspends, so this statement is what makes the function a coroutine.
    co_return;
}

}  // namespace

// The three mode setters share one order: ignore a repeated state, store the new one, act on Ok,
// drop the selection if it is done with, refresh the view, and tell the listeners last. Because a
// repeat is ignored, a second Ok does nothing until another state has come in between.
void VideoFileManager::SetCurrentDeleteFileState(DeleteFileState state) {
    if (state == _currentState) return;
    LogHelper::Debug("CurrentDeleteFileState: {}", _currentState);
    _currentState = state;

    // Has to run before the next line can clear the selection it copies.
    if (state == DeleteFileState::Ok) StartDeletion();
    if (!IsDeleting()) _selectingFileDic.clear();
    if (state != DeleteFileState::Reconfirm) RefillTiles();
    ActionManager::OnDeleteStateChanged.Raise(state);
}

// The job owns its vector, so later changes to _selectingFileDic do not reach a deletion under
// way. The view is read once, here: a selection made in the network view goes to SMBManager, one
// from any other view to DeleteFileToRecycleBin.
void VideoFileManager::StartDeletion() {
    std::vector<MediaPtr> selection;
    for (const auto& [address, media] : _selectingFileDic) selection.push_back(Snapshot(*media));

    const auto deletion =
        CurrentView() == ScrollViewType::NetworkDirectory ? SMBManager::DeleteSmbFile : DeleteFileToRecycleBin;
    CoroutineManager::StartCoroutine(deletion(std::move(selection)), {.priority = CoroutinePriority::DeleteMedia});
}

bool VideoFileManager::IsSelected(const BaseFileInfo& record) const {
    return _selectingFileDic.contains(record.PathOrUrl);
}

// The count event is raised even if the address was already selected.
void VideoFileManager::AddToDeleteList(const MediaPtr& media) {
    _selectingFileDic.emplace(media->PathOrUrl, media);
    ActionManager::OnCurrentDeleteCountChanged.Raise();
}

void VideoFileManager::RemoveFromDeleteList(const BaseFileInfo& media) {
    // The selection may be the record's last owner, so its address is not handed to erase by reference.
    _selectingFileDic.erase(std::string(media.PathOrUrl));
    ActionManager::OnCurrentDeleteCountChanged.Raise();
}

void VideoFileManager::SetCurrentUnShortcutState(UnShortcutState state) {
    if (state == _currentUnShortcutState) return;
    LogHelper::Debug("CurrentUnShortcutState: {}", _currentUnShortcutState);
    _currentUnShortcutState = state;

    if (state == UnShortcutState::Ok) {
        // Must be written before the list is cleared and before ReloadView reads the database, or
        // the folders would come back as pinned. The rows themselves stay.
        for (const std::string& folder : _selectingDirectoryList) {
            DataBaseManager::Singleton()->UpdateDirectoryColumn(folder, DBDirectoryTableColumn::ShortCutFile, false);
        }
    }
    // Reconfirm keeps the selection so that a following Ok still finds the folders. Any other
    // state empties it, including a return from Reconfirm to Selecting.
    if (state != UnShortcutState::Reconfirm) {
        _selectingDirectoryList.clear();
        ReloadView();
    }
    ActionManager::OnUnShortcutStateChanged.Raise(state);
}

bool VideoFileManager::IsUnShortCutSelected(const BaseFileInfo& folder) const {
    return _selectingDirectoryList.contains(folder.PathOrUrl);
}

void VideoFileManager::AddToUnShortCutList(const BaseFileInfo& folder) {
    _selectingDirectoryList.insert(folder.PathOrUrl);
    ActionManager::OnCurrentUnShortcutCountChanged.Raise();
}

void VideoFileManager::RemoveFromUnShortCutList(const BaseFileInfo& folder) {
    // This selection holds address strings and not records, so erasing cannot free the folder
    // passed in.
    _selectingDirectoryList.erase(folder.PathOrUrl);
    ActionManager::OnCurrentUnShortcutCountChanged.Raise();
}

void VideoFileManager::SetCurrentRemoveServerState(RemoveServerState state) {
    if (state == _currentRemoveServerState) return;
    _currentRemoveServerState = state;

    // A refusal inside RemoveSelectedServers is not reported back: the selection is cleared and Ok
    // is raised all the same.
    if (state == RemoveServerState::Ok) {
        RemoveSelectedServers();
        FavOrRecentMananger::Singleton()->SetFavOrRecListFromDataBase();
    }
    if (state != RemoveServerState::Reconfirm) {
        _selectingRemoveServerList.clear();
        ReloadView();
    }
    ActionManager::OnRemoveServerStateChanged.Raise(state);
}

// All or nothing: the pins are compared with the selected servers before the first deletion. With
// servers A and B selected, one pin whose path contains A's address keeps B as well.
void VideoFileManager::RemoveSelectedServers() {
    // A pin must not be left pointing at a server that is no longer known.
    for (const RecordPtr& pinned : ScrollViewManager::GetShortCutFile()) {
        const auto holdsIt = [&](const std::string& server) { return strings::Contains(pinned->PathOrUrl, server); };
        if (std::ranges::any_of(_selectingRemoveServerList, holdsIt)) {
            return TipsManager::Singleton()->ShowTips("Tips Remove Server Failed"_term, TipLevel::Error);
        }
    }
    for (const std::string& server : _selectingRemoveServerList) DataBaseManager::Singleton()->DeleteDevice(server);
}

bool VideoFileManager::IsRmovingServerSlelct(const BaseFileInfo& device) const {
    return _selectingRemoveServerList.contains(device.PathOrUrl);
}

void VideoFileManager::AddToRemovingServerList(const BaseFileInfo& device) {
    _selectingRemoveServerList.insert(device.PathOrUrl);
    ActionManager::OnCurrentRemoveServerCountChanged.Raise();
}

void VideoFileManager::RemoveFromRemovingServerList(const BaseFileInfo& device) {
    _selectingRemoveServerList.erase(device.PathOrUrl);
    ActionManager::OnCurrentRemoveServerCountChanged.Raise();
}

}  // namespace RidizuZO
