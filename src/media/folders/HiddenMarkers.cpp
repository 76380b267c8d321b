/*
 * Hides folder trees by means of marker files and reads them back to tell whether a folder is
 * hidden. Root alone decides that, and finding it without NoMedia makes even a query write the
 * missing file. Changes go to the disk first and to the library last, so a failed marker leaves
 * the database as it was.
 */
#include "media/folders/HiddenMarkers.h"

#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "platform/core/FileIo.h"

namespace RidizuZO {

std::string HiddenMarkers::OwnHiddenFolder() {
    return std::filesystem::path(HelperScript::GetHomeDirectory()) / "ZORVIX" / "hide";
}

bool HiddenMarkers::IsHidden(const std::string& folder) {
    // The storage is asked separately because IsHiddenDirectoryChildPath leaves it out.
    return VideoFileManager::IsHiddenRootDirectory(folder) || VideoFileManager::IsHiddenDirectoryChildPath(folder) ||
           VideoFileManager::IsHiddenRootDirectory(HelperScript::GetHomeDirectory());
}

void HiddenMarkers::Create(const std::string& folder) {
    // Root is written last: if NoMedia fails, the folder does not become hidden.
    for (const std::string& marker : {NoMedia, Root}) HelperScript::CreateFile(folder, marker);
}

void HiddenMarkers::SetHidden(const std::string& folder, bool hidden) {
    for (const std::string& marker : {NoMedia, Root}) {
        (hidden ? HelperScript::CreateFile : HelperScript::DeleteFile)(folder, marker);
    }
    // A subfolder that cannot be tidied must not keep the library from following the markers.
    for (const std::string& marker : {NoMedia, Root}) {
        console::Guard([&] { HelperScript::DeleteFileInALLChildPath(folder, marker); });
    }
    DataBaseManager::Singleton()->SetTreeHidden(folder, hidden);
}

bool VideoFileManager::IsHiddenRootDirectory(const std::filesystem::path& folder) {
    if (!files::IsFile(folder / HiddenMarkers::Root)) return false;
    // On a read-only volume the folder is hidden all the same.
    if (!files::IsFile(folder / HiddenMarkers::NoMedia)) {
        console::Guard([&] { HelperScript::CreateFile(folder, HiddenMarkers::NoMedia); });
    }
    return true;
}

bool VideoFileManager::IsHiddenDirectoryChildPath(const std::filesystem::path& folder) {
    if (!files::IsFolder(folder)) return false;
    const std::filesystem::path storage = HelperScript::GetHomeDirectory();
    // Climbs parent by parent and tests only the ancestors. For storage/A/B it looks in A and
    // stops at the storage; elsewhere it goes on up to the file system's root.
    for (auto inner = folder; inner != storage && inner.has_relative_path(); inner = inner.parent_path()) {
        const auto ancestor = inner.parent_path();
        if (ancestor != storage && files::IsFile(ancestor / HiddenMarkers::Root)) return true;
    }
    return false;
}

}  // namespace RidizuZO
