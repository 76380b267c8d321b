// Folders, and which records they list.

#include "library/DataBaseManager.h"

#include <unordered_set>

#include <fmt/ranges.h>

#include "library/tables/RecordQueries.h"
#include "library/tables/Schema.h"
#include "media/records/LocalRecords.h"

namespace RidizuZO {
namespace {

using rows::Directories;
using rows::Pictures;
using rows::Videos;
using schema::GetColumnName;

/// Null for a record that no folder lists.
const rows::RecordTable* ListedIn(const BaseFileInfo& record) {
    // TableOf chooses between the media tables. The pointer's identity matters as well as its
    // content, since InsertLocations recognises a table by its address.
    if (const auto* media = record.As<MediaFileInfo>()) return &rows::TableOf(*media);
    // Tested before the plain folder case, so drives and special folders get null even where they
    // also count as a DirectoryFileInfo.
    if (record.Is<HardDriveFileInfo>() || record.Is<LocalSpecialDirectoryFileInfo>()) return nullptr;
    return record.Is<DirectoryFileInfo>() ? &Directories() : nullptr;
}

// A count of 2 ends the statement in "VALUES (?, ?), (?, ?)". The count must be at least 1,
// because VALUES with no rows is not valid SQL. OR IGNORE lets a listing that is already there
// pass without an error.
std::string InsertLocationsQuery(const rows::RecordTable& table, std::size_t count) {
    const std::vector<std::string_view> rows(count, "(?, ?)");
    return fmt::format("INSERT OR IGNORE INTO {} (Url, Location) VALUES {}", table.locationTable,
                       fmt::join(rows, ", "));
}

// A record that no folder lists is skipped without running a statement.
void InsertLocation(Transaction& transaction, const BaseFileInfo& record) {
    const rows::RecordTable* table = ListedIn(record);
    if (!table) return;
    transaction.Run(InsertLocationsQuery(*table, 1), {record.PathOrUrl, record.Location});
}

/// The records whose rows are stored already, and those that are new.
template <class Record>
std::pair<std::vector<std::shared_ptr<Record>>, std::vector<std::shared_ptr<Record>>> SplitStored(
    SQLiteWrapper& library, const rows::RecordTable& table, std::span<const std::shared_ptr<Record>> records) {
    // The first part holds the stored records and the second the new ones, both in the order
    // given. The answer describes the library at the time of the call, so it must be taken before
    // the rows are inserted; afterwards every record would look stored.
    std::pair<std::vector<std::shared_ptr<Record>>, std::vector<std::shared_ptr<Record>>> split;
    if (records.empty()) return split;
    std::vector<std::string> urls;
    for (const auto& record : records) urls.push_back(record->PathOrUrl);
    // A set of urls keeps the split to one lookup per record, after a single call for all the
    // stored rows.
    std::unordered_set<std::string> stored;
    for (const RecordPtr& record : rows::SelectByUrls(library, table, urls)) stored.insert(record->PathOrUrl);
    for (const auto& record : records)
        (stored.contains(record->PathOrUrl) ? split.first : split.second).push_back(record);
    return split;
}

/// The listings of many records, table by table and several to a statement.
void InsertLocations(Transaction& transaction, const RecordList& records) {
    // Each row binds two values, so a full statement carries 128 of them.
    constexpr std::size_t Batch = 64;
    static constexpr std::array Tables{&rows::Videos, &rows::Pictures, &Directories};
    // The statements for 1 to `Batch` rows, made once: a scan lists thousands of folders of a few files each.
    static const auto queries = [] {
        std::array<std::vector<std::string>, Tables.size()> texts;
        for (std::size_t at = 0; at < Tables.size(); ++at) {
            // Puts an unused empty text at index 0, so that the index of a statement equals its
            // number of rows.
            texts[at].resize(1);
            for (std::size_t count = 1; count <= Batch; ++count) {
                texts[at].push_back(InsertLocationsQuery(Tables[at](), count));
            }
        }
        return texts;
    }();

    // Each record's table is told once; the statements still go table by table, in the records' order.
    std::array<std::vector<const BaseFileInfo*>, Tables.size()> listed;
    for (const RecordPtr& record : records) {
        if (!record) continue;
        // Null for drives and special folders; it equals none of the addresses below, so such a
        // record lands in no list.
        const rows::RecordTable* table = ListedIn(*record);
        for (std::size_t at = 0; at < Tables.size(); ++at) {
            if (table == &Tables[at]()) listed[at].push_back(record.get());
        }
    }
    SqlValues values;
    for (std::size_t table = 0; table < Tables.size(); ++table) {
        const std::span<const BaseFileInfo* const> all = listed[table];
        for (std::size_t next = 0; next < all.size();) {
            // The last batch takes what is left: 130 records go out as 64, 64 and 2. The count is
            // never 0 here, because the loop stops once all records are used.
            const std::size_t count = std::min(all.size() - next, Batch);
            values.clear();
            // Url before Location, matching the column order in InsertLocationsQuery.
            for (const BaseFileInfo* record : all.subspan(next, count)) {
                values.emplace_back(record->PathOrUrl);
                values.emplace_back(record->Location);
            }
            // The text for exactly this number of rows, so the placeholders and the bound values
            // agree.
            transaction.Run(queries[table][count], values);
            next += count;
        }
    }
}

bool InsertLocation(SQLiteWrapper& library, const BaseFileInfo& record) {
    return library.Write([&](Transaction& transaction) { InsertLocation(transaction, record); });
}

// Removes listings, not the records they point to. The match is on Location, the folder that does
// the listing, rather than on the record's own url.
void DeleteLocationsBelow(SQLiteWrapper& library, const rows::RecordTable& table, std::string_view folder) {
    library.ExecuteNoResultQuery(
        fmt::format("DELETE FROM {} WHERE {}", table.locationTable, rows::IsAtOrBelow("Location", folder)), {folder});
}

RecordList SelectListed(SQLiteWrapper& library, const rows::RecordTable& table, std::string_view folder,
                        bool hasHidden) {
    return rows::Select(library, {{&table}, rows::IsListedAt(table, folder), {folder}, hasHidden});
}

// The column name comes from GetColumnName and not from a caller's text, so it can be put straight
// into the SQL; the url remains a bound value.
std::string SelectColumn(DBDirectoryTableColumn column) {
    return fmt::format("SELECT {} FROM {} WHERE Url = ?", GetColumnName(column), Directories().name);
}

}  // namespace

DirectoryPtr DataBaseManager::GetDirectory(std::string_view url) {
    return RecordCast<DirectoryFileInfo>(rows::SelectOne(*_sqLiteWrapper, Directories(), "Url = ?", {url}));
}

// Looks up many folders in one call. Urls without a row are missing from the map, so callers must
// look for a key rather than expect one for each url.
std::unordered_map<std::string, DirectoryPtr> DataBaseManager::GetDirectories(std::span<const std::string> urls) {
    std::unordered_map<std::string, DirectoryPtr> found;
    for (const RecordPtr& record : rows::SelectByUrls(*_sqLiteWrapper, Directories(), urls)) {
        // Moving the folder in the same call that reads its url works because std::move is only a
        // cast; the pointer is emptied later, when the map builds its entry and has already copied
        // the key.
        if (auto folder = RecordCast<DirectoryFileInfo>(record)) found.emplace(folder->PathOrUrl, std::move(folder));
    }
    return found;
}

bool DataBaseManager::HasDirectory(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, Directories().name, url);
}

// Folders come first, then videos, then pictures, because the tables are read in that order and
// the results are joined without sorting.
RecordList DataBaseManager::GetFileByPath(std::string_view folder, bool hasHidden) {
    RecordList records;
    for (const rows::RecordTable* table : {&Directories(), &Videos(), &Pictures()}) {
        std::ranges::move(SelectListed(*_sqLiteWrapper, *table, folder, hasHidden), std::back_inserter(records));
    }
    return records;
}

RecordList DataBaseManager::GetDirectoryByPath(std::string_view folder, bool hasHidden) {
    return SelectListed(*_sqLiteWrapper, Directories(), folder, hasHidden);
}

bool DataBaseManager::HoldsNothingBelow(std::string_view folder) {
    return rows::HoldsNoneBelow(*_sqLiteWrapper, folder);
}

UrlList DataBaseManager::GetDirectoryUrlByPath(std::string_view folder, FileFolderType source) {
    return rows::SelectUrlsAt(*_sqLiteWrapper, Directories(), folder, "FileFolderType", source);
}

RecordList DataBaseManager::GetAllDirectoryByColumn(DBDirectoryTableColumn column, const ColumnValue& value,
                                                    bool hasHidden) {
    return rows::Select(*_sqLiteWrapper, {{&Directories()}, GetColumnName(column) + " = ?", {value}, hasHidden});
}

RecordList DataBaseManager::GetAllDirectoryByStringColumn(DBDirectoryTableColumn column, std::string_view text,
                                                          bool hasHidden) {
    return rows::Select(*_sqLiteWrapper, {{&Directories()}, GetColumnName(column) + " = ?", {text}, hasHidden});
}

std::string DataBaseManager::GetDirectoryStringColumn(std::string_view url, DBDirectoryTableColumn column) {
    return _sqLiteWrapper->ReadValue<std::string>(SelectColumn(column), {url});
}

int DataBaseManager::GetUIPos(std::string_view url) {
    return _sqLiteWrapper->ReadValue<int>(SelectColumn(DBDirectoryTableColumn::UIPos), {url});
}

// The insert text and ValuesOf have to agree on the order of the columns, so a change to one needs
// the same change in the other.
void DataBaseManager::InsertDirectory(const DirectoryFileInfo& folder) {
    _sqLiteWrapper->ExecuteNoResultQuery(Directories().insert, rows::ValuesOf(folder));
}

void DataBaseManager::InsertDirectory(std::span<const DirectoryPtr> folders) {
    rows::InsertAll(*_sqLiteWrapper, Directories(), folders);
}

// Hands UpdateOf the columns to write. A folder property that should be saved by an update has to
// be named in this list; a change to any other is not passed on from here.
bool DataBaseManager::UpdateDirectory(const DirectoryFileInfo& folder) {
    static constexpr std::string_view Columns[] = {
        "FileFolderType", "FileName", "FormatedName", "ConvertedName",    "HiddenFile", "ShortCutFile",
        "UIPos",          "SortType", "Ascend",       "FileListViewType", "SortTime"};
    const auto [sql, values] = rows::UpdateOf(folder, Columns);
    return _sqLiteWrapper->ExecuteNoResultQuery(sql, values);
}

void DataBaseManager::UpdateDirectoryColumn(std::string_view url, DBDirectoryTableColumn column,
                                            const ColumnValue& value) {
    rows::UpdateColumn(*_sqLiteWrapper, Directories(), url, GetColumnName(column), value);
}

void DataBaseManager::UpdateDirectoryStringColumn(std::string_view url, DBDirectoryTableColumn column,
                                                  std::string_view text) {
    rows::UpdateColumn(*_sqLiteWrapper, Directories(), url, GetColumnName(column), text);
}

void DataBaseManager::DeleteDirectory(std::string_view url) {
    // Building the UrlList explicitly selects the overload for many folders, so both forms delete
    // in the same way.
    DeleteDirectory(UrlList{std::string(url)});
}

void DataBaseManager::DeleteDirectory(const UrlList& urls) {
    rows::DeleteAll(*_sqLiteWrapper, Directories(), urls);
}

// Removes the folders with the folder, video and picture records whose urls lie under them. All of
// it is one transaction, so a tree does not stay half deleted. If the list names both a folder and
// one of its subfolders, the later delete simply finds nothing left.
void DataBaseManager::DeleteDirAndChildFile(const UrlList& folders) {
    if (folders.empty()) return;
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        for (const std::string& folder : folders) {
            for (const rows::RecordTable* table : {&Directories(), &Videos(), &Pictures()}) {
                transaction.Delete(table->name, "Url", rows::IsAtOrBelow("Url", folder), {folder});
            }
        }
    });
}

void DataBaseManager::UpdateDirColumnValue(std::string_view folder, DBDirectoryTableColumn column,
                                           const ColumnValue& value) {
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        rows::UpdateColumnBelow(transaction, Directories(), folder, GetColumnName(column), value);
    });
}

// Hides or shows a folder and its contents in one transaction, so readers do not find the tree
// partly changed.
void DataBaseManager::SetTreeHidden(std::string_view folder, bool hidden) {
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        // The folder's own row is set by its url here; the loop then deals with what lies below
        // it.
        transaction.Run("UPDATE DirectoryDataTable SET HiddenFile = ? WHERE Url = ?", {hidden, folder});
        for (const rows::RecordTable* table : {&Directories(), &Videos(), &Pictures()}) {
            // The column is taken from the table description because the tables need not share one
            // name for it.
            rows::UpdateColumnBelow(transaction, *table, folder, table->hiddenColumn, hidden);
        }
    });
}

// An empty list returns false before any transaction is opened, so false does not by itself mean
// that a write failed.
bool DataBaseManager::InsertFileLocation(const RecordList& records) {
    if (records.empty()) return false;
    return _sqLiteWrapper->Write([&](Transaction& transaction) { InsertLocations(transaction, records); });
}

void DataBaseManager::InsertListing(std::span<const DirectoryPtr> folders, std::span<const VideoPtr> videos,
                                    std::span<const PicturePtr> pictures, const RecordList& listing,
                                    ListingCommit commit) {
    // One transaction for all that a folder adds, rather than one for each kind of row.
    const auto statements = [&](Transaction& transaction) {
        rows::InsertRows(transaction, Directories(), folders);
        rows::InsertRows(transaction, Videos(), videos);
        rows::InsertRows(transaction, Pictures(), pictures);
        InsertLocations(transaction, listing);
    };
    // Soon goes through WriteSoon, for callers that add many folders in a row and finish with
    // CommitListings; otherwise the listing is written at once.
    if (commit == ListingCommit::Soon) {
        _sqLiteWrapper->WriteSoon(statements);
    } else {
        _sqLiteWrapper->Write(statements);
    }
    NoteVideoSizes(videos);
}

// Writes the same rows as InsertListing but splits the media first. Records already stored are
// written in the normal way, while new records, folders and listings go through Unreported. Both
// groups share one transaction, so the listing is stored as a whole.
void DataBaseManager::InsertShownListing(std::span<const DirectoryPtr> folders, std::span<const VideoPtr> videos,
                                         std::span<const PicturePtr> pictures, const RecordList& listing) {
    // The split has to come before the write, since the inserts would make the new records look
    // stored.
    const auto [storedVideos, newVideos] = SplitStored(*_sqLiteWrapper, Videos(), videos);
    const auto [storedPictures, newPictures] = SplitStored(*_sqLiteWrapper, Pictures(), pictures);
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        // The record type is spelled out because it cannot be deduced from a vector that still has
        // to be converted to a span.
        rows::InsertRows<VideoFileInfo>(transaction, Videos(), storedVideos);
        rows::InsertRows<PictureFileInfo>(transaction, Pictures(), storedPictures);
        transaction.Unreported([&] {
            rows::InsertRows(transaction, Directories(), folders);
            rows::InsertRows<VideoFileInfo>(transaction, Videos(), newVideos);
            rows::InsertRows<PictureFileInfo>(transaction, Pictures(), newPictures);
            InsertLocations(transaction, listing);
        });
    });
    // Takes the full list, stored and new videos alike, once the write is over.
    NoteVideoSizes(videos);
}

// The closing step for listings inserted with ListingCommit::Soon.
void DataBaseManager::CommitListings() {
    _sqLiteWrapper->CommitHeld();
}

bool DataBaseManager::InsertVideoLocation(const VideoFileInfo& video) {
    return InsertLocation(*_sqLiteWrapper, video);
}

bool DataBaseManager::InsertPictureLocation(const PictureFileInfo& picture) {
    return InsertLocation(*_sqLiteWrapper, picture);
}

// For a drive or special folder, ListedIn gives no table, so the transaction runs without adding a
// listing.
bool DataBaseManager::InsertDirectoryLocation(const DirectoryFileInfo& folder) {
    return InsertLocation(*_sqLiteWrapper, folder);
}

// Clears the video listings of a whole tree; the video records themselves stay, and folder
// listings are left to DeleteDirRelatedLocation.
void DataBaseManager::DeleteVideoRelatedLocation(std::string_view folder) {
    DeleteLocationsBelow(*_sqLiteWrapper, Videos(), folder);
}

void DataBaseManager::DeleteDirRelatedLocation(std::string_view folder) {
    DeleteLocationsBelow(*_sqLiteWrapper, Directories(), folder);
}

}  // namespace RidizuZO
