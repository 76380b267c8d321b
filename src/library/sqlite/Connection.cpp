#include "library/sqlite/Connection.h"

#include <sqlite3.h>

#include "platform/core/Console.h"

namespace RidizuZO {
namespace {

/// Binds one parameter without copying it. SQLite takes a null pointer for NULL, which an empty view may hold.
struct Binder {
    sqlite3_stmt* statement;
    int index;

    int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
    int operator()(int64_t number) const { return sqlite3_bind_int64(statement, index, number); }
    int operator()(double number) const { return sqlite3_bind_double(statement, index, number); }
    int operator()(const std::string& text) const { return (*this)(std::string_view(text)); }
    int operator()(std::string_view text) const {
        const char* start = text.empty() ? "" : text.data();
        return sqlite3_bind_text64(statement, index, start, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int operator()(SqlValue::Bytes bytes) const {
        return bytes.empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                             : sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
};

/// Readies a statement for its next use, which also lets go of its locks and of the caller's values.
struct Rewinder {
    void operator()(sqlite3_stmt* statement) const {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

/// SQLite counts the memory it holds under one lock for the whole process, which every allocation takes. A writer and
/// a reader on two threads would queue at it for each row; nothing here reads the count, so it is turned off before
/// the first connection.
///
/// A statement that writes several rows keeps the pages that it changes in a journal of its own, to undo it alone if
/// it fails. SQLite writes that journal to a file once it is larger than 64 KiB, which one statement of a few dozen
/// rows outgrows, so that each such statement went through the file system; it now stays in memory up to 4 MiB.
void ConfigureOnce() {
    [[maybe_unused]] static const bool configured = [] {
        constexpr int StatementJournalInMemory = 4 << 20;
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, StatementJournalInMemory);
        return true;
    }();
}

}  // namespace

bool SqlError::IsDamage() const {
    return _code == SQLITE_CORRUPT || _code == SQLITE_NOTADB;
}

int Row::Checked(int column) const {
    // SQLite leaves a column past the end undefined, which would read as a NULL where a value was meant.
    const int count = sqlite3_column_count(_statement);
    if (column < 0 || column >= count) throw SqlError(SQLITE_RANGE, fmt::format("Index range is [0, {}]", count - 1));
    return column;
}

bool Row::IsNull(int column) const {
    return sqlite3_column_type(_statement, Checked(column)) == SQLITE_NULL;
}

int64_t Row::Integer(int column) const {
    return sqlite3_column_int64(_statement, Checked(column));
}

double Row::Real(int column) const {
    return sqlite3_column_double(_statement, Checked(column));
}

std::string_view Row::Bytes(int column) const {
    const auto* start = static_cast<const char*>(sqlite3_column_blob(_statement, Checked(column)));
    return {start, static_cast<size_t>(sqlite3_column_bytes(_statement, column))};
}

void Connection::Closer::operator()(sqlite3* database) const {
    sqlite3_close(database);
}

void Connection::Closer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Connection::Connection(const std::filesystem::path& file, Access access, std::chrono::milliseconds patience) {
    ConfigureOnce();
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &opened, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    _database.reset(opened);
    Check(result);
    sqlite3_busy_timeout(opened, static_cast<int>(patience.count()));
}

void Connection::Run(const std::string& sql, const SqlValues& values, const RowReader& read) {
    const std::unique_ptr<sqlite3_stmt, Rewinder> statement(Prepare(sql));
    int index = 0;
    for (const SqlValue& value : values) Check(std::visit(Binder{statement.get(), ++index}, value.Get()));

    int result;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (read) read(Row(statement.get()));
    }
    if (result != SQLITE_DONE) Check(result);
}

int64_t Connection::TotalChanges() const {
    return sqlite3_total_changes64(_database.get());
}

void Connection::SetChangeHook(ChangeHook hook) {
    _changeHook = std::move(hook);
    const auto relay = [](void* target, int action, const char* database, const char* table, sqlite3_int64 rowId) {
        platform::console::Guard([&] { (*static_cast<ChangeHook*>(target))(action, database, table, rowId); });
    };
    sqlite3_update_hook(_database.get(), _changeHook ? +relay : nullptr, &_changeHook);
}

void Connection::LeaveCheckpoints() {
    // A hook of its own replaces SQLite's, which is the one that checkpoints.
    const auto note = [](void* target, sqlite3*, const char*, int pages) {
        *static_cast<int*>(target) = pages;
        return SQLITE_OK;
    };
    sqlite3_wal_hook(_database.get(), note, &_logPages);
}

sqlite3_stmt* Connection::Prepare(const std::string& sql) {
    auto& statement = _statements[sql];
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        Check(sqlite3_prepare_v3(_database.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr));
        statement.reset(prepared);
    }
    return statement.get();
}

void Connection::Check(int result) const {
    if (result != SQLITE_OK) throw SqlError(result, sqlite3_errmsg(_database.get()));
}

}  // namespace RidizuZO
