/*
 * Fills a history list from the library and keeps it current between reads. A job reads, sorts and
 * prunes the records, the UI thread takes the result into SetList, and FilterList then shows those
 * that Admits lets through. Records that Admits refuses stay in the list, so a changed filter
 * needs no new read. Single rows that were written arrive through UpdateList, which drops,
 * refreshes or adds a record.
 */
#include "browser/history/FavOrRecentScrollView.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "browser/history/StoredEntries.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/records/LocalRecords.h"

namespace RidizuZO {
namespace {

// Runs as a job, so what it needs from the browser, such as whether hidden files show, comes in as
// a value that the caller read beforehand.
Job<RecordList> ReadHistory(ScrollViewType list, bool showHidden) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    const bool isFavourites = list == ScrollViewType::Favorite;
    // A time of 0 means that the row is not in the list, hence the query for rows whose column is
    // not 0.
    const auto column = isFavourites ? DBMediaTableColumn::FavoriteTime : DBMediaTableColumn::VideoPlayedTime;
    RecordList records = library.GetAllMediaByColumnNotValue(column, 0, showHidden);
    (isFavourites ? HelperScript::QuickSortByFavTime : HelperScript::QuickSortByPlayTime)(records);
    DropUnreachable(records, library.GetSmbDeviceIDsAndUsernames(), library.GetWebDavDeviceIDsAndUsernames());
    co_return records;
}

}  // namespace

void FavOrRecentScrollView::SetListFromDataBase() {
    // With reads 1 and 2 under way, _readNumber is 2, so the result of read 1 fails the comparison
    // and is dropped whichever comes back first. The view is tested too, since it may be gone by
    // the time the result arrives.
    const auto setList = [view = Ref(*this), number = ++_readNumber](const RecordList& records) {
        if (view && view->_readNumber == number) view->SetList(records);
    };
    CoroutineManager::StartCoroutine(
        ReadHistory(getScrollViewType(), ChannelScrollViewManager::Singleton()->ShowHiddenFile()),
        {.onSucceed = [setList](RecordList records) { UIThread::Singleton()->Enqueue(setList, std::move(records)); },
         .priority = CoroutinePriority::ReadDB});
}

void FavOrRecentScrollView::SetList(const RecordList& records) {
    // The fresh list starts at revision 0, but FilterList below draws a new revision, so the
    // change still shows.
    _list = {};
    for (const RecordPtr& record : records) {
        // A withheld record is not kept at all, unlike one that Admits refuses, so refiltering
        // cannot bring it back; that takes another read.
        if (!IsWithheld(*record)) _list.Add(record);
    }
    FilterList();
}

void FavOrRecentScrollView::FilterList() {
    // Right after a read, the order of arrival is the sorted order of the query, so filtering
    // needs no sort of its own.
    RecordList records = _list.All();
    std::erase_if(records, [&](const RecordPtr& record) { return !Admits(*record); });
    _list.Show(records);
    ShowImageBackGroundIfEmpty();
}

bool FavOrRecentScrollView::UpdateKept(const MediaFileInfo& media) {
    const RecordPtr kept = _list.Find(media.PathOrUrl);
    // Copying into the kept record leaves its slot and its place in the list as they are.
    if (kept) kept->Set(media);
    return kept != nullptr;
}

void FavOrRecentScrollView::Update() {
    TileScrollView::Update();
    // Counts what is shown, not what is kept: with three network records kept and all of them
    // filtered out, the count is 0 and the button hides.
    _slots.cleanUpButton->SetActive(_list.ShownCount() > 0);
}

void FavOrRecentScrollView::FillInfoToItem(const ViewData& data) {
    data.tile->Fill(data.info, data.spriteinfo, getScrollViewType());
}

void FavOrRecentScrollView::ShowImageBackGround(bool isShow) {
    _slots.imageBackGround->SetActive(isShow);
}

void FavoriteScrollView::UpdateList(const MediaPtr& media) {
    // A written row can also mean a removal, when its time has become 0 or it is now withheld.
    if (media->VideoFavouritedTime == 0 || IsWithheld(*media)) {
        DeleteFromCurrentList(media->PathOrUrl);
    } else if (!UpdateKept(*media)) {
        // The record must be added before it is shown, because showing it needs its slot.
        _list.Add(media);
        _list.ShowFirst(*media);
    }
}

void RecentlyScrollView::UpdateList(const MediaPtr& media) {
    if (media->VideoPlayedTime == 0 || IsWithheld(*media)) {
        DeleteFromCurrentList(media->PathOrUrl);
    } else if (!UpdateKept(*media)) {
        // Added but not shown: later updates find the record, while the shown order and count stay
        // as they were.
        _list.Add(media);
    }
}

bool RecentlyScrollView::Admits(const BaseFileInfo& record) const {
    return FavOrRecentMananger::Singleton()->ShowNetWorkHistory() || record.Is<LocalVideoFileInfo>() ||
           record.Is<LocalPictureFileInfo>();
}

}  // namespace RidizuZO
