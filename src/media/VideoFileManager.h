#pragma once

#include <filesystem>
#include <map>
#include <set>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// Holds the play list, the track lists of what is playing, and the browser's three selection modes.
/// Main thread only, except for the two static tests of hidden folders.
class VideoFileManager final : public SceneSingleton<VideoFileManager> {
public:
    // The play list. It holds the very records of the list that it was built from.

    /// Builds it, in order and shuffled, from the media of the favourites, the recently played, the room or, for any
    /// other type, the list on show; `record` (or a copy of it) becomes the current item.
    void AddVideoFile2PlayList(ScrollViewType source, const RecordPtr& record);

    /// After a change of the player's `VideoNextType`: switches to that order and finds the playing record in it.
    void CalCurrentVideoIndex();

    /// These wrap round unless the loop mode is NoLoop. More than 5 s into an item, "previous" starts it again.
    /// A position that is not in the list counts as 0, and with an empty list nothing plays.
    void PlayNextVideoFile();
    void PlayPreviousVideoFile();
    bool IsLastVideoFile() const;

    const RecordList& CurrentPlayList() const { return _currentPlayList; }
    void SetCurrentPlayList(RecordList list) { _currentPlayList = std::move(list); }

    /// Reports the start of playback, with the size of the list, to usage tracking.
    void UploadVideoFileCount() const;

    /// Set when the user steps on from a picture whose time is up. The player reads and clears it.
    bool IsVideoAutoFinished = true;

    // The track lists, of `SubtitlesAndAudioTracksInfo`. `type` is Subtitles or AudioTracks. The player fills them.

    /// Raises `OnVideoFileAdded`.
    void AddVideoFileInfo(ScrollViewType type, const RecordPtr& track);
    /// Raises `OnVideoListCleared`.
    void ClearVideoFileInfoList(ScrollViewType type);
    /// Null for any other type.
    const RecordList* GetCorrespondList(ScrollViewType type) const;
    /// Null outside the list.
    RecordPtr GetVideoFileInfoByIndex(ScrollViewType type, int index) const;
    bool IsSubtitleOrAudioInList(ScrollViewType type, int trackId) const;

    // The selection modes. Each is open while Selecting or Reconfirm, and entering Ok carries it out. A change of state
    // raises the mode's state event and a change of selection its count event. Selections go by `PathOrUrl`.

    DeleteFileState CurrentDeleteFileState() const { return _currentState; }
    void SetCurrentDeleteFileState(DeleteFileState state);
    bool IsDeleting() const { return IsOpen(_currentState); }
    int CurDeleteCount() const { return static_cast<int>(_selectingFileDic.size()); }
    bool IsSelected(const BaseFileInfo& record) const;
    void AddToDeleteList(const MediaPtr& media);
    void RemoveFromDeleteList(const BaseFileInfo& media);

    UnShortcutState CurrentUnShortcutState() const { return _currentUnShortcutState; }
    void SetCurrentUnShortcutState(UnShortcutState state);
    bool IsUnShortCuting() const { return IsOpen(_currentUnShortcutState); }
    int CurUnShortCutCount() const { return static_cast<int>(_selectingDirectoryList.size()); }
    bool IsUnShortCutSelected(const BaseFileInfo& folder) const;
    void AddToUnShortCutList(const BaseFileInfo& folder);
    void RemoveFromUnShortCutList(const BaseFileInfo& folder);

    RemoveServerState CurrentRemoveServerState() const { return _currentRemoveServerState; }
    void SetCurrentRemoveServerState(RemoveServerState state);
    bool IsRemovingServer() const { return IsOpen(_currentRemoveServerState); }
    int CurRemoveServerCount() const { return static_cast<int>(_selectingRemoveServerList.size()); }
    bool IsRmovingServerSlelct(const BaseFileInfo& device) const;
    void AddToRemovingServerList(const BaseFileInfo& device);
    void RemoveFromRemovingServerList(const BaseFileInfo& device);

    // Hidden folders. Any thread.

    /// Whether the folder holds the marker of a hidden tree. If so, a missing ".nomedia" is put back.
    static bool IsHiddenRootDirectory(const std::filesystem::path& folder);
    /// Whether the folder exists and one of its ancestors inside the storage is a hidden root.
    static bool IsHiddenDirectoryChildPath(const std::filesystem::path& folder);

private:
    template <class State>
    static bool IsOpen(State state) {
        return state == State::Selecting || state == State::Reconfirm;
    }

    void UseChosenOrder();
    std::optional<size_t> FindInPlayList(const BaseFileInfo* record) const;
    size_t CurrentIndex() const;
    Routine PlayPreviousOrNextVideo();
    RecordList& TrackList(ScrollViewType type);

    void StartDeletion();
    void RemoveSelectedServers();

    RecordList _videoFilePlayListOrder;
    RecordList _videoFilePlayListShuffle;
    RecordList _currentPlayList;
    size_t _currentPlayVideoFileIndex = 0;

    RecordList _audioTrackList;
    RecordList _subtitleTrackList;

    DeleteFileState _currentState = DeleteFileState::Cancel;
    UnShortcutState _currentUnShortcutState = UnShortcutState::Cancel;
    RemoveServerState _currentRemoveServerState = RemoveServerState::Cancel;
    std::map<std::string, MediaPtr> _selectingFileDic;
    std::set<std::string> _selectingDirectoryList;
    std::set<std::string> _selectingRemoveServerList;
};

}  // namespace RidizuZO
