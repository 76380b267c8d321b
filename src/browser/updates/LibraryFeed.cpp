#include "browser/updates/LibraryFeed.h"

#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/records/MediaFileInfo.h"
#include "shares/NetworkDeviceInfo.h"

namespace RidizuZO {
namespace {

constexpr std::chrono::seconds PassInterval{1};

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

/// Fills in the record of a change. False when the change concerns no list any more.
bool ReadBack(UpdateInfo& change) {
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
    change.Info = library.SelectInfoByRowID(change.DataBase, change.Table, change.rowID);
    return IsFound(change, LogLevel::Info);
}

bool TryReadBack(UpdateInfo& change) {
    try {
        return ReadBack(change);
    } catch (const std::exception& failure) {
        LogHelper::Warning("DataBaseUpdateThread Task Failed: table:{} event:{} rowId:{} exception:{}", change.Table,
                           change.Event, change.rowID, failure.what());
        return true;
    }
}

/// A delete is left out when a later change shows that the address is back. A folder view takes no inserts, and would
/// lose the record for good.
std::deque<UpdateInfo> Resolve(std::deque<UpdateInfo> batch, const std::stop_token& stop) {
    LogHelper::Debug("DataBaseUpdateThread updateInfoList Count :{}", batch.size());
    std::deque<UpdateInfo> resolved;
    std::unordered_set<std::string_view> writtenLater;
    // One snapshot for the pass: a burst is written while its first part is read back.
    DataBaseManager::Singleton()->ReadAsOne([&] {
        for (; !batch.empty() && !stop.stop_requested(); batch.pop_back()) {
            UpdateInfo& change = batch.back();
            if (!TryReadBack(change)) continue;
            if (change.Event == UpdateEventType::Delete) {
                if (writtenLater.contains(change.Info->PathOrUrl)) continue;
            } else if (change.Info) {
                writtenLater.insert(change.Info->PathOrUrl);
            }
            resolved.push_front(std::move(change));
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
}

std::optional<UpdateInfo> LibraryFeed::Take() {
    const std::lock_guard lock(_updateListLock);
    if (_ready.empty()) return std::nullopt;
    UpdateInfo change = std::move(_ready.front().front());
    _ready.front().pop_front();
    if (_ready.front().empty()) _ready.pop_front();
    return change;
}

bool LibraryFeed::IsDrained() const {
    const std::lock_guard lock(_updateListLock);
    return _reported.empty() && !_isReadingBack && _ready.empty();
}

void LibraryFeed::Run(std::stop_token stop) {
    std::unique_lock lock(_updateListLock);
    while (!stop.stop_requested()) {
        if (!_reported.empty()) {
            Batch batch = std::exchange(_reported, {});
            _isReadingBack = true;
            lock.unlock();
            batch = Resolve(std::move(batch), stop);
            lock.lock();
            _isReadingBack = false;
            if (!batch.empty()) _ready.push_back(std::move(batch));
        }
        _sleep.wait_for(lock, stop, PassInterval, [] { return false; });
    }
}

}  // namespace RidizuZO
