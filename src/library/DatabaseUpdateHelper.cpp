/*
 * Carries the library of an earlier layout over into the current database. ImportFromOldDB picks
 * one old file by the stored marks, and UpdateDB reads it through SQLiteHelper and hands videos,
 * hidden folders and pinned folders to DataBaseManager in that order. Most failures cost a single
 * entry and are logged, but an exception that gets out of UpdateDB leaves the final mark unset, so
 * the import runs again later. ChangeOldRootPath is the path translation that SQLiteHelper applies
 * while reading.
 */
#include "library/DatabaseUpdateHelper.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/MediaNames.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/legacy/DataBaseConst.h"
#include "library/legacy/SQLiteHelper.h"
#include "media/folders/HiddenMarkers.h"
#include "media/records/LocalRecords.h"

namespace RidizuZO {
namespace {

using DataBaseConst::Layout;

/// The 1.05 layout counts zoom in the other direction, and in other steps.
constexpr float OldZoomPerStep = -1.8f;

// The record and its listing in a folder are separate rows, so both have to be inserted.
void Store(const VideoFileInfo& video) {
    DataBaseManager::Singleton()->InsertVideoMeta(video);
    DataBaseManager::Singleton()->InsertVideoLocation(video);
}

/// A folder that has a row already keeps it.
void Store(const DirectoryFileInfo& folder) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    if (!library.HasDirectory(folder.PathOrUrl)) library.InsertDirectory(folder);
    // The listing is inserted even when the folder's own row was already there.
    library.InsertDirectoryLocation(folder);
}

/// Throws unless the text is a JSON object.
void ApplyAlbum(const std::string& text, MediaFields& video) {
    // Text that is not JSON throws in parse, and JSON that is not an object throws at the first
    // value call. The caller catches both before the video is stored.
    const auto album = nlohmann::json::parse(text);
    const auto ratio = album.value("aspectRatio", nlohmann::json());
    // A ratio that is missing or not a string leaves the record's own AspectRatio in place.
    if (ratio.is_string())
        video.AspectRatio = fmt::underlying(HelperScript::AspectRatioConvert(ratio.get<std::string>()));
    // A missing key gives the default, but a key holding an incompatible type throws, so that
    // video is skipped as a whole rather than stored half filled.
    video.ScreenHeight = album.value("cameraHeight", 0);
    video.ExchangeEye = album.value("exchangeEyeContent", false);
    video.FullScreenSBS = album.value("fullScreenSbs", false);
    video.Monoscopic = album.value("isMonoscopicMode", false);
    // Raises anything below -1 to -1: a stored -5 becomes -1, while 0 and 2 stay.
    video.SubtitleTrack = std::max(album.value("subtitleTrack", 0), -1);
    // The division turns both the direction and the step size: an old zoom of 3.6 becomes -2.
    video.VRZoom = album.value("vrModeZoom", 0.0f) / OldZoomPerStep;
}

// The try block sits inside the loop, so one unreadable album or failed insert loses only that
// video and the rest go on.
void ImportVideoFrom_105_DB4Android(SQLiteHelper& old, const Layout& layout) {
    const auto rows = old.GetVideoInfoFromOldDB4Android(layout.videoTable);
    LogHelper::Info("DatabaseUpdateHelper ImportVideoFrom_105_DB4Android oldVideoFileList count: {}", rows.size());
    for (const auto& [path, album] : rows) {
        if (!HelperScript::IsVideo(path)) continue;
        try {
            LocalVideoFileInfo video(path);
            ApplyAlbum(album, video);
            Store(video);
        } catch (const std::exception& error) {
            LogHelper::Warning("DatabaseUpdateHelper ImportVideoFrom_105_DB4Android path: {}, message :{}", path,
                               error.what());
        }
    }
}

void ImportVideoFrom_110_DB(SQLiteHelper& old, const Layout& layout) {
    const auto videos = old.GetVideoInfoFrom_110_DB(layout.videoTable);
    LogHelper::Info("DatabaseUpdateHelper ImportVideoFrom_110_DB oldVideoFileList count :{}", videos.size());
    for (const VideoPtr& video : videos) {
        try {
            Store(*video);
        } catch (const std::exception&) {
            LogHelper::Warning("DatabaseUpdateHelper ImportVideoFrom_110_DB InsertVideoMeta error {}",
                               video->PathOrUrl);
            // Rethrowing ends the import before ImportFromOldDB sets its mark, so a failed insert
            // here leads to another attempt. The 1.05 import instead logs the error and moves on.
            throw;
        }
    }
}

void ImportHiddenDirFromOldDB(SQLiteHelper& old, const Layout& layout) {
    auto paths = old.GetPathFromOldDB(layout.hiddenTable);
    LogHelper::Info("DatabaseUpdateHelper ImportHiddenDirFromOldDB oldHideenDirList count : {}", paths.size());
    // This block has its own handler so that trouble with the app's own hidden folder does not
    // cost the folders read from the old table. The folder joins the list last, after the
    // directory and its marker file have been made without an exception.
    try {
        const std::string own = HiddenMarkers::OwnHiddenFolder();
        std::filesystem::create_directories(own);
        HelperScript::CreateFile(own, HiddenMarkers::NoMedia);
        paths.push_back(own);
    } catch (const std::exception& error) {
        LogHelper::Warning("Create hide Folder Failed, ex:{}", error.what());
    }

    for (const std::string& path : paths) {
        try {
            LocalDirectoryFileInfo folder(path);
            // Set before Store, because Store writes the record as it stands.
            folder.HiddenFile = true;
            Store(folder);
        } catch (const std::exception& error) {
            LogHelper::Warning("DatabaseUpdateHelper ImportHiddenDirFromOldDB Error url : {}, message :{}", path,
                               error.what());
        }
    }
}

void ImportShortCutDirFromOldDB(SQLiteHelper& old, const Layout& layout) {
    const auto paths = old.GetPathFromOldDB(layout.shortCutTable);
    LogHelper::Info("DatabaseUpdateHelper ImportShortCutDirFromOldDB oldShortCutList count : {}", paths.size());
    DataBaseManager& library = *DataBaseManager::Singleton();
    for (const std::string& path : paths) {
        // Entries on network sources are left out, since the record built below describes a local
        // folder.
        if (path.starts_with("smb:") || path.starts_with("dlna:")) continue;
        try {
            const LocalDirectoryFileInfo folder(path);
            Store(folder);
            // The pin is written by separate updates because Store leaves an existing row
            // untouched. A folder already in the library gets its pin this way too.
            library.UpdateDirectoryStringColumn(folder.PathOrUrl, DBDirectoryTableColumn::ShortCutName,
                                                folder.FileName());
            library.UpdateDirectoryColumn(folder.PathOrUrl, DBDirectoryTableColumn::ShortCutFile, true);
        } catch (const std::exception& error) {
            LogHelper::Warning("DatabaseUpdateHelper ImportShortCutDirFromOldDB url: {}, message: {} ", path,
                               error.what());
        }
    }
}

void UpdateDB(const std::filesystem::path& file, const Layout& layout) {
    LogHelper::Info("DatabaseUpdateHelper ImportFromOldDB updateDB path : {}, version :{}", file.string(),
                    layout.version);
    SQLiteHelper old(file);
    if (layout.version == DatabaseVersion::Version110) {
        ImportVideoFrom_110_DB(old, layout);
    } else {
        ImportVideoFrom_105_DB4Android(old, layout);
    }
    // Hidden folders go before pinned ones. A folder in both tables is first stored with
    // HiddenFile set, and then keeps that row while the pin columns are added. In the reverse
    // order Store would keep the pinned row and the hidden flag would be lost.
    ImportHiddenDirFromOldDB(old, layout);
    ImportShortCutDirFromOldDB(old, layout);
}

}  // namespace

DatabaseUpdateHelper::DatabaseUpdateHelper() : _dataFolder(HelperScript::GetPersistentDataPath()) {}

void DatabaseUpdateHelper::ImportFromOldDB() {
    if (PlayerPrefsSetting::GetHadUpdate_111_DB()) {
        return LogHelper::Info("Old DataBase Is Had Update 111 or Not need Update");
    }

    // Version 1.10 set this mark when it had taken over from 1.05, whose file is stale from then on.
    const bool had110 = PlayerPrefsSetting::GetHadUpdate_110_DB();
    // Only one layout is considered, so a 1.05 file that still lies beside a 1.10 one is not
    // imported.
    const Layout& layout = had110 ? DataBaseConst::Layout110 : DataBaseConst::Layout105;
    const std::filesystem::path file = _dataFolder / layout.fileName;
    const bool exists = std::filesystem::exists(file);
    LogHelper::Info("DatabaseUpdateHelper File.Exists({}) : {}", file.string(), exists);

    if (exists) UpdateDB(file, layout);
    // Reached after a finished import and also when there is no old file, so a new installation
    // does not look again. It must stay behind UpdateDB, whose exceptions are what keep the mark
    // unset.
    PlayerPrefsSetting::SetHadUpdate_111_DB(true);
}

std::string DatabaseUpdateHelper::ChangeOldRootPath(std::string_view path) {
    for (const std::string_view root : {DataBaseConst::OldStorageRoot, DataBaseConst::OldStorageAlias}) {
        if (!path.starts_with(root)) continue;
        const std::string_view rest = path.substr(root.size());
        // The root must end at a path boundary. "/sdcard/Movies/a.mp4" becomes the home directory
        // plus "/Movies/a.mp4", and "/sdcard" alone becomes the home directory, but
        // "/sdcard2/a.mp4" is returned unchanged.
        if (rest.empty() || rest.starts_with('/')) return HelperScript::GetHomeDirectory().append(rest);
    }
    return std::string(path);
}

}  // namespace RidizuZO
