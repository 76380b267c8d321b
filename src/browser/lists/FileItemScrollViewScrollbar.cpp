/*
 * Counts a change in the number of rows as an interaction with the scrollbar, and keeps the bar
 * away from short lists.
 */
#include "browser/lists/FileItemScrollViewScrollbar.h"

#include "browser/lists/TileScrollView.h"
#include "platform/core/Clock.h"

namespace RidizuZO {

void FileItemScrollViewScrollbar::Start() {
    ZorvixScrollbar::Start();
    _scrollView = Object().GetInParent<TileScrollView>();
}

void FileItemScrollViewScrollbar::Update() {
    const int rowNum = _scrollView->GetItemRowNum();
    if (std::exchange(_currRowNum, rowNum) != rowNum) _lastInteractTime = Clock::Now();
    ZorvixScrollbar::Update();
}

bool FileItemScrollViewScrollbar::NeedShow() {
    // With a maxRowNum of 8, the bar needs at least 5 rows, whatever the base class says.
    return _currRowNum > _scrollView->Layout().maxRowNum / 2 && ZorvixScrollbar::NeedShow();
}

}  // namespace RidizuZO
