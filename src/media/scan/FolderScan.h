#pragma once

#include "foundation/jobs/Job.h"
#include "library/DataBaseManager.h"
#include "media/records/LocalRecords.h"

namespace RidizuZO {

/// One pass over one local folder that brings its rows in the library up to date. Worker thread.
///
/// Whether something is hidden is asked of the disk in the very step that writes its row, because the user may hide a
/// folder between any two steps.
class FolderScan {
public:
    /// In the walk of the whole storage, a system folder's contents are neither read nor stored, though rows of what
    /// has gone from it are dropped; and a folder's rows may wait a moment to share their commit with those of the
    /// folders after it, which the walk ends by committing. Its listing is shown, if it is open, all the same.
    FolderScan(std::string folder, bool ofTheWalk);

    /// Throws when the folder cannot be listed, or the library fails.
    Job<> Run();

    /// Good once `Run` has ended. The folder changed last comes last: the walk takes the job queued last first, and so
    /// reaches the newest files first, which the home shows first.
    const std::vector<LocalEntry>& Subfolders() const { return _subfolders; }

    /// Whether nothing of this kind is at the path. A path that cannot be examined is not gone.
    static bool IsGone(const std::string& path, LocalEntry::Kind kind);

private:
    std::error_code List();
    void Keep(const std::string& path);
    void Purge() const;
    void RefreshSubfolder(const LocalEntry& entry);
    void Store();
    void ShowIfOpen();
    Job<> MakeCovers() const;

    const std::string _folder;
    const bool _skipsContents;
    const ListingCommit _commit;
    /// Whether the library held nothing below the folder at the first step, which then writes its rows too.
    bool _heldNothing = false;

    std::vector<LocalEntry> _videos;
    std::vector<LocalEntry> _pictures;
    std::vector<LocalEntry> _subfolders;

    RecordList _allFileInfos;
    std::vector<DirectoryPtr> _newFolders;
    std::vector<LocalEntry> _newPictures;  // New, or changed in size.
};

}  // namespace RidizuZO
