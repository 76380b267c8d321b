/*
 * Brings the library's rows for one local folder in line with the disk, then refreshes the open
 * list and makes covers from pictures. `Run` lists the folder, drops rows of what has gone,
 * matches the remaining entries with stored records and writes the new ones. The steps communicate
 * through the member lists, so their order is fixed: `Store` completes the records that
 * `ShowIfOpen` moves away, and collects the pictures that `MakeCovers` reads. Between steps other
 * jobs may run, so hidden markers are read again right before writing.
 */
#include "media/scan/FolderScan.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/MediaNames.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/folders/HiddenMarkers.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/core/FileIo.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;
using Kind = LocalEntry::Kind;

DataBaseManager& Library() {
    return *DataBaseManager::Singleton();
}

/// The stored addresses whose files have gone. Those that were just seen need no second look.
UrlList GoneOf(UrlList stored, const std::vector<LocalEntry>& seen, Kind kind) {
    // The set only views the paths in `seen`, which must stay unchanged while it is used.
    std::unordered_set<std::string_view> present;
    for (const LocalEntry& entry : seen) present.insert(entry.path);
    std::erase_if(stored,
                  [&](const std::string& url) { return present.contains(url) || !FolderScan::IsGone(url, kind); });
    return stored;
}

/// Whether the stored record can stay, with the user's settings in it.
bool IsCurrent(const MediaPtr& stored, const LocalEntry& file) {
    // Only the size is compared. A file stored with 700 bytes and now 900 long gets a fresh
    // record; one of unchanged length keeps its row.
    return stored && stored->FileSize == file.size;
}

/// A row may have come from an import, or from before a marker was placed by hand.
MediaPtr Kept(MediaPtr stored, const std::string& folder, bool hidden) {
    // `exchange` sets the new value and yields the old one, so the library is written to only on a
    // real change.
    if (std::exchange(stored->HiddenVideo, hidden) != hidden) {
        Library().UpdateMediaMeta(*stored, DBMediaTableColumn::HiddenVideo, hidden);
    }
    stored->Location = folder;
    return stored;
}

// Used for files without a current row. Display settings are guessed from the path alone; the
// file's contents are not opened.
template <class Record>
std::shared_ptr<Record> Fresh(const LocalEntry& file, bool hidden) {
    auto media = std::make_shared<Record>(file);
    media->HiddenVideo = hidden;
    media->RcgTypeFileName = ImageTool::PredictByName(file.path);
    media->FullScreenSBS = ImageTool::NamePredictFullSBSorTB(file.path);
    return media;
}

// `/a/film.mkv` gives `/a/film`, and a path without a dot comes back whole. The result points into
// the argument, which has to outlive it.
std::string_view WithoutSuffix(std::string_view path) {
    return path.substr(0, path.rfind('.'));
}

bool MayMakeCovers() {
    const VideoInfoToolManager* thumbnails = VideoInfoToolManager::Singleton();
    return thumbnails && thumbnails->IsAllowGetTumbnail;
}

}  // namespace

// The initialisers read `_folder` and not `folder`, which has been moved from by then. This relies
// on `_folder` being declared before `_skipsContents`.
FolderScan::FolderScan(std::string folder, bool ofTheWalk)
    : _folder(std::move(folder)),
      _skipsContents(ofTheWalk && HelperScript::JudgeNeedSkip(_folder + '/')),
      _commit(ofTheWalk ? ListingCommit::Soon : ListingCommit::Now) {}

bool FolderScan::IsGone(const std::string& path, Kind kind) {
    std::error_code error;
    // Something of another kind counts as gone: when a folder has taken a video's path, the
    // video's row no longer fits.
    if (const auto entry = LocalEntry::Examine(path, error)) return entry->kind != kind;
    // Other errors, such as denied access, say nothing about whether the file exists, so its rows
    // stay.
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

Job<> FolderScan::Run() {
    const std::error_code error = _skipsContents ? std::error_code() : List();
    // On a first walk no folder has anything stored below it, and one look says so for all that would be read. Then
    // the folder's rows are written in this same step, as they are after the reads of the last step otherwise.
    _heldNothing = Library().HoldsNothingBelow(_folder);
    // Purging comes before the throw so that a folder that has vanished still loses its rows. A
    // listing cut short does no harm either, as `GoneOf` looks at the disk for each stored path
    // that was not seen.
    Purge();
    if (error) throw fs::filesystem_error("Cannot list the folder", _folder, error);

    for (const LocalEntry& subfolder : _subfolders) {
        // No `co_await` on this path: `_heldNothing` is trusted up to `Store`, and a pause would
        // let another job add rows that make it outdated.
        if (_heldNothing) {
            _newFolders.push_back(std::make_shared<LocalDirectoryFileInfo>(subfolder));
            continue;
        }
        RefreshSubfolder(subfolder);
        co_await CM::NextStep();
    }
    Store();
    ShowIfOpen();
    co_await MakeCovers();
}

std::error_code FolderScan::List() {
    std::error_code error;
    // Both the constructor and `increment` report through `error`, so a failure midway ends the
    // loop and is returned, with the entries kept so far still in the lists.
    for (fs::directory_iterator item(_folder, error), end; !error && item != end; item.increment(error)) {
        // The listing tells most kinds without a call for each file, and most files are not media.
        std::error_code ignored;
        const std::string& path = item->path().native();
        if (HelperScript::IsVideo(path) || HelperScript::IsPicture(path) || item->is_directory(ignored)) Keep(path);
    }
    std::ranges::stable_sort(_subfolders, {}, &LocalEntry::writeTime);
    return error;
}

void FolderScan::Keep(const std::string& path) {
    std::error_code ignored;
    auto entry = LocalEntry::Examine(path, ignored);
    // The entry may have disappeared since it was listed, or be neither a file nor a folder.
    if (!entry || entry->kind == Kind::Other) return;

    // The kind is tested before the name, so a folder called `trip.mp4` is treated as a folder.
    if (entry->kind == Kind::Folder) {
        _subfolders.push_back(std::move(*entry));
    } else if (HelperScript::IsPicture(path)) {
        _pictures.push_back(std::move(*entry));
    } else if (HelperScript::IsVideo(path) && !HelperScript::JudgeVideoInfosSize(entry->size)) {
        _videos.push_back(std::move(*entry));
    }
}

void FolderScan::Purge() const {
    DataBaseManager& library = Library();
    if (!_heldNothing) {
        library.DeleteDirAndChildFile(
            GoneOf(library.GetDirectoryUrlByPath(_folder, FileFolderType::Local), _subfolders, Kind::Folder));
        library.DeleteVideo(GoneOf(library.GetVideoUrlByPath(_folder, VideoType::Local), _videos, Kind::File));
    }
    // This query takes no folder, so it is not tied to what is stored below this one and runs even
    // when `_heldNothing` is set.
    library.DeleteVideo(library.GetInvalidSizeVideosUrl());
    if (!_heldNothing) {
        library.DeletePicture(GoneOf(library.GetPictureUrlByPath(_folder, VideoType::Local), _pictures, Kind::File));
    }
}

// A folder without a row only joins `_newFolders`; its marker is read in `Store`, in the step that
// writes it. A known folder is updated at once, and only where its time or marker differs.
void FolderScan::RefreshSubfolder(const LocalEntry& entry) {
    const DirectoryPtr stored = Library().GetDirectory(entry.path);
    if (!stored) return _newFolders.push_back(std::make_shared<LocalDirectoryFileInfo>(entry));

    if (std::exchange(stored->SortTime, entry.writeTime) != entry.writeTime) Library().UpdateDirectory(*stored);
    const bool hidden = HiddenMarkers::IsHidden(entry.path);
    // The change is applied to the tree below the folder, not just to its own row.
    if (std::exchange(stored->HiddenFile, hidden) != hidden) Library().SetTreeHidden(entry.path, hidden);
    _allFileInfos.push_back(stored);
}

void FolderScan::Store() {
    DataBaseManager& library = Library();
    // Files take the marker of the folder they lie in, so one look serves all of them.
    const bool hidden = HiddenMarkers::IsHidden(_folder);

    for (const DirectoryPtr& folder : _newFolders) {
        folder->HiddenFile = HiddenMarkers::IsHidden(folder->PathOrUrl);
        _allFileInfos.push_back(folder);
    }

    const auto storedOf = [&](const std::vector<LocalEntry>& files, bool pictures) {
        // An empty map makes each file count as new, without a query.
        if (_heldNothing) return std::unordered_map<std::string, MediaPtr>();
        std::vector<std::string> paths;
        paths.reserve(files.size());
        for (const LocalEntry& file : files) paths.push_back(file.path);
        // All paths go into one call, which spares a query for each file.
        return library.GetMediaMeta(paths, pictures);
    };
    const auto find = [](const auto& stored, const std::string& path) {
        const auto at = stored.find(path);
        return at == stored.end() ? nullptr : at->second;
    };

    std::vector<VideoPtr> videos;
    const auto storedVideos = storedOf(_videos, false);
    for (const LocalEntry& file : _videos) {
        const MediaPtr stored = find(storedVideos, file.path);
        if (IsCurrent(stored, file)) {
            _allFileInfos.push_back(Kept(stored, _folder, hidden));
        } else {
            // The same object goes into both lists: `videos` holds what has to be inserted,
            // `_allFileInfos` the folder's whole listing.
            _allFileInfos.push_back(videos.emplace_back(Fresh<LocalVideoFileInfo>(file, hidden)));
        }
    }

    std::vector<PicturePtr> pictures;
    const auto storedPictures = storedOf(_pictures, true);
    for (const LocalEntry& file : _pictures) {
        const MediaPtr stored = find(storedPictures, file.path);
        if (IsCurrent(stored, file)) {
            _allFileInfos.push_back(Kept(stored, _folder, hidden));
        } else {
            _allFileInfos.push_back(pictures.emplace_back(Fresh<LocalPictureFileInfo>(file, hidden)));
            // Only these pictures are tried as covers later, so an unchanged one is not read again
            // on each scan.
            _newPictures.push_back(file);
        }
    }

    library.InsertListing(std::exchange(_newFolders, {}), videos, pictures, _allFileInfos, _commit);
}

void FolderScan::ShowIfOpen() {
    // The closure owns its path and records, because the scan may have ended before the UI thread
    // runs it. Moving the records empties `_allFileInfos`, so nothing after this may use it.
    UIThread::Singleton()->Enqueue([folder = _folder, records = std::move(_allFileInfos)] {
        constexpr ScrollViewType View = ScrollViewType::Directory;
        const ScrollViewManager* browser = ScrollViewManager::Singleton();
        if (!browser || browser->CurScrollViewType() != View) return;
        FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
        // Asked on the UI thread at the moment of showing, since the user may have gone to another
        // folder meanwhile.
        if (lists.GetCurrentPathInDataBase(View) == folder) lists.SetCurrentFileList(View, records, false, true);
    });
}

Job<> FolderScan::MakeCovers() const {
    std::unordered_multimap<std::string_view, const LocalEntry*> videosByName;
    // Several videos can share a name: `film.mkv` and `film.mp4` both get their cover from
    // `film.jpg`. Keys and pointers refer to `_videos`, which must not change until this job ends.
    for (const LocalEntry& video : _videos) videosByName.emplace(WithoutSuffix(video.path), &video);

    for (const LocalEntry& picture : _newPictures) {
        // Asked again for each picture, because the permission can change while the job is paused.
        if (!MayMakeCovers()) break;
        const auto [first, last] = videosByName.equal_range(WithoutSuffix(picture.path));
        if (first == last || picture.size > SpriteManager::MaxPictureByteLength) continue;

        // A picture that cannot be read is passed over, and the rest still get their turn.
        if (const auto bytes = files::Read(picture.path)) {
            const EncodedPicture cover = AsEncodedPicture(*bytes);
            for (auto video = first; video != last; ++video) PictureInfoTool::PngInsertDb(cover, video->second->path);
        }
        co_await CM::NextStep();
    }
}

}  // namespace RidizuZO
