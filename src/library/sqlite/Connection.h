#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "library/sqlite/SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace RidizuZO {

class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& message) : std::runtime_error(message), _code(code) {}

    /// SQLite found the file corrupt or no database at all, as opposed to locked, unreadable or misused.
    bool IsDamage() const;

private:
    int _code;
};

/// The values of a statement's parameters, in order.
using SqlValues = std::vector<SqlValue>;

/// The row that a query stands on, for the length of one call of its reader.
class Row {
public:
    explicit Row(sqlite3_stmt* statement) : _statement(statement) {}

    /// A flag, number, enumeration, text or byte vector, converted as SQLite converts. NULL reads as the type's empty
    /// value, which for an optional is absent; so does a name that the enumeration does not have. A column that the
    /// row does not have throws `SqlError`.
    template <class T>
    T Get(int column) const {
        if constexpr (requires(T optional) { optional.has_value(); }) {
            return IsNull(column) ? T() : T(Get<typename T::value_type>(column));
        } else if constexpr (platform::NamedEnum<T>) {
            return platform::ParseEnum<T>(Bytes(column)).value_or(T{});
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(Integer(column));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(Real(column));
        } else {
            const std::string_view bytes = Bytes(column);
            return T(bytes.begin(), bytes.end());
        }
    }

private:
    int Checked(int column) const;
    bool IsNull(int column) const;
    int64_t Integer(int column) const;
    double Real(int column) const;
    std::string_view Bytes(int column) const;

    sqlite3_stmt* _statement;
};

using RowReader = std::function<void(const Row&)>;

/// An open SQLite file, for one thread at a time. Every failure throws `SqlError`.
/// It keeps each statement that it has prepared, so a text must hold no values.
class Connection {
public:
    enum class Access { ReadOnly, ReadWrite };

    /// With `ReadWrite` a missing file is made. `patience` is how long a statement waits for another process's lock.
    Connection(const std::filesystem::path& file, Access access, std::chrono::milliseconds patience);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs one statement to its end, and shows `read` each row that it yields.
    void Run(const std::string& sql, const SqlValues& values = {}, const RowReader& read = {});

    /// How many rows this connection has changed so far.
    int64_t TotalChanges() const;

    /// Called from inside a statement for each row that it changes, so it must not use the connection.
    using ChangeHook = std::function<void(int action, const char* database, const char* table, int64_t rowId)>;
    void SetChangeHook(ChangeHook hook);
    /// Stops SQLite from emptying the write-ahead log into the file inside a commit, as it does once the log passes
    /// 1000 pages; whoever commits then calls `LogPages` and has the log emptied elsewhere.
    void LeaveCheckpoints();
    /// How many pages the write-ahead log held after this connection's last commit.
    int LogPages() const { return _logPages; }

private:
    struct Closer {
        void operator()(sqlite3* database) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* Prepare(const std::string& sql);
    void Check(int result) const;

    ChangeHook _changeHook;
    int _logPages = 0;
    std::unique_ptr<sqlite3, Closer> _database;
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Closer>> _statements;
};

}  // namespace RidizuZO
