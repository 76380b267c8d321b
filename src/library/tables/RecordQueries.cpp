#include "library/tables/RecordQueries.h"

#include <algorithm>
#include <bit>

#include <fmt/ranges.h>

#include "media/records/BaseFileInfo.h"

namespace RidizuZO::rows {
namespace {

/// Repeats the last of the values of an `IN` list up to a power of two of them: a connection keeps each statement that
/// it prepared, and so keeps a few sizes rather than one for each count.
void PadToFewSizes(SqlValues& values) {
    if (!values.empty()) values.resize(std::bit_ceil(values.size()), SqlValue(values.back()));
}

bool IsLocal(std::string_view folder) {
    return folder.starts_with('/');
}

/// The column starts with the folder and a '/', said as a range so that an index can serve it: '0' follows '/'.
std::string IsInside(std::string_view column, std::string_view folder) {
    const std::string_view stem = folder == "/" ? "rtrim(?1, '/')" : "?1";
    return fmt::format("{0} >= {1} || '/' AND {0} < {1} || '0'", column, stem);
}

/// The one index of a location table starts with `Url`. A local record's address lies inside each folder that lists
/// it, and saying so spares reading the whole table.
std::string IsListedWhere(const RecordTable& table, std::string_view folder, std::string_view location) {
    return fmt::format("Url IN (SELECT Url FROM {} WHERE {} AND {})", table.locationTable, location,
                       IsLocal(folder) ? IsInside("Url", folder) : "True");
}

/// What every one of the addresses begins with.
std::string_view CommonPrefix(std::span<const std::string> urls) {
    std::string_view prefix = urls.front();
    for (const std::string& url : urls.subspan(1)) {
        prefix = prefix.substr(0, std::ranges::mismatch(prefix, url).in1 - prefix.begin());
    }
    return prefix;
}

/// Whether the table may hold an address that begins with the prefix: one look into its index of addresses, which a
/// folder that was never listed, as a share's on its first listing, answers for all of its files at once. The range
/// ends at the prefix with its last byte raised, as the addresses compare byte by byte.
bool MayHoldUrlsFrom(SQLiteWrapper& library, const RecordTable& table, std::string_view prefix) {
    std::string end(prefix);
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xff) end.pop_back();
    if (end.empty()) return true;
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    bool holds = true;
    const bool isComplete =
        library.TryRead(fmt::format("SELECT EXISTS (SELECT 1 FROM {} WHERE Url >= ?1 AND Url < ?2)", table.name),
                        {prefix, end}, [&](const Row& row) { holds = row.Get<bool>(0); });
    return !isComplete || holds;
}

}  // namespace

std::string IsAtOrBelow(std::string_view column, std::string_view folder) {
    if (IsLocal(folder) || folder.starts_with("USB:/")) {
        return fmt::format("({} = ?1 OR ({}))", column, IsInside(column, folder));
    }
    return fmt::format("({0} = ?1 OR substr({0}, 1, length(?1) + 1) COLLATE NOCASE = ?1 || '/')", column);
}

std::string IsListedAt(const RecordTable& table, std::string_view folder) {
    return IsListedWhere(table, folder, "Location = ?1");
}

std::string IsListedBelow(const RecordTable& table, std::string_view folder) {
    return IsListedWhere(table, folder, IsAtOrBelow("Location", folder));
}

bool HasRow(SQLiteWrapper& library, std::string_view table, std::string_view url) {
    return library.ReadValue<bool>(fmt::format("SELECT 1 FROM {} WHERE Url = ?", table), {url});
}

RecordPtr SelectOne(SQLiteWrapper& library, const RecordTable& table, std::string_view condition,
                    const SqlValues& values) {
    RecordPtr record;
    library.Read(fmt::format("{} WHERE {}", table.select, condition), values,
                 [&](const Row& row) { record = table.read(row); });
    return record;
}

RecordList Select(SQLiteWrapper& library, const Selection& selection) {
    RecordList records;
    for (const RecordTable* table : selection.tables) {
        std::string sql = fmt::format("{} WHERE ({})", table->select, selection.condition);
        if (!selection.hasHidden) sql += fmt::format(" AND {} = False", table->hiddenColumn);
        library.TryRead(sql, selection.values, [&](const Row& row) {
            if (RecordPtr record = table->read(row)) records.push_back(std::move(record));
        });
    }
    return records;
}

RecordList SelectByUrls(SQLiteWrapper& library, const RecordTable& table, std::span<const std::string> urls) {
    // A statement holds a bounded number of them.
    constexpr std::size_t Batch = 512;
    RecordList records;
    if (urls.size() > 1 && !MayHoldUrlsFrom(library, table, CommonPrefix(urls))) return records;
    for (std::size_t first = 0; first < urls.size(); first += Batch) {
        const std::span<const std::string> some = urls.subspan(first, std::min(Batch, urls.size() - first));
        SqlValues values(some.begin(), some.end());
        PadToFewSizes(values);
        const std::vector<std::string_view> marks(values.size(), "?");
        const std::string condition = fmt::format("Url IN ({})", fmt::join(marks, ", "));
        std::ranges::move(Select(library, {{&table}, condition, values}), std::back_inserter(records));
    }
    return records;
}

std::unordered_map<int64_t, RecordPtr> SelectByRowIds(SQLiteWrapper& library, const RecordTable& table,
                                                      bool ofMemberships, std::span<const int64_t> rowIds) {
    constexpr std::size_t Batch = 512;
    const std::string& select = ofMemberships ? table.selectByMembershipIds : table.selectByRowIds;
    const int rowIdColumn = table.columnCount;
    std::unordered_map<int64_t, RecordPtr> records;
    for (std::size_t first = 0; first < rowIds.size(); first += Batch) {
        const std::span<const int64_t> some = rowIds.subspan(first, std::min(Batch, rowIds.size() - first));
        SqlValues values(some.begin(), some.end());
        PadToFewSizes(values);
        const std::vector<std::string_view> marks(values.size(), "?");
        library.Read(fmt::format("{}({})", select, fmt::join(marks, ", ")), values, [&](const Row& row) {
            RecordPtr record = table.read(row);
            if (record && ofMemberships) record->Location = row.Get<std::string>(rowIdColumn + 1);
            records[row.Get<int64_t>(rowIdColumn)] = std::move(record);
        });
    }
    return records;
}

bool HoldsNoneBelow(SQLiteWrapper& library, std::string_view folder) {
    const auto query = [](std::string_view folder) {
        std::vector<std::string> any;
        for (const RecordTable* table : {&Directories(), &Videos(), &Pictures()}) {
            any.push_back(fmt::format("EXISTS (SELECT 1 FROM {} WHERE {})", table->name, IsInside("Url", folder)));
        }
        return fmt::format("SELECT {}", fmt::join(any, " OR "));
    };
    // The text differs only for the root of the file system; a scan asks for every folder.
    static const std::string AtRoot = query("/");
    static const std::string Elsewhere = query("/folder");
    bool holds = true;
    const bool isComplete = library.TryRead(folder == "/" ? AtRoot : Elsewhere, {folder},
                                            [&](const Row& row) { holds = row.Get<bool>(0); });
    return isComplete && !holds;
}

std::vector<std::string> SelectUrlsAt(SQLiteWrapper& library, const RecordTable& table, std::string_view folder,
                                      std::string_view sourceColumn, const SqlValue& source) {
    return library.ReadTexts(
        fmt::format("SELECT Url FROM {} WHERE {} AND {} = ?2", table.name, IsListedAt(table, folder), sourceColumn),
        {folder, source});
}

bool UpdateColumn(SQLiteWrapper& library, const RecordTable& table, std::string_view url, std::string_view column,
                  const SqlValue& value) {
    return library.ExecuteNoResultQuery(fmt::format("UPDATE {} SET {} = ? WHERE Url = ?", table.name, column),
                                        {value, url});
}

void UpdateColumnBelow(Transaction& transaction, const RecordTable& table, std::string_view folder,
                       std::string_view column, const SqlValue& value) {
    transaction.Run(fmt::format("UPDATE {} SET {} = ?2 WHERE {}", table.name, column, IsListedBelow(table, folder)),
                    {folder, value});
}

void DeleteAll(SQLiteWrapper& library, const RecordTable& table, const std::vector<std::string>& urls) {
    if (urls.empty()) return;
    library.Write([&](Transaction& transaction) {
        for (const std::string& url : urls) transaction.Delete(table.name, "Url", "Url = ?", {url});
    });
}

}  // namespace RidizuZO::rows
