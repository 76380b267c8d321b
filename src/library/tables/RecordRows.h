#pragma once

#include <span>

#include "library/sqlite/Connection.h"
#include "media/records/RecordFwd.h"

/// The columns of the three record tables, each declared once with the field that it holds. The tables' definitions,
/// the statements that write records and the readers of rows all follow from these lists.
namespace RidizuZO::rows {

template <class Record>
struct Column {
    std::string_view name;
    std::string_view declaration;
    SqlValue (*write)(const Record&);
    void (*read)(Record&, const Row&, int index);  ///< Null for a column that no record takes.
};

/// In table order. Videos and pictures have the same columns.
std::span<const Column<MediaFileInfo>> MediaColumns();
std::span<const Column<DirectoryFileInfo>> DirectoryColumns();

/// A table of records, with the table that says which folders list them.
struct RecordTable {
    std::string_view name;
    std::string_view locationTable;
    std::string_view hiddenColumn;

    /// "SELECT every column FROM name", and the reader of its rows. A row whose source has no class of record gives
    /// null, and so does a local folder that is not on the disk.
    std::string select;
    RecordPtr (*read)(const Row&);
    /// The same with the row's rowid after those columns, and the records that rows of `locationTable` name, each
    /// after its columns with the membership's rowid and `Location`. Each is followed by the rowids' condition.
    std::string selectByRowIds;
    std::string selectByMembershipIds;
    int columnCount = 0;

    /// Inserts or replaces one row, with the values of `ValuesOf`.
    std::string insert;
    /// The same for 1 to `InsertBatch` rows at once (the count is the index), with their values one after the other.
    std::vector<std::string> insertRows;
};

/// How many rows `RecordTable::insertRows` writes at most. One statement for several rows spares SQLite most of what it
/// does for each statement; its parameters stay well within the smallest limit that SQLite may be built with.
inline constexpr std::size_t InsertBatch = 16;

const RecordTable& Videos();
const RecordTable& Pictures();
const RecordTable& Directories();
const RecordTable& TableOf(const MediaFileInfo& media);

/// One value for each column. They view the record's texts.
SqlValues ValuesOf(const MediaFileInfo& media);
SqlValues ValuesOf(const DirectoryFileInfo& folder);
/// The same, added after `values`.
void AddValuesOf(const MediaFileInfo& media, SqlValues& values);
void AddValuesOf(const DirectoryFileInfo& folder, SqlValues& values);

struct Statement {
    std::string sql;
    SqlValues values;
};

/// Sets the named columns of the record's row. Throws std::invalid_argument for a name that is no column.
Statement UpdateOf(const MediaFileInfo& media, std::span<const std::string_view> columns);
Statement UpdateOf(const DirectoryFileInfo& folder, std::span<const std::string_view> columns);

}  // namespace RidizuZO::rows
