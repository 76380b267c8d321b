#pragma once

#include <unordered_map>

#include "library/sqlite/SQLiteWrapper.h"
#include "library/tables/RecordRows.h"

/// The statements that the three record tables have in common.
namespace RidizuZO::rows {

// Conditions on a folder, which is the statement's first parameter, ?1.

/// The column is the folder or a path below it. Only below a network folder is the case of ASCII letters ignored.
std::string IsAtOrBelow(std::string_view column, std::string_view folder);
/// The record is listed in the folder itself.
std::string IsListedAt(const RecordTable& table, std::string_view folder);
/// The record is listed in the folder or in one below it.
std::string IsListedBelow(const RecordTable& table, std::string_view folder);

bool HasRow(SQLiteWrapper& library, std::string_view table, std::string_view url);

/// For a condition that at most one row meets.
RecordPtr SelectOne(SQLiteWrapper& library, const RecordTable& table, std::string_view condition,
                    const SqlValues& values);

/// The records that meet the condition, table after table.
struct Selection {
    std::vector<const RecordTable*> tables;
    std::string condition = "True";
    SqlValues values;
    bool hasHidden = true;
};
RecordList Select(SQLiteWrapper& library, const Selection& selection);

/// The records that the table holds of these addresses, read many at a time rather than one by one.
RecordList SelectByUrls(SQLiteWrapper& library, const RecordTable& table, std::span<const std::string> urls);

/// The records of these rows of the table, or of its membership table, each with the membership's `Location`, by
/// rowid. Read many to a statement; a row that has gone is left out. Throws `SqlError` when the library cannot be read.
std::unordered_map<int64_t, RecordPtr> SelectByRowIds(SQLiteWrapper& library, const RecordTable& table,
                                                      bool ofMemberships, std::span<const int64_t> rowIds);

/// Whether none of the three tables holds a record whose address lies below the local folder; false when that cannot
/// be read. One look into each table's index of addresses.
bool HoldsNoneBelow(SQLiteWrapper& library, std::string_view folder);

/// The addresses that a folder lists from one source.
std::vector<std::string> SelectUrlsAt(SQLiteWrapper& library, const RecordTable& table, std::string_view folder,
                                      std::string_view sourceColumn, const SqlValue& source);

bool UpdateColumn(SQLiteWrapper& library, const RecordTable& table, std::string_view url, std::string_view column,
                  const SqlValue& value);
void UpdateColumnBelow(Transaction& transaction, const RecordTable& table, std::string_view folder,
                       std::string_view column, const SqlValue& value);

/// Inserts or replaces the records' rows in order, several to a statement: a folder of a few files takes one.
template <class Record>
void InsertRows(Transaction& transaction, const RecordTable& table, std::span<const std::shared_ptr<Record>> records) {
    SqlValues values;
    for (std::size_t next = 0; next < records.size();) {
        const std::size_t count = std::min(records.size() - next, InsertBatch);
        values.clear();
        for (const auto& record : records.subspan(next, count)) AddValuesOf(*record, values);
        transaction.Run(table.insertRows[count], values);
        next += count;
    }
}

/// One transaction, however many there are.
template <class Record>
void InsertAll(SQLiteWrapper& library, const RecordTable& table, std::span<const std::shared_ptr<Record>> records) {
    if (records.empty()) return;
    library.Write([&](Transaction& transaction) { InsertRows(transaction, table, records); });
}

void DeleteAll(SQLiteWrapper& library, const RecordTable& table, const std::vector<std::string>& urls);

}  // namespace RidizuZO::rows
