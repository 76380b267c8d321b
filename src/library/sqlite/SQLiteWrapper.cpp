/*
 * Runs statements on a pool of SQLite connections that are opened on demand. Writes pass through
 * `_writeLock`, and are either committed at once or gathered in one open transaction that `_held`
 * owns until it is due. A hook notes row changes during the statements; they are queued after the
 * commit, still under that lock, and delivered once it is released. Two threads, started when
 * first needed, commit held writes and empty long logs.
 */
#include "library/sqlite/SQLiteWrapper.h"

#include "browser/ChannelItemInfo.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "platform/core/FileIo.h"

namespace RidizuZO {
namespace {

constexpr std::array SideFileSuffixes{"-wal", "-shm", "-journal"};
constexpr int LoggedStatementLength = 200;
// As SQLite's own checkpoints, which a commit would run itself.
constexpr int LogPagesBeforeCheckpoint = 1000;

/// Values are always bound, so no name or password is in `sql`.
void PrintSqlLog(std::string_view method, const std::string& sql) {
    if (!LogHelper::IsWanted(LogLevel::Debug)) return;
    LogHelper::Debug("SQLiteWrapper Method : {}, query : {}", method,
                     HelperScript::AddEllipsisToText(sql, LoggedStatementLength));
}

/// The connection of the `ReadAsOne` that this thread is in, with the wrapper it belongs to.
struct HeldReading {
    const SQLiteWrapper* library = nullptr;
    Connection* connection = nullptr;
};
thread_local HeldReading Held;

/// Holds a connection for this thread's reads until it goes, however `ReadAsOne` ends.
class Holding {
public:
    Holding(const SQLiteWrapper& library, Connection& connection)
        : _outer(std::exchange(Held, {&library, &connection})) {}
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    ~Holding() { Held = _outer; }

private:
    HeldReading _outer;
};

RecordPtr MakeKeyHolder() {
    auto holder = std::make_shared<ChannelItemInfo>(ChannelType::Home);
    holder->PathOrUrl.clear();
    return holder;
}

}  // namespace

Transaction::Transaction(Connection& connection, bool notesChanges)
    : _connection(connection), _notesChanges(notesChanges) {
    NoteChanges();
}

// The hook runs inside SQLite's statement, so it only notes ids and names. Deletes alone carry a
// record, since a row that is gone cannot be looked up by its id; its key stays empty unless
// `Delete` fills it in.
void Transaction::NoteChanges() {
    if (!_notesChanges) return;
    _connection.SetChangeHook([this](int action, const char* database, const char* table, int64_t rowId) {
        const auto event = static_cast<UpdateEventType>(action);
        _changes.push_back({.Info = event == UpdateEventType::Delete ? MakeKeyHolder() : nullptr,
                            .rowID = rowId,
                            .DataBase = database,
                            .Table = table,
                            .Event = event});
    });
}

// The hook captures this object, while a pooled connection is used again later. Left in place, it
// could note a change into a transaction that is gone.
Transaction::~Transaction() {
    _connection.SetChangeHook({});
}

void Transaction::Run(const std::string& sql, const SqlValues& values) {
    PrintSqlLog("Write", sql);
    _connection.Run(sql, values);
}

void Transaction::Delete(std::string_view table, std::string_view keyColumn, std::string_view condition,
                         const SqlValues& values) {
    const std::string sql = fmt::format("DELETE FROM {} WHERE {} RETURNING rowid, {}", table, condition, keyColumn);
    PrintSqlLog("Delete", sql);

    // The hook knows row ids but no keys, so the two are matched once the statement has ended.
    // With 2 changes noted before and 3 rows deleted, `earlier` is 2 and entries 2 to 4 get their
    // keys. Without a subscriber nothing was noted, and the loop does nothing.
    const size_t earlier = _changes.size();
    std::unordered_map<int64_t, std::string> keys;
    _connection.Run(sql, values, [&](const Row& row) { keys[row.Get<int64_t>(0)] = row.Get<std::string>(1); });
    for (UpdateInfo& change : std::span(_changes).subspan(earlier)) {
        // Cascading foreign keys and triggers can note rows of other tables, whose ids may equal
        // one of these.
        if (change.Table == table) change.Info->PathOrUrl = std::move(keys[change.rowID]);
    }
}

void Transaction::Unreported(const std::function<void()>& statements) {
    // Without the hook, rather than noted and dropped: a listing of 10,000 films changes twice as many rows.
    _connection.SetChangeHook({});
    statements();
    NoteChanges();
}

SQLiteWrapper::SQLiteWrapper(std::filesystem::path file, std::chrono::milliseconds patience)
    : _file(std::move(file)), _patience(patience) {
    try {
        // Opening reads nothing, so only a statement shows what the file is.
        ReadValue<int>("SELECT COUNT(*) FROM sqlite_master");
    } catch (const SqlError& error) {
        if (!error.IsDamage()) {
            LogHelper::Warning("DataBase Connect Failed, exception : {}", error.what());
            return;
        }
        LogHelper::Warning("DataBase Connect Failed, ReCreate it, exception : {}", error.what());
        // The connection that met the damage was closed as the exception passed through, so it no
        // longer has the file open. The next statement makes the new file.
        SetDamagedFileAside();
    }
}

void SQLiteWrapper::DeleteFiles(const std::filesystem::path& file) {
    // The log goes first: left behind, it would be replayed into the next database of this name.
    for (const char* suffix : SideFileSuffixes) std::filesystem::remove(file.string() + suffix);
    std::filesystem::remove(file);
}

void SQLiteWrapper::SetDamagedFileAside() const {
    const std::filesystem::path aside = files::SetAside(_file);
    for (const char* suffix : SideFileSuffixes) {
        const std::string side = _file.string() + suffix;
        if (files::IsFile(side)) std::filesystem::rename(side, aside.string() + suffix);
    }
}

std::unique_ptr<Connection> SQLiteWrapper::Open() const {
    auto connection = std::make_unique<Connection>(_file, Connection::Access::ReadWrite, _patience);
    // The journal mode is stored in the file; the others must be set on each connection. With a
    // write-ahead log, `NORMAL` syncs at checkpoints rather than at each commit, so a power cut
    // can lose the last commits but leaves the file whole. A negative cache size counts KiB: about
    // 195 MiB for each connection.
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                               "PRAGMA cache_size = -200000", "PRAGMA foreign_keys = ON"}) {
        connection->Run(pragma);
    }
    // A long log is emptied by the checkpointer: inside a commit it cost a listing of 10,000 files 30 to 40 ms of
    // writes and two syncs before the list could show.
    connection->LeaveCheckpoints();
    return connection;
}

std::unique_ptr<Connection> SQLiteWrapper::TakeConnection() {
    if (const std::lock_guard lock(_poolLock); !_connectionPool.empty()) {
        std::unique_ptr<Connection> connection = std::move(_connectionPool.back());
        _connectionPool.pop_back();
        return connection;
    }
    return Open();
}

// The pool has no limit, and grows to as many connections as were in use at once. One given back
// must have no transaction open.
void SQLiteWrapper::GiveBack(std::unique_ptr<Connection> connection) {
    const std::lock_guard lock(_poolLock);
    _connectionPool.push_back(std::move(connection));
}

void SQLiteWrapper::WithConnection(const std::function<void(Connection&)>& work) {
    std::unique_ptr<Connection> connection = TakeConnection();
    work(*connection);
    GiveBack(std::move(connection));
}

// `statements` must not start another write on this wrapper, which would wait for `_writeLock`
// forever. A `Read` inside it uses another connection and does not see the new rows yet.
bool SQLiteWrapper::Write(const std::function<void(Transaction&)>& statements) {
    bool changed = false;
    std::unique_lock turn(_writeLock);
    // What is held goes first, so that changes are stored and reported in the order that they were made.
    const bool heldCommitted = CommitHeldLocked();
    try {
        WithConnection([&](Connection& connection) {
            const int64_t before = connection.TotalChanges();
            Transaction transaction(connection, _changes.HasSubscriber());
            // Takes SQLite's write lock at the start. A plain `BEGIN` takes it at the first
            // change, which fails without waiting if another process has committed since the
            // transaction's first read.
            connection.Run("BEGIN IMMEDIATE");
            statements(transaction);
            connection.Run("COMMIT");
            NoteLog(connection);
            // The count covers the connection's whole life, so only the difference tells: 40 then
            // 43 is a change, while 40 then 40, as after a `DELETE` that met no row, is none.
            changed = connection.TotalChanges() != before;
            // After the commit, so that a failed one reports nothing, and under `_writeLock`, so
            // that no later writer gets ahead.
            _changes.Queue(std::move(transaction._changes));
        });
    } catch (...) {
        turn.unlock();
        if (heldCommitted) _changes.Deliver();
        throw;
    }
    turn.unlock();
    _changes.Deliver();
    return changed;
}

void SQLiteWrapper::WriteSoon(const std::function<void(Transaction&)>& statements) {
    bool delivers = false;
    {
        const std::lock_guard turn(_writeLock);
        if (!_held) {
            std::unique_ptr<Connection> connection = TakeConnection();
            connection->Run("BEGIN IMMEDIATE");
            _held = HeldWrites{
                .connection = std::move(connection), .changes = {}, .since = std::chrono::steady_clock::now()};
            if (!_committer.joinable()) {
                _committer = std::jthread([this](const std::stop_token& stop) { CommitWhenDue(stop); });
            }
            _heldChanged.notify_all();
        }
        Connection& connection = *_held->connection;
        // A savepoint of its own keeps each call whole, though it shares the transaction.
        connection.Run("SAVEPOINT soon");
        {
            Transaction transaction(connection, _changes.HasSubscriber());
            try {
                statements(transaction);
                connection.Run("RELEASE soon");
            } catch (...) {
                try {
                    // This undoes the call's work but leaves the savepoint open, hence the release
                    // after it. Rows of earlier calls stay in the transaction.
                    connection.Run("ROLLBACK TO soon");
                    connection.Run("RELEASE soon");
                } catch (const SqlError& error) {
                    // Closing the connection rolls back all that it held.
                    LogHelper::Error("SQLiteWrapper WriteSoon rollback failed, exception:{}", error.what());
                    _held.reset();
                }
                throw;
            }
            std::ranges::move(transaction._changes, std::back_inserter(_held->changes));
        }
        // A steady run of calls may keep `_writeLock` from the committer, so a call that finds the
        // time up commits by itself. If the first began at 0 ms, one ending at 20 ms leaves the
        // rows held, and one ending at 26 ms commits them.
        if (std::chrono::steady_clock::now() - _held->since >= HeldCommitWait) delivers = CommitHeldLocked();
    }
    if (delivers) _changes.Deliver();
}

void SQLiteWrapper::CommitHeld() {
    bool delivers = false;
    {
        const std::lock_guard turn(_writeLock);
        delivers = CommitHeldLocked();
    }
    if (delivers) _changes.Deliver();
}

// `_held` is emptied before the commit is tried, so that the next `WriteSoon` begins a new
// transaction even if this one fails. True means that a commit took place, even one with no
// changes noted.
bool SQLiteWrapper::CommitHeldLocked() {
    if (!_held) return false;
    HeldWrites held = std::move(*_held);
    _held.reset();
    _heldChanged.notify_all();
    try {
        held.connection->Run("COMMIT");
    } catch (const SqlError& error) {
        // Closing the connection rolls back what it held.
        LogHelper::Error("SQLiteWrapper held commit failed, exception:{}", error.what());
        return false;
    }
    NoteLog(*held.connection);
    _changes.Queue(std::move(held.changes));
    GiveBack(std::move(held.connection));
    return true;
}

void SQLiteWrapper::NoteLog(const Connection& connection) {
    if (connection.LogPages() < LogPagesBeforeCheckpoint) return;
    if (!_checkpointer.joinable()) {
        _checkpointer = std::jthread([this](const std::stop_token& stop) { CheckpointWhenDue(stop); });
    }
    const std::lock_guard lock(_checkpointLock);
    _isCheckpointDue = true;
    _checkpointDue.notify_one();
}

void SQLiteWrapper::CheckpointWhenDue(const std::stop_token& stop) {
    std::unique_lock lock(_checkpointLock);
    while (_checkpointDue.wait(lock, stop, [this] { return _isCheckpointDue; })) {
        // Cleared before the work, so that a commit during the checkpoint can ask for another. The
        // lock is let go too, since `NoteLog` takes it while holding `_writeLock` and would stall
        // the writers.
        _isCheckpointDue = false;
        lock.unlock();
        try {
            const std::lock_guard turn(_checkpointTurn);
            WithConnection([](Connection& connection) { connection.Run("PRAGMA wal_checkpoint(PASSIVE)"); });
        } catch (const SqlError& error) {
            // The log stays as it is, whole, and the next long one tries again.
            LogHelper::Warning("SQLiteWrapper checkpoint failed, exception:{}", error.what());
        }
        lock.lock();
    }
}

void SQLiteWrapper::CommitWhenDue(const std::stop_token& stop) {
    std::unique_lock turn(_writeLock);
    while (!stop.stop_requested()) {
        if (!_held) {
            _heldChanged.wait(turn, stop, [&] { return _held.has_value(); });
            continue;
        }
        // The due time also tells one batch from the next. If a batch due at 25 ms is committed by
        // another thread at 10 and a new one begins at 12, the time becomes 37, and the loop
        // starts over instead of committing the new batch early.
        const auto due = _held->since + HeldCommitWait;
        // Woken early when another thread commits it, or holds something newer.
        if (_heldChanged.wait_until(turn, stop, due, [&] { return !_held || _held->since + HeldCommitWait != due; })) {
            continue;
        }
        const bool delivers = CommitHeldLocked();
        turn.unlock();
        if (delivers) _changes.Deliver();
        turn.lock();
    }
}

SQLiteWrapper::~SQLiteWrapper() {
    if (_checkpointer.joinable()) {
        _checkpointer.request_stop();
        _checkpointer.join();
    }
    if (_committer.joinable()) {
        _committer.request_stop();
        // The committer must take `_writeLock` to leave its wait, so it is joined before that lock
        // is taken below.
        _committer.join();
    }
    // Stored, but not reported: whoever listens may be going too.
    const std::lock_guard turn(_writeLock);
    CommitHeldLocked();
}

bool SQLiteWrapper::ExecuteNoResultQuery(const std::string& sql, const SqlValues& values) {
    return Write([&](Transaction& transaction) { transaction.Run(sql, values); });
}

void SQLiteWrapper::WithReadingConnection(const std::function<void(Connection&)>& work) {
    if (Held.library == this) {
        work(*Held.connection);
    } else {
        WithConnection(work);
    }
}

void SQLiteWrapper::Read(const std::string& sql, const SqlValues& values, const RowReader& read) {
    PrintSqlLog("Read", sql);
    WithReadingConnection([&](Connection& connection) { connection.Run(sql, values, read); });
}

void SQLiteWrapper::ReadAsOne(const std::function<void()>& reads) {
    if (Held.library == this) {
        reads();
        return;
    }
    WithConnection([&](Connection& connection) {
        const Holding holding(*this, connection);
        // Reads nothing yet: the first read after it fixes the view of the file.
        connection.Run("BEGIN");
        reads();
        connection.Run("COMMIT");
    });
}

// Rows read before a failure have already gone to `read`. An exception other than `SqlError` goes
// through to the caller.
bool SQLiteWrapper::TryRead(const std::string& sql, const SqlValues& values, const RowReader& read) {
    try {
        Read(sql, values, read);
        return true;
    } catch (const SqlError& error) {
        LogHelper::Warning("SQLiteWrapper Read Failed, query:{}, exception:{}", sql, error.what());
        return false;
    }
}

std::vector<std::string> SQLiteWrapper::ReadTexts(const std::string& sql, const SqlValues& values) {
    std::vector<std::string> texts;
    TryRead(sql, values, [&](const Row& row) {
        // NULL reads as empty and is left out too: `a`, NULL and `b` give 2 texts.
        if (auto text = row.Get<std::string>(0); !text.empty()) texts.push_back(std::move(text));
    });
    return texts;
}

void SQLiteWrapper::VACUUM() {
    bool heldCommitted = false;
    {
        const std::lock_guard turn(_writeLock);
        // A held transaction keeps the file locked for writing, and `VACUUM` would wait out
        // `_patience` for it and fail.
        heldCommitted = CommitHeldLocked();
        const std::lock_guard checkpoint(_checkpointTurn);
        WithConnection([](Connection& connection) {
            connection.Run("VACUUM");
            // In write-ahead mode the compacted pages go to the log first; the file shrinks only
            // when they are copied into it.
            connection.Run("PRAGMA wal_checkpoint(TRUNCATE)");
        });
    }
    if (heldCommitted) _changes.Deliver();
}

}  // namespace RidizuZO
