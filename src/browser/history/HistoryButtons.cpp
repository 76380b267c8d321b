/*
 * Handles the clicks that switch between the two lists and take entries off them. The tab in use
 * is held in the settings, and the tabs, the question and its confirmation all read it from there
 * at the moment they act. Taking an entry off means writing 0 as its time, both in the record in
 * memory and in the library. Afterwards both lists are read again, so the writes must come before
 * that read.
 */
#include "browser/history/HistoryButtons.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/system/Folders.h"
#include "platform/ui/graphics/Text.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

void RemoveFavourite(const RecordPtr& record) {
    const MediaPtr media = RecordCast<MediaFileInfo>(record);
    // Cleared before the event is raised, so that its receivers get a record that already counts
    // as no favourite.
    media->VideoFavouritedTime = 0;
    DataBaseManager::Singleton()->UpdateMediaMeta(*media, DBMediaTableColumn::FavoriteTime, 0);
    ActionManager::OnVideoFileUnFavourite.Raise(media);
}

void RemoveRecent(const RecordPtr& record) {
    const MediaPtr media = RecordCast<MediaFileInfo>(record);
    // No event is raised here; the callers read the lists again instead.
    media->VideoPlayedTime = 0;
    DataBaseManager::Singleton()->UpdateMediaMeta(*media, DBMediaTableColumn::VideoPlayedTime, 0);
}

/// A write that fails is reported, and the rest go on.
void RemoveEach(const RecordList& records, void (*remove)(const RecordPtr&)) {
    for (const RecordPtr& record : records) console::Guard([&] { remove(record); });
}

}  // namespace

int CountMediaWith(DBMediaTableColumn time) {
    const bool showHidden = ChannelScrollViewManager::Singleton()->ShowHiddenFile();
    // Counts rows in the library, without the checks that the list makes afterwards. Of 10 rows
    // with 2 whose local files are gone, this gives 10 while the list has 8.
    return static_cast<int>(DataBaseManager::Singleton()->GetAllMediaByColumnNotValue(time, 0, showHidden).size());
}

FavoriteRecentlyTab RecentlyTabButton::CurrentRecentlyTab() {
    return PlayerPrefsSetting::GetFavouriteRecentlyType();
}

void RecentlyTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    // Both tabs listen, so a click on one also releases the other.
    OnFavoriteRecentlyTabChanged.Subscribe(this, &RecentlyTabButton::SetButtonStatus);
}

void RecentlyTabButton::SetButtonStatus() {
    const bool isCurrent = CurrentRecentlyTab() == Value();
    // Activating the page also makes its list read the library again, through OnEnable.
    _currentRoot->SetActive(isCurrent);
    _spriteButton->SetIsSelected(isCurrent);
    _spriteButton->SetDisabled(isCurrent);
}

void RecentlyTabButton::SetCurrentType() {
    // Stored before the event is raised, because SetButtonStatus reads the setting back.
    PlayerPrefsSetting::SetFavouriteRecentlyType(Value());
    OnFavoriteRecentlyTabChanged.Raise();
}

RecentlyCleanUp::RecentlyCleanUp(SceneObject& popUp, Text& question) : _cleanPopUp(popUp), _question(question) {}

void RecentlyCleanUp::OnButtonClicked() {
    const bool isRecents = RecentlyTabButton::CurrentRecentlyTab() == FavoriteRecentlyTab::Recently;
    // One pop-up serves both lists, so its question is set anew before it opens.
    _question->SetText(isRecents ? "History Clear All Text"_term : "Favorite Clear All Text"_term);
    _cleanPopUp->SetActive(true);
}

void RecentlyClearUPSure::OnButtonClicked() {
    FavOrRecentMananger& history = *FavOrRecentMananger::Singleton();
    if (RecentlyTabButton::CurrentRecentlyTab() == FavoriteRecentlyTab::Favorite) {
        // The list comes back as a copy, so changes to the view during the loop do not disturb it.
        RemoveEach(history.GetFavInfoList(), RemoveFavourite);
    } else {
        // Covers the entries on show. With network history switched off, the filtered entries are
        // not part of this loop.
        RemoveEach(history.GetRecInfoList(), RemoveRecent);
        // The list may not yet hold a video that has only just been played; the library already does.
        DataBaseManager& library = *DataBaseManager::Singleton();
        const std::string storage = folders::Storage().string();
        // Videos and pictures are guarded separately, so a failure in the first does not skip the
        // second.
        console::Guard([&] { library.UpdateVideoColumnValue(storage, DBVideoTableColumn::VideoPlayedTime, 0); });
        console::Guard([&] { library.UpdatePictureColumnValue(storage, DBPictureTableColumn::VideoPlayedTime, 0); });
        ZorvixEventTrackManager::UploadEventWithoutValue("clear_history");
    }
    history.SetFavOrRecListFromDataBase();
    _popUp->SetActive(false);
}

FavoriteDeleteButton::FavoriteDeleteButton(FileItemEvent& tile) : _fileItemEvent(tile) {}

void FavoriteDeleteButton::OnButtonClicked() {
    if (_fileItemEvent->CurScrollViewType() == ScrollViewType::Favorite) {
        RemoveFavourite(_fileItemEvent->FileInfo());
    } else {
        RemoveRecent(_fileItemEvent->FileInfo());
        // Counted after the removal, so the reported number leaves this entry out.
        ZorvixEventTrackManager::UploadDeleteHistoryEvent(CountMediaWith(DBMediaTableColumn::VideoPlayedTime));
    }
    FavOrRecentMananger::Singleton()->SetFavOrRecListFromDataBase();
}

}  // namespace RidizuZO
