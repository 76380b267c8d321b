#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <tuple>

#include "library/sqlite/ChangeFeed.h"
#include "library/sqlite/Connection.h"

namespace RidizuZO {

/// The statements of one `SQLiteWrapper::Write`, which are stored all together or not at all.
class Transaction {
public:
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void Run(const std::string& sql, const SqlValues& values = {});

    /// Deletes the rows that meet the condition, and has each reported with its key. The key comes from the very
    /// statement that deletes the row, so a row id that SQLite hands out again cannot be taken for an older row.
    void Delete(std::string_view table, std::string_view keyColumn, std::string_view condition,
                const SqlValues& values);

    /// Runs statements whose row changes are not reported: those of rows that the writer's own list already shows as
    /// they are written. A change that another write makes to the same rows is reported as ever.
    void Unreported(const std::function<void()>& statements);

private:
    friend class SQLiteWrapper;

    Transaction(Connection& connection, bool notesChanges);
    void NoteChanges();

    Connection& _connection;
    bool _notesChanges = false;
    std::vector<UpdateInfo> _changes;
};

/// The query layer under `DataBaseManager`: a pool of connections to one file, and the ways to run a statement on it.
///
/// Any thread. A call has a connection to itself and runs on the calling thread. Readers never wait, since the file is
/// in write-ahead mode, which also keeps it whole when the process is killed. Writers take turns.
/// A failure throws `SqlError`, unless noted.
class SQLiteWrapper {
public:
    /// Opens or makes the file. One that SQLite calls corrupt, or no database, is set aside and made anew. After any
    /// other failure, such as a lock that outlasts `patience`, it is left alone and each statement tries again.
    explicit SQLiteWrapper(std::filesystem::path file, std::chrono::milliseconds patience = std::chrono::seconds(10));
    /// Commits what `WriteSoon` holds, without reporting it.
    ~SQLiteWrapper();

    /// Deletes a database that is not open, with the files that SQLite keeps beside it.
    static void DeleteFiles(const std::filesystem::path& file);

    /// These two return whether a row changed.
    bool Write(const std::function<void(Transaction&)>& statements);
    bool ExecuteNoResultQuery(const std::string& sql, const SqlValues& values = {});

    /// Like `Write`, but the commit may wait for the writes of the next moments to share it, which costs far less
    /// than a commit of each: at most `HeldCommitWait` after the first of them, and earlier when any other write of any
    /// thread begins, or `CommitHeld` is called. Until then the rows are not seen by reads, and their changes are not
    /// reported. A failure of the statements throws; one of the commit itself, once this call has returned, is logged,
    /// and all that it held is lost.
    void WriteSoon(const std::function<void(Transaction&)>& statements);
    /// Stores at once what `WriteSoon` holds, if anything.
    void CommitHeld();
    static constexpr std::chrono::milliseconds HeldCommitWait{25};

    void Read(const std::string& sql, const SqlValues& values, const RowReader& read);

    /// Runs `reads` with every read that they make on this thread in one transaction, so that all of them see the
    /// file as the first one found it. Each read on its own would take and drop the file's locks, and after another
    /// thread's commit also throw away what its connection had cached. Writes made meanwhile are not seen, and must not
    /// be made on this thread. Calls inside it join it.
    void ReadAsOne(const std::function<void()>& reads);

    /// For lists: a failure is logged and ends the reading. Returns whether it ran to the end.
    bool TryRead(const std::string& sql, const SqlValues& values, const RowReader& read);

    /// Every row, as a tuple of its first columns.
    template <class... Columns>
    std::vector<std::tuple<Columns...>> ReadTuples(const std::string& sql, const SqlValues& values = {}) {
        std::vector<std::tuple<Columns...>> rows;
        Read(sql, values, [&](const Row& row) {
            int column = 0;
            rows.push_back({row.Get<Columns>(column++)...});
        });
        return rows;
    }

    /// The first column of the one row that the query yields, or the type's empty value when it yields none.
    template <class T>
    T ReadValue(const std::string& sql, const SqlValues& values = {}) {
        T value{};
        Read(sql, values, [&](const Row& row) { value = row.Get<T>(0); });
        return value;
    }

    /// The first column of every row, read as a list.
    std::vector<std::string> ReadTexts(const std::string& sql, const SqlValues& values = {});

    /// Compacts the file and empties the write-ahead log into it.
    void VACUUM();

    ChangeFeed& Changes() { return _changes; }

private:
    std::unique_ptr<Connection> Open() const;
    void SetDamagedFileAside() const;

    /// Runs `work` on a connection of the pool. When that throws, the connection is closed instead of given back,
    /// which also rolls back what it left open.
    void WithConnection(const std::function<void(Connection&)>& work);
    std::unique_ptr<Connection> TakeConnection();
    void GiveBack(std::unique_ptr<Connection> connection);
    /// The connection that this thread's `ReadAsOne` holds, or else one from the pool.
    void WithReadingConnection(const std::function<void(Connection&)>& work);

    /// What `WriteSoon` has written and not yet committed: a connection in a transaction, out of the pool.
    struct HeldWrites {
        std::unique_ptr<Connection> connection;
        std::vector<UpdateInfo> changes;
        std::chrono::steady_clock::time_point since;
    };
    /// With `_writeLock` held. Returns whether there were changes to deliver.
    bool CommitHeldLocked();
    /// The committer's thread: commits what is held once it is due.
    void CommitWhenDue(const std::stop_token& stop);
    /// After a commit on `connection`, with `_writeLock` held: has the log emptied into the file once it is long.
    void NoteLog(const Connection& connection);
    /// The checkpointer's thread: empties the log into the file when asked, beside the writers rather than in their
    /// commits. Passive, so it waits for no one, and no one waits for it.
    void CheckpointWhenDue(const std::stop_token& stop);

    const std::filesystem::path _file;
    const std::chrono::milliseconds _patience;
    ChangeFeed _changes;

    // SQLite would order the writers too, but by having them sleep and retry, which stalls the main thread.
    std::mutex _writeLock;
    std::optional<HeldWrites> _held;  // Guarded by _writeLock.
    std::condition_variable_any _heldChanged;

    std::mutex _poolLock;
    std::vector<std::unique_ptr<Connection>> _connectionPool;  // Guarded by _poolLock.

    std::jthread _committer;  // Started by the first `WriteSoon`, under _writeLock.
    std::mutex _checkpointLock;
    // Held through a checkpoint, which another would find busy and leave undone.
    std::mutex _checkpointTurn;
    bool _isCheckpointDue = false;  // Guarded by _checkpointLock.
    std::condition_variable_any _checkpointDue;
    std::jthread _checkpointer;  // Started by the first long log, under _writeLock.
};

}  // namespace RidizuZO
