/*
 * Keeps the definition of each library table and brings the stored database into line with it.
 * `CheckTableIsExist` looks up the definition for a table type, compares it with what SQLite has
 * stored, and then leaves the table alone, adds a column to it or builds it anew. The definitions
 * are made once, on first use, from the column lists of the record rows or from the lists written
 * out here. Most tables are compared by their column names, two thumbnail tables by their whole
 * text. `GetColumnName` turns the selectors that callers use into names of those columns.
 */
#include "library/tables/Schema.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/ranges.h>

#include "library/TableNames.h"
#include "library/sqlite/SQLiteWrapper.h"
#include "library/tables/RecordRows.h"

namespace RidizuZO::schema {
namespace {

using namespace ConstValue;

struct ColumnDefinition {
    std::string_view name;
    std::string_view declaration;
};

// Describes a table either by its columns and constraints or by `exactText`. Where the text is
// given, the other members besides the name are not read. `IsCurrent` looks at no constraint and
// no index, so a change to those alone reaches only tables that are made afterwards.
struct TableDefinition {
    std::string_view name;
    std::vector<ColumnDefinition> columns;
    std::string constraints;  ///< Each with a comma before it.
    bool hasLocationIndex = false;

    /// Where this is given, it makes the table, and the stored text must equal it byte for byte. Changing so much as a
    /// blank drops every user's thumbnails or covers.
    std::string_view exactText;
};

// SQLite keeps the statement's text in `sqlite_master`, line ends and blanks included, which is
// what makes the comparison in `IsCurrent` possible.
constexpr std::string_view CreateCustomThumbnailQuery =
    "CREATE TABLE CustomThumbnailTable (\r\n"
    "    Url           TEXT PRIMARY KEY\r\n"
    "                       UNIQUE\r\n"
    "                       NOT NULL,\r\n"
    "    Thumbnail     BLOB,\r\n"
    "    FOREIGN KEY(Url) REFERENCES VideosDataTable (Url) On Delete cascade on update cascade\r\n"
    ")";

constexpr std::string_view CreateVideoThumbnailTableQuery =
    "CREATE TABLE VideoThumbnailTable (\r\n"
    "    Url           TEXT PRIMARY KEY\r\n"
    "                       UNIQUE\r\n"
    "                       NOT NULL,\r\n"
    "    Thumbnail     BLOB,\r\n"
    "    ThumbnailType TEXT,\r\n"
    "    FOREIGN KEY(Url) REFERENCES VideosDataTable (Url) On Delete cascade on update cascade\r\n"
    ")";

// Begins with a comma because `CreateTable` puts it straight after the last column. Where foreign
// keys are enforced, deleting a parent row deletes the rows here with the same `Url`, and a
// changed `Url` is carried over.
std::string ChildOf(std::string_view parent) {
    return fmt::format(", FOREIGN KEY(Url) REFERENCES {} (Url) ON DELETE CASCADE ON UPDATE CASCADE", parent);
}

// The columns come from the same list that the writers and readers of rows use, so a column added
// there also changes what `IsCurrent` expects. The list must have a `Location` column, since the
// index is made on it.
template <class Record>
TableDefinition Records(std::string_view name, std::span<const rows::Column<Record>> columns) {
    TableDefinition table{.name = name, .hasLocationIndex = true};
    for (const auto& column : columns) table.columns.push_back({column.name, column.declaration});
    return table;
}

// The pair is unique, not the address alone: one `Url` may be listed under two locations, but only
// once under each.
TableDefinition Locations(const rows::RecordTable& records) {
    return {records.locationTable,
            {{"Url", "TEXT NOT NULL"}, {"Location", "TEXT NOT NULL"}},
            ", UNIQUE (Url, Location)" + ChildOf(records.name)};
}

/// "INTERGER" is how existing libraries spell it, and SQLite treats it as a whole number all the same.
TableDefinition Devices() {
    return {DeviceTable::DeviceTableName,
            {{"DeviceID", "TEXT PRIMARY KEY UNIQUE NOT NULL"},
             {"DeviceName", "TEXT"},
             {"DeviceType", "TEXT NOT NULL"},
             {"Manufacturer", "TEXT"},
             {"Icon", "TEXT"},
             {"Description", "TEXT"},
             {"Status", "TEXT NOT NULL"},
             {"Last_Error_Code", "TEXT"},
             {"Last_Sign_In_Time", "INTERGER"},
             {"Last_Discovery_Time", "INTERGER NOT NULL DEFAULT (strftime('%s','now'))"},
             {"Dialect", "TEXT"},
             {"Username", "TEXT"},
             {"Password", "TEXT"},
             {"Credential_Expired_Time", "INTERGER"},
             {"Session_Count", "INTERGER"}}};
}

// The map is static, so the references handed out stay valid while the program runs. A type
// without an entry throws std::out_of_range.
const TableDefinition& DefinitionOf(DataBaseTableType table) {
    using Type = DataBaseTableType;
    static const std::map<Type, TableDefinition> tables{
        {Type::VideoTable, Records(VideoTableName, rows::MediaColumns())},
        {Type::PictureTable, Records(PictureTableName, rows::MediaColumns())},
        {Type::DirectoryTable, Records(DirectoryTableName, rows::DirectoryColumns())},
        {Type::VideoLocationTable, Locations(rows::Videos())},
        {Type::PictureLocationTable, Locations(rows::Pictures())},
        {Type::DirectoryLocationTable, Locations(rows::Directories())},
        {Type::ThumbnailTable, {.name = VideoThumbnailTable, .exactText = CreateVideoThumbnailTableQuery}},
        {Type::CustomThumbnailTable, {.name = CustomThumbnailTable, .exactText = CreateCustomThumbnailQuery}},
        {Type::PictureThumbnailTable,
         {PictureThumbnailTable,
          {{"Url", "TEXT UNIQUE NOT NULL"}, {"Thumbnail", "BLOB"}, {"ThumbnailType", "TEXT"}},
          ChildOf(PictureTableName)}},
        {Type::VideoTrackTable,
         {VideoTrackTable,
          {{"Url", "TEXT NOT NULL"}, {"VideoTrack", "TEXT NOT NULL"}, {"VideoTrackType", "TEXT NOT NULL"}},
          ", UNIQUE (Url, VideoTrack)" + ChildOf(VideoTableName)}},
        {Type::SearchHistoryTable,
         {SearchHistoryTable, {{"SearchContent", "TEXT NOT NULL UNIQUE"}, {"SearchTime", "INTEGER NOT NULL"}}}},
        {Type::UserStatTable, {UserStatTable, {{"Type", "TEXT NOT NULL UNIQUE"}, {"Value", "TEXT NOT NULL"}}}},
        {Type::DeviceTable, Devices()},
    };
    return tables.at(table);
}

void CreateTable(Transaction& transaction, const TableDefinition& table) {
    if (!table.exactText.empty()) return transaction.Run(std::string(table.exactText));

    std::vector<std::string> columns;
    for (const auto& [name, declaration] : table.columns) columns.push_back(fmt::format("{} {}", name, declaration));
    // With the columns `Url` and `Location`, the brackets hold "Url TEXT NOT NULL, Location TEXT
    // NOT NULL" and then the constraints, which bring their own leading comma.
    transaction.Run(fmt::format("CREATE TABLE {} ({}{})", table.name, fmt::join(columns, ", "), table.constraints));
    if (table.hasLocationIndex) {
        // Index names are shared by the whole database, so the table's name is part of this one.
        // Dropping a table drops its index too, which leaves the name free when the table is made
        // anew.
        transaction.Run(fmt::format("CREATE INDEX Index_{0}_Location ON {0} (Location COLLATE BINARY)", table.name));
    }
}

OptionalText StoredText(SQLiteWrapper& library, std::string_view table) {
    return library.ReadValue<OptionalText>("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table});
}

// A table that does not exist gives an empty set, not an error. The transparent comparison lets
// `contains` take a string_view without making a string.
std::set<std::string, std::less<>> DescTable(SQLiteWrapper& library, std::string_view table) {
    std::set<std::string, std::less<>> names;
    library.Read("SELECT name FROM pragma_table_info(?)", {table},
                 [&](const Row& row) { names.insert(row.Get<std::string>(0)); });
    return names;
}

/// The order and the declared types of the columns do not count.
bool IsCurrent(SQLiteWrapper& library, const TableDefinition& table) {
    if (!table.exactText.empty()) return StoredText(library, table.name) == table.exactText;
    const auto stored = DescTable(library, table.name);
    // The equal count rules out extra columns and the search rules out missing ones. With three
    // columns defined, two stored ones fail the count, and three with one renamed pass the count
    // but fail the search.
    return stored.size() == table.columns.size() &&
           std::ranges::all_of(table.columns, [&](const auto& column) { return stored.contains(column.name); });
}

/// The version before this one lacked only `SortTime`.
void UpgradeDirectoryTable(SQLiteWrapper& library, const TableDefinition& table) {
    const auto stored = DescTable(library, table.name);
    // Were the definition to have 12 columns, only a stored table of 11 without `SortTime` would
    // go on. Any other difference leaves the table as it stands.
    if (stored.size() + 1 != table.columns.size() || stored.contains("SortTime")) return;
    // Rows that are already there get NULL in the new column, as it has no default.
    library.ExecuteNoResultQuery(fmt::format("ALTER TABLE {} ADD COLUMN SortTime INTEGER", table.name));
}

}  // namespace

std::string_view GetTableName(DataBaseTableType table) {
    return DefinitionOf(table).name;
}

// Apart from `FavoriteTime`, the selector's own name is passed on as the column's name. Nothing
// here checks that the table has such a column.
std::string GetColumnName(DBVideoTableColumn column) {
    return column == DBVideoTableColumn::FavoriteTime ? "VideoFavaritedTime" : platform::EnumName(column);
}

// The cast keeps only the number, so an enumerator must have the same value in both enums. If one
// were moved, it would silently name another column.
std::string GetColumnName(DBPictureTableColumn column) {
    return GetColumnName(static_cast<DBVideoTableColumn>(column));
}

// Depends on equal values in the two enums, as the overload for pictures does.
std::string GetColumnName(DBMediaTableColumn column) {
    return GetColumnName(static_cast<DBVideoTableColumn>(column));
}

std::string GetColumnName(DBDirectoryTableColumn column) {
    // These three selectors are named differently from their columns; the others go by their own
    // names.
    switch (column) {
        case DBDirectoryTableColumn::SortDirection: return "Ascend";
        case DBDirectoryTableColumn::FileListView: return "FileListViewType";
        case DBDirectoryTableColumn::FolderType: return "FileFolderType";
        default: return platform::EnumName(column);
    }
}

bool IsTableExist(SQLiteWrapper& library, DataBaseTableType table) {
    return StoredText(library, GetTableName(table)).has_value();
}

void CheckTableIsExist(SQLiteWrapper& library, DataBaseTableType type) {
    const TableDefinition& table = DefinitionOf(type);
    const bool exists = IsTableExist(library, type);
    if (exists && IsCurrent(library, table)) return;
    // Returns before the drop below even when the upgrade finds nothing that it can do, so the
    // folder table keeps its rows in each case.
    if (exists && type == DataBaseTableType::DirectoryTable) return UpgradeDirectoryTable(library, table);

    library.Write([&](Transaction& transaction) {
        // The drop must come first, as the name has to be free for the new table. Where foreign
        // keys are enforced, SQLite deletes the rows of a dropped table first, so dropping a
        // parent also removes the rows that refer to it.
        if (exists) transaction.Run(fmt::format("DROP TABLE {}", table.name));
        CreateTable(transaction, table);
    });
}

}  // namespace RidizuZO::schema
