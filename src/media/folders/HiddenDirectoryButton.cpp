/*
 * Lets the user hide or show the folder being browsed, by way of HiddenMarkers. On enabling, the
 * button works out from the marker files whether the folder is the top of a hidden tree or lies
 * inside one. A click flips that remembered flag, starts a job for the disk and database work, and
 * shows the new state without waiting for the result.
 */
#include "media/folders/HiddenDirectoryButton.h"

#include "browser/FileScrollViewManager.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/VideoFileManager.h"
#include "media/folders/HiddenMarkers.h"
#include "platform/core/FileIo.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

std::string CurrentFolder() {
    return FileScrollViewManager::Singleton()->GetCurrentPathInDataBase(ScrollViewType::Directory).value_or("");
}

// The folder is a copy in the coroutine's frame, since the click handler's own string is gone once
// it returns.
Job<> SetHiddenFile(std::string folder, bool hidden) {
    HiddenMarkers::SetHidden(folder, hidden);
    co_return;
}

}  // namespace

void HiddenDirectoryButton::OnEnable() {
    const std::string folder = CurrentFolder();
    const bool isInsideHiddenTree = VideoFileManager::IsHiddenDirectoryChildPath(folder);
    _isDirectoryHidden = !isInsideHiddenTree && VideoFileManager::IsHiddenRootDirectory(folder);

    ShowState(false);
    _spriteButton->SetDisabled(isInsideHiddenTree, false);
    // Comes after ShowState, which sets the ordinary caption and icon and would overwrite these.
    if (isInsideHiddenTree) {
        CaptionOf(*this).SetText("Wrench Hide Folder Hidden"_term);
        IconOf(*this).SetSprite("info"_icon);
    }
}

void HiddenDirectoryButton::OnButtonClicked() {
    const std::string folder = CurrentFolder();
    if (files::IsFolder(folder)) {
        _isDirectoryHidden = !_isDirectoryHidden;
        CoroutineManager::StartCoroutine(SetHiddenFile(folder, _isDirectoryHidden),
                                         {.priority = CoroutinePriority::SetHiddenFile});
    } else {
        TipsManager::Singleton()->ShowTips("Tips path does not exist"_term, TipLevel::Error);
    }
    ShowState(true);
}

void HiddenDirectoryButton::ShowState(bool needAnimation) {
    _spriteButton->SetIsSelected(_isDirectoryHidden, needAnimation);
    CaptionOf(*this).SetText(_isDirectoryHidden ? "Wrench Hide Folder Unhide"_term : "Wrench Hide Folder Hide"_term);
    IconOf(*this).SetSprite(_isDirectoryHidden ? "visibility"_icon : "visibility_off"_icon);
}

}  // namespace RidizuZO
