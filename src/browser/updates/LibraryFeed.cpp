#include "browser/updates/LibraryFeed.h"

#include <map>

#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/records/MediaFileInfo.h"
#include "shares/NetworkDeviceInfo.h"

namespace RidizuZO {
namespace {

/// What a pass waits for once a change is reported, so that the rest of a burst written together is read with it. A
/// user who opens a list waits this, and the probes' answers that fill it, rather than the rest of a second.
constexpr std::chrono::milliseconds Gathering{15};
/// How many changes are read back ahead of the main thread: a few frames' worth.
constexpr std::size_t ReadAhead = 2000;

/// One word at a time, since the log refuses a whole call for one word that is too short.
void MaskInLog(const LoginFields& login) {
    for (const OptionalText& word : {login.Username, login.Password}) {
        if (word) LogHelper::SetKeyword(*word);
    }
}

bool IsFound(const UpdateInfo& change, LogLevel levelIfNot) {
    if (change.Info) return true;
    LogHelper::LogFormat(levelIfNot, "DataBaseUpdateThread updateInfoList info is null, table:{} rowID:{}",
                         change.Table, change.rowID);
    return false;
}

/// The records of a pass's rows of record and membership tables, by table and rowid, read many to a statement. A row
/// that has gone is null.
using ReadTogether = std::map<std::string, std::unordered_map<int64_t, RecordPtr>, std::less<>>;

ReadTogether ReadManyAtOnce(const std::deque<UpdateInfo>& batch) {
    std::map<std::string_view, std::vector<int64_t>> rowIds;
    for (const UpdateInfo& change : batch) {
        if (change.Event != UpdateEventType::Delete) rowIds[change.Table].push_back(change.rowID);
    }
    ReadTogether read;
    for (const auto& [table, ids] : rowIds) {
        try {
            auto records = DataBaseManager::Singleton()->SelectInfosByRowIDs(table, ids);
            if (!records) continue;
            for (const int64_t id : ids) records->try_emplace(id);
            read.emplace(table, std::move(*records));
        } catch (const std::exception& failure) {
            LogHelper::Warning("DataBaseUpdateThread reads {} rows of {} one by one: {}", ids.size(), table,
                               failure.what());
        }
    }
    return read;
}

/// A record that was read with others, once.
std::optional<RecordPtr> TakeRead(ReadTogether& read, const UpdateInfo& change) {
    const auto table = read.find(change.Table);
    if (table == read.end()) return std::nullopt;
    const auto row = table->second.find(change.rowID);
    if (row == table->second.end()) return std::nullopt;
    RecordPtr record = std::move(row->second);
    table->second.erase(row);
    return record;
}

/// Fills in the record of a change. False when the change concerns no list any more.
bool ReadBack(UpdateInfo& change, ReadTogether& read) {
    if (change.Event == UpdateEventType::Delete) return change.Info && !change.Info->PathOrUrl.empty();
    if (change.Table == ConstValue::SearchHistoryTable || change.Table == ConstValue::UserStatTable) return true;

    DataBaseManager& library = *DataBaseManager::Singleton();
    if (change.Table == DeviceTable::DeviceTableName) {
        change.Info = library.GetDeviceWithRowID(change.rowID);
        if (const auto login = RecordCast<LoginFields>(change.Info)) MaskInLog(*login);
        return true;
    }
    if (IsThumbnailTable(change.Table)) {
        const auto thumbnail = library.SelectThumbnailByRowID(change.DataBase, change.Table, change.rowID);
        if (!thumbnail) return false;
        change.Info = change.Table == ConstValue::PictureThumbnailTable
                          ? RecordPtr(library.GetPictureMeta(thumbnail->Url))
                          : RecordPtr(library.GetVideoMeta(thumbnail->Url));
        return IsFound(change, LogLevel::Warning);
    }
    if (auto record = TakeRead(read, change)) {
        change.Info = std::move(*record);
    } else {
        change.Info = library.SelectInfoByRowID(change.DataBase, change.Table, change.rowID);
    }
    return IsFound(change, LogLevel::Info);
}

bool TryReadBack(UpdateInfo& change, ReadTogether& read) {
    try {
        return ReadBack(change, read);
    } catch (const std::exception& failure) {
        LogHelper::Warning("DataBaseUpdateThread Task Failed: table:{} event:{} rowId:{} exception:{}", change.Table,
                           change.Event, change.rowID, failure.what());
        return true;
    }
}

/// Reads the newest first, and leaves out what cannot be read back any more.
std::deque<UpdateInfo> Resolve(std::deque<UpdateInfo> batch, const std::stop_token& stop) {
    LogHelper::Debug("DataBaseUpdateThread updateInfoList Count :{}", batch.size());
    std::deque<UpdateInfo> resolved;
    // One snapshot for the pass: a burst is written while its first part is read back.
    DataBaseManager::Singleton()->ReadAsOne([&] {
        ReadTogether read = ReadManyAtOnce(batch);
        for (; !batch.empty() && !stop.stop_requested(); batch.pop_back()) {
            if (TryReadBack(batch.back(), read)) resolved.push_front(std::move(batch.back()));
        }
    });
    return resolved;
}

}  // namespace

void LibraryFeed::Start() {
    _dataBaseUpdateThread = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

void LibraryFeed::Stop() {
    _dataBaseUpdateThread = {};
}

void LibraryFeed::Report(const UpdateInfo& change) {
    const std::lock_guard lock(_updateListLock);
    _reported.push_back(change);
    // The first of a pass wakes the thread; the rest only wait with it.
    if (_reported.size() == 1) _sleep.notify_one();
}

std::optional<UpdateInfo> LibraryFeed::Take() {
    const std::lock_guard lock(_updateListLock);
    while (!_ready.empty()) {
        Ready& front = _ready.front();
        Waiting waiting = std::move(front.changes.front());
        front.changes.pop_front();
        _taken = ++front.first;
        if (front.changes.empty()) _ready.pop_front();
        if (!waiting.isSuperseded) {
            if (--_waitingCount <= ReadAhead / 2 && _unreadCount > 0 && !_wantsMore) {
                _wantsMore = true;
                _sleep.notify_one();
            }
            return std::move(waiting.change);
        }
    }
    return std::nullopt;
}

bool LibraryFeed::IsDrained() const {
    const std::lock_guard lock(_updateListLock);
    return _reported.empty() && !_isReadingBack && _unreadCount == 0 && _waitingCount == 0;
}

void LibraryFeed::Run(std::stop_token stop) {
    std::unique_lock lock(_updateListLock);
    while (!stop.stop_requested()) {
        auto reported = std::exchange(_reported, {});
        const std::size_t room = ReadAhead - std::min(ReadAhead, _waitingCount);
        if (!reported.empty() || (room > 0 && _unreadCount > 0)) {
            _isReadingBack = true;
            lock.unlock();
            Gather(std::move(reported));
            if (room > 0 && !_unread.empty()) {
                std::vector<Supersession> handedOn;
                Ready batch = Supersede(Resolve(NextToRead(room), stop), handedOn);
                HandOn(std::move(batch), handedOn);
            }
            lock.lock();
            _unreadCount = _unread.size();
            _isReadingBack = false;
        }
        // The main thread may have asked for more while this one read, or may not need to.
        _wantsMore = _unreadCount > 0 && _waitingCount <= ReadAhead / 2;
        if (!_sleep.wait(lock, stop, [&] { return _wantsMore || !_reported.empty(); })) break;
        if (!_wantsMore) _sleep.wait_for(lock, stop, Gathering, [] { return false; });
    }
}

// A row that is deleted before it has been read could not be read any more. A row that changes again is read once,
// when the first of its changes comes to be read.
void LibraryFeed::Gather(std::deque<UpdateInfo> reported) {
    for (UpdateInfo& change : reported) {
        std::pair row{change.Table, change.rowID};
        const auto known = _unreadRows.find(row);
        if (change.Event == UpdateEventType::Delete) {
            if (known != _unreadRows.end()) {
                std::optional<UpdateInfo>& gone = _unread[known->second - _unreadTaken];
                LogHelper::Info("DataBaseUpdateThread updateInfoList info is null, table:{} rowID:{}", gone->Table,
                                gone->rowID);
                gone.reset();
                _unreadRows.erase(known);
            }
        } else if (known != _unreadRows.end()) {
            continue;
        } else {
            _unreadRows.emplace(std::move(row), _unreadTaken + _unread.size());
        }
        _unread.push_back(std::move(change));
    }
}

std::deque<UpdateInfo> LibraryFeed::NextToRead(std::size_t count) {
    std::deque<UpdateInfo> next;
    for (; !_unread.empty() && next.size() < count; _unread.pop_front(), ++_unreadTaken) {
        std::optional<UpdateInfo>& change = _unread.front();
        if (!change) continue;
        if (change->Event != UpdateEventType::Delete) _unreadRows.erase({change->Table, change->rowID});
        next.push_back(std::move(*change));
    }
    return next;
}

// A folder list takes no inserts, and would lose a record for good to a delete that is followed by its insert.
LibraryFeed::Ready LibraryFeed::Supersede(std::deque<UpdateInfo> resolved, std::vector<Supersession>& handedOn) {
    Sequence taken = 0;
    {
        const std::lock_guard lock(_updateListLock);
        taken = _taken;
    }
    if (taken == _nextSequence) _waitingByAddress.clear();

    Ready batch{.first = _nextSequence};
    for (UpdateInfo& change : resolved) batch.changes.push_back({.change = std::move(change)});
    const auto supersede = [&](Sequence earlier, std::optional<std::size_t> later) {
        if (earlier < batch.first) {
            handedOn.push_back({earlier, later});
            return;
        }
        Waiting& waiting = batch.changes[earlier - batch.first];
        if (later) {
            waiting.change.Info = batch.changes[*later].change.Info;
            batch.changes[*later].isSuperseded = true;
        } else {
            waiting.isSuperseded = true;
        }
    };

    for (std::size_t index = 0; index < batch.changes.size(); ++index) {
        const UpdateInfo& change = batch.changes[index].change;
        if (!change.Info || change.Info->PathOrUrl.empty()) continue;
        const bool isDelete = change.Event == UpdateEventType::Delete;
        bool isMerged = false;
        auto& marks = _waitingByAddress[change.Info->PathOrUrl];
        std::erase_if(marks, [&](const Mark& mark) {
            if (mark.sequence < taken) return true;
            if (isDelete != (mark.event == UpdateEventType::Delete)) {
                supersede(mark.sequence, std::nullopt);
                return true;
            }
            if (!isDelete && !isMerged && mark.table == change.Table && mark.rowID == change.rowID) {
                supersede(mark.sequence, index);
                isMerged = true;
            }
            return false;
        });
        if (!isMerged) marks.push_back({batch.first + index, change.Event, change.Table, change.rowID});
    }
    _nextSequence += batch.changes.size();
    return batch;
}

// What was handed on may have been taken meanwhile, and is then left as it was.
void LibraryFeed::HandOn(Ready batch, const std::vector<Supersession>& handedOn) {
    const std::lock_guard lock(_updateListLock);
    for (const auto& [earlier, later] : handedOn) {
        Waiting* waiting = Find(earlier);
        if (!waiting || waiting->isSuperseded) continue;
        if (later) {
            waiting->change.Info = batch.changes[*later].change.Info;
            batch.changes[*later].isSuperseded = true;
        } else {
            waiting->isSuperseded = true;
            --_waitingCount;
        }
    }
    _waitingCount += std::ranges::count(batch.changes, false, &Waiting::isSuperseded);
    if (!batch.changes.empty()) _ready.push_back(std::move(batch));
}

std::size_t LibraryFeed::RowHash::operator()(const std::pair<std::string, int64_t>& row) const {
    return std::hash<std::string>{}(row.first) ^ std::hash<int64_t>{}(row.second);
}

LibraryFeed::Waiting* LibraryFeed::Find(Sequence sequence) {
    for (auto batch = _ready.rbegin(); batch != _ready.rend(); ++batch) {
        if (sequence >= batch->first) {
            const Sequence index = sequence - batch->first;
            return index < batch->changes.size() ? &batch->changes[index] : nullptr;
        }
    }
    return nullptr;
}

}  // namespace RidizuZO
