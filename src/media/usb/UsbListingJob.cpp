/*
 * Turns the listing of one USB folder into library records. The job fills a `Folder` with
 * subfolders first and then files in batches, links subtitles to videos, stores the entries,
 * deletes the rows of what is no longer listed and at last queues the entries for the view. Each
 * later step reads the record lists that the earlier ones filled, so linking and deleting must
 * wait until every entry has been added. Between the steps it gives way through `CM::NextStep`.
 */
#include "media/usb/UsbListingJob.h"

#include <unordered_set>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/MediaNames.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "media/records/UsbRecords.h"

namespace RidizuZO {
namespace {

constexpr std::int64_t MinVideoBytes = 4096;
constexpr int FilesPerStep = 50;

/// The records of one folder, as its listing is worked through.
class Folder {
public:
    Folder(const std::string& partitionName, const std::string& directory, const std::string& port)
        : _root(fmt::format("{}/{}", UsbScheme, partitionName)),
          _location(_root + directory),
          _server("http://localhost:" + port) {}

    const std::string& Location() const { return _location; }

    void AddFolder(const UsbEntry& entry) {
        const auto folder = Describe<USBDirectoryInfo>(entry);
        if (const DirectoryPtr stored = _library.GetDirectory(folder->PathOrUrl)) {
            folder->Set(*stored);
        } else {
            _library.InsertDirectory(*folder);
        }
        _folders.push_back(folder);
    }

    void AddFile(const UsbEntry& entry) {
        const std::string name = HelperScript::GetFileNameOfPathWithSuffix(entry.path);
        // The first kind that matches decides, so a video turned down below is not tried as a
        // picture or a subtitle.
        if (HelperScript::IsVideo(name)) {
            // A video of 4095 bytes is left out, one of 4096 is kept. What is skipped here never
            // reaches `_videos`, so `PurgeWhatIsGone` treats a stored row of it as gone.
            if (name.starts_with('.') || entry.size < MinVideoBytes) return;
            const auto video = Describe<USBVideoFileInfo>(entry);
            // `Recall` has to run before the insert, since it fills in the size and the predicted
            // format of a new record.
            if (!Recall(*video, entry, _library.GetVideoMeta(video->PathOrUrl))) _library.InsertVideoMeta(*video);
            _videos.push_back(video);
        } else if (HelperScript::IsPicture(name)) {
            const auto picture = Describe<USBPictureFileInfo>(entry);
            if (!Recall(*picture, entry, _library.GetPictureMeta(picture->PathOrUrl)))
                _library.InsertPictureMeta(*picture);
            _pictures.push_back(picture);
        } else if (HelperScript::IsSubtitle(name)) {
            // Only the name and the server address are kept for now, because the matching videos
            // may come later in the listing.
            _subtitles.push_back({name, _server + EncodePath(entry.path)});
        } else {
            LogHelper::Info("UsbDrivePlugin: DealUSBFileToDB-Invalid File :{}", entry.path);
        }
    }

    void AttachSubtitles() {
        // Compares every subtitle with every video, so one subtitle can serve several videos and
        // one video can get several tracks. With 20 subtitles and 200 videos that is 4000
        // comparisons in a single step.
        for (const Subtitle& subtitle : _subtitles) {
            for (const RecordPtr& video : _videos) {
                if (!HelperScript::IsVideoNameMatch(subtitle.name, video->FileName())) continue;
                _library.InsertVideoSubtitleTrack(video->PathOrUrl, {subtitle.url});
            }
        }
    }

    RecordList Entries() const {
        RecordList entries = _folders;
        entries.insert(entries.end(), _videos.begin(), _videos.end());
        entries.insert(entries.end(), _pictures.begin(), _pictures.end());
        return entries;
    }

    // Deletes the stored addresses of this folder that the listing lacks: with a and b stored and
    // only b listed, a goes. An empty listing deletes them all, which is why an unreadable folder
    // must be turned away before the job starts, as `UsbDrivePlugin` does.
    void PurgeWhatIsGone() {
        _library.DeleteVideo(Without(_library.GetVideoUrlByPath(_location, VideoType::USB), _videos));
        _library.DeletePicture(Without(_library.GetPictureUrlByPath(_location, VideoType::USB), _pictures));
        _library.DeleteDirectory(Without(_library.GetDirectoryUrlByPath(_location, FileFolderType::USB), _folders));
    }

private:
    struct Subtitle {
        std::string name;
        std::string url;
    };

    template <class Record>
    std::shared_ptr<Record> Describe(const UsbEntry& entry) const {
        auto record = std::make_shared<Record>();
        record->PathOrUrl = _root + entry.path;
        record->SetFileName(HelperScript::GetFileNameOfPathWithSuffix(entry.path));
        record->Location = _location;
        // The whole-number division drops the rest of a second: 1999 ms becomes 1 s.
        record->SortTime = HelperScript::FromUnixTimeSeconds(entry.lastModifiedMs / 1000);
        return record;
    }

    /// Completes a record from its row or, returning false, as a new one.
    static bool Recall(MediaFileInfo& media, const UsbEntry& entry, const MediaPtr& stored) {
        if (stored) {
            media.Set(*stored);
            return true;
        }
        media.FileSize = entry.size;
        media.RcgTypeFileName = ImageTool::PredictByName(media.PathOrUrl);
        media.FullScreenSBS = ImageTool::NamePredictFullSBSorTB(media.PathOrUrl);
        return false;
    }

    static UrlList Without(UrlList urls, const RecordList& records) {
        std::unordered_set<std::string_view> listed;
        // The set holds views of the records' own strings, which `records` keeps alive. Views of
        // `urls` would not do, as `erase_if` moves those strings about.
        for (const RecordPtr& record : records) listed.insert(record->PathOrUrl);
        std::erase_if(urls, [&](const std::string& url) { return listed.contains(url); });
        return urls;
    }

    DataBaseManager& _library = *DataBaseManager::Singleton();
    const std::string _root;
    const std::string _location;
    const std::string _server;
    RecordList _folders;
    RecordList _videos;
    RecordList _pictures;
    std::vector<Subtitle> _subtitles;
};

/// Main thread.
void ShowIfCurrent(const std::string& location, const RecordList& entries) {
    FileScrollViewManager* views = FileScrollViewManager::Singleton();
    // Checked when the queued call runs, since the user may have left the folder while the job was
    // at work. The comparison uses the library's form of the path, not the view's.
    if (!views || ScrollViewManager::Singleton()->CurScrollViewType() != ScrollViewType::USB) return;
    if (views->GetCurrentPathInDataBase(ScrollViewType::USB) != location) return;
    LogHelper::Info("UsbDrivePlugin: DealUSBFileToDB-SetCurrentFileList,count :{}", entries.size());
    views->SetCurrentFileList(ScrollViewType::USB, entries, true, true);
}

}  // namespace

Job<> DealUSBFileToDB(UsbListing listing, std::string partitionName, std::string port) {
    Folder folder(partitionName, listing.directoryPath, port);
    for (const UsbEntry& entry : listing.directories) folder.AddFolder(entry);
    for (int count = 0; const UsbEntry& entry : listing.files) {
        // True for counts 0, 50, 100 and so on: 120 files give way three times, the first time
        // right after the folders.
        if (count++ % FilesPerStep == 0) co_await CM::NextStep();
        folder.AddFile(entry);
    }
    co_await CM::NextStep();
    folder.AttachSubtitles();

    RecordList entries = folder.Entries();
    // Without entries there is nothing to store, but the purge and the update of the view still
    // run, so an emptied folder loses its rows and is shown empty.
    if (!entries.empty()) DataBaseManager::Singleton()->InsertFileLocation(entries);
    co_await CM::NextStep();
    folder.PurgeWhatIsGone();
    // Last, since the records are the main thread's from here on.
    UIThread::Singleton()->Enqueue(ShowIfCurrent, folder.Location(), std::move(entries));
}

}  // namespace RidizuZO
