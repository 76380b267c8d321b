// The play list and the track lists. The selection modes are in VideoFileManagerSelections.cpp, and the tests of hidden
// folders in folders/HiddenMarkers.cpp.

#include "media/VideoFileManager.h"

#include <cassert>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/RecordLists.h"
#include "media/records/MediaFileInfo.h"
#include "media/records/SubtitlesAndAudioTracksInfo.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

/// Later than this into an item, "previous" starts it again.
constexpr double RestartAfterSeconds = 5;

// Dereferences the singleton without a test, so the player must exist before anything here calls
// it.
VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

bool StopsAtTheEnds() {
    return Player().CurrentVideoLoopType() == VideoLoopType::NoLoop;
}

RecordList SourceList(ScrollViewType source) {
    switch (source) {
        case ScrollViewType::Favorite: return FavOrRecentMananger::Singleton()->GetFavInfoList();
        case ScrollViewType::Recently: return FavOrRecentMananger::Singleton()->GetRecInfoList();
        case ScrollViewType::PubRooms: return MultiPlayerManager::Singleton()->RoomVideoList();
        default:
            // `source` itself is not used here: the type comes from the view that is on show.
            return FileScrollViewManager::Singleton()->GetNeedShowList(
                ScrollViewManager::Singleton()->CurScrollViewType());
    }
}

// Null entries are passed over.
template <class Kind>
int CountOf(const RecordList& records) {
    return static_cast<int>(
        std::ranges::count_if(records, [](const RecordPtr& record) { return record && record->Is<Kind>(); }));
}

}  // namespace

void VideoFileManager::AddVideoFile2PlayList(ScrollViewType source, const RecordPtr& record) {
    _videoFilePlayListOrder = SourceList(source);
    // Filtering comes before the copy, so both orders hold the same records. `FindInPlayList` uses
    // the entries without a null test and relies on there being none.
    std::erase_if(_videoFilePlayListOrder, [](const RecordPtr& entry) { return !RecordCast<MediaFileInfo>(entry); });
    _videoFilePlayListShuffle = _videoFilePlayListOrder;
    HelperScript::ShuffleList(_videoFilePlayListShuffle);

    // The order has to be chosen before the search, because the index counts in
    // `_currentPlayList`, not in either source list.
    UseChosenOrder();
    // When the record is not found, the old index stays. If that was 7 and the new list has 5
    // items, `CurrentIndex` makes it 0; if it was 3, it stays 3.
    _currentPlayVideoFileIndex = FindInPlayList(record.get()).value_or(_currentPlayVideoFileIndex);
}

void VideoFileManager::CalCurrentVideoIndex() {
    UseChosenOrder();
    // Unlike `AddVideoFile2PlayList`, this goes to the first item when the playing record is not
    // in the list or nothing is playing.
    _currentPlayVideoFileIndex = FindInPlayList(Player().CurrentMediaFileInfo().get()).value_or(0);
}

// Overwrites `_currentPlayList`, so a list given through `SetCurrentPlayList` lasts only until the
// next call. The shuffled list is not shuffled again here, so switching back and forth gives the
// same order.
void VideoFileManager::UseChosenOrder() {
    const bool shuffles = Player().CurrentVideoNextType() == VideoNextType::DisorderNext;
    _currentPlayList = shuffles ? _videoFilePlayListShuffle : _videoFilePlayListOrder;
}

std::optional<size_t> VideoFileManager::FindInPlayList(const BaseFileInfo* record) const {
    // A null record ends the loop before it starts. Of several entries that are the same, the
    // first is found.
    for (size_t index = 0; record && index < _currentPlayList.size(); ++index) {
        if (_currentPlayList[index]->IsSameAs(*record)) return index;
    }
    return {};
}

// Gives 0 for an empty list as well, so whoever uses the result as an index must test for that
// first.
size_t VideoFileManager::CurrentIndex() const {
    return _currentPlayVideoFileIndex < _currentPlayList.size() ? _currentPlayVideoFileIndex : 0;
}

bool VideoFileManager::IsLastVideoFile() const {
    // Also true for an empty list, as 0 + 1 >= 0.
    return CurrentIndex() + 1 >= _currentPlayList.size();
}

void VideoFileManager::PlayNextVideoFile() {
    if (_currentPlayList.empty()) return;
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
    InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);

    const MediaPtr& playing = Player().CurrentMediaFileInfo();
    // Tested before the check for the end of the list, so the flag is set even when the last
    // picture is reached and only a tip is shown.
    if (playing && playing->Is<PictureFileInfo>() && Player().CurrentPosition() >= playing->Duration) {
        IsVideoAutoFinished = true;
    }
    if (StopsAtTheEnds() && IsLastVideoFile()) {
        return TipsManager::Singleton()->ShowTips("Tips Already Last Video"_term, TipLevel::Normal);
    }

    // In a list of 5, index 4 gives 5 % 5 = 0. With NoLoop the last item has already returned
    // above.
    _currentPlayVideoFileIndex = (CurrentIndex() + 1) % _currentPlayList.size();
    LogHelper::Info("VideoFileManager PlayNextVideoFile Index: {}", _currentPlayVideoFileIndex);
    StartRoutine(PlayPreviousOrNextVideo());
}

void VideoFileManager::PlayPreviousVideoFile() {
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
    LogHelper::Debug("VideoFileManager PlayPreviousVideoFile");
    // Comes before the test for an empty list, so an item can be restarted without one. At exactly
    // 5 seconds the step to the previous item is taken.
    if (Player().CurrentPosition() > RestartAfterSeconds) return Player().Seek(0);
    if (_currentPlayList.empty()) return;

    if (StopsAtTheEnds() && CurrentIndex() == 0) {
        return TipsManager::Singleton()->ShowTips("Tips Already First Video"_term, TipLevel::Normal);
    }

    // The size is added before 1 is taken away because the index is unsigned and must not go below
    // zero. In a list of 5, index 0 gives 4 % 5 = 4 and index 3 gives 7 % 5 = 2.
    _currentPlayVideoFileIndex = (CurrentIndex() + _currentPlayList.size() - 1) % _currentPlayList.size();
    LogHelper::Debug("VideoFileManager PlayPreviousVideoFile Index: {}", _currentPlayVideoFileIndex);
    StartRoutine(PlayPreviousOrNextVideo());
}

// The callers set the index before this starts, but it is read only after the fade. A further step
// made meanwhile therefore decides which item is loaded.
Routine VideoFileManager::PlayPreviousOrNextVideo() {
    // Read once, so that the fade in matches the fade out even if passthrough is switched in
    // between.
    const bool fades = !SceneManager::Singleton()->IsPassthrough();
    if (fades) co_await ScreenFadeScript::Singleton()->FadeOut();

    // The user may have gone home, or the list may have been replaced, during the fade.
    if (!InterfaceAnimation::Singleton()->IsInHomeInterface() && !_currentPlayList.empty()) {
        const auto media = RecordCast<MediaFileInfo>(_currentPlayList[CurrentIndex()]);
        Player().Stop();
        Player().Load(media);
        // Only a video goes to the texture manager; for a picture the cast gives null and this is
        // skipped.
        if (const auto video = RecordCast<VideoFileInfo>(Player().GetCurrentPlayMediaFileInfo())) {
            VideoTextureManager::Singleton()->Load(video);
        }
        LogHelper::Info("VideoFileManager PlayPreviousOrNextVideo: {}", media ? media->PathOrUrl : "");
    }

    // Runs even when nothing was loaded, as the view would otherwise stay faded out.
    if (fades) StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
}

// An entry that is neither a video nor a picture counts only in the first number.
void VideoFileManager::UploadVideoFileCount() const {
    ZorvixEventTrackManager::UploadStartPlayEvent(static_cast<int>(_currentPlayList.size()),
                                                  CountOf<VideoFileInfo>(_currentPlayList),
                                                  CountOf<PictureFileInfo>(_currentPlayList));
}

RecordList& VideoFileManager::TrackList(ScrollViewType type) {
    // The assertion is gone where NDEBUG is defined; any type but AudioTracks then gets the
    // subtitle list. `GetCorrespondList` gives null for such a type instead.
    assert(type == ScrollViewType::AudioTracks || type == ScrollViewType::Subtitles);
    return type == ScrollViewType::AudioTracks ? _audioTrackList : _subtitleTrackList;
}

void VideoFileManager::AddVideoFileInfo(ScrollViewType type, const RecordPtr& track) {
    TrackList(type).push_back(track);
    // Raised after the track is stored, so a handler that reads the list finds it there.
    ActionManager::OnVideoFileAdded.Raise(type, track);
}

void VideoFileManager::ClearVideoFileInfoList(ScrollViewType type) {
    TrackList(type).clear();
    // Handlers run when the list is already empty.
    ActionManager::OnVideoListCleared.Raise(type);
}

// The pointer is to the member itself, so it shows later additions and clearing, and the caller
// does not own it.
const RecordList* VideoFileManager::GetCorrespondList(ScrollViewType type) const {
    if (type == ScrollViewType::AudioTracks) return &_audioTrackList;
    return type == ScrollViewType::Subtitles ? &_subtitleTrackList : nullptr;
}

RecordPtr VideoFileManager::GetVideoFileInfoByIndex(ScrollViewType type, int index) const {
    const RecordList* tracks = GetCorrespondList(type);
    // With 3 tracks, 0 to 2 give a record, while -1 and 3 give null.
    return tracks && index >= 0 && index < std::ssize(*tracks) ? (*tracks)[index] : nullptr;
}

// Goes by the track's own `Id`, not by its place in the list. Records of another class never
// match.
bool VideoFileManager::IsSubtitleOrAudioInList(ScrollViewType type, int trackId) const {
    const RecordList* tracks = GetCorrespondList(type);
    return tracks && std::ranges::any_of(*tracks, [&](const RecordPtr& record) {
               const auto* track = record->As<SubtitlesAndAudioTracksInfo>();
               return track && track->Id == trackId;
           });
}

}  // namespace RidizuZO
