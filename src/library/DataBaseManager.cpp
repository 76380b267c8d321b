// Opening the library, following its changes and maintaining it. The other DataBaseManager*.cpp hold the queries.

#include "library/DataBaseManager.h"

#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/legacy/DataBaseConst.h"
#include "library/tables/RecordQueries.h"
#include "library/tables/Schema.h"
#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

// Constructor and destructor are defined here because the header only declares SQLiteWrapper, and
// a unique_ptr needs the full type to delete it.
DataBaseManager::DataBaseManager() = default;
DataBaseManager::~DataBaseManager() = default;

std::filesystem::path DataBaseManager::FilePath() {
    return std::filesystem::path(HelperScript::GetPersistentDataPath()) / ConstValue::DataBaseName;
}

void DataBaseManager::SingletonAwake() {
    // The files must go before the library is opened below. The flag is cleared only after the
    // deletion, so that if it throws, the next start tries again.
    if (PlayerPrefsSetting::GetNeedDeleteDBWhenStart()) {
        // A reset that fails must not leave the app without a library.
        console::Guard([] {
            SQLiteWrapper::DeleteFiles(FilePath());
            PlayerPrefsSetting::SetNeedDeleteDBWhenStart(false);
            PlayerPrefsSetting::SetFactoryResetTimestamp(ticks::Format(ticks::LocalNow()));
        });
    }
    _sqLiteWrapper = std::make_unique<SQLiteWrapper>(FilePath());

    for (const DataBaseTableType table : EnumValues<DataBaseTableType>()) {
        if (table != DataBaseTableType::DeviceTable) schema::CheckTableIsExist(*_sqLiteWrapper, table);
    }
    ManageDeviceTable();
}

void DataBaseManager::RegisterUpdateHookCallback(std::function<void(const UpdateInfo&)> callback) {
    _sqLiteWrapper->Changes().Subscribe(std::move(callback));
}

// A record table's row is read directly. A membership row only names an address and a folder, so
// the record is looked up by that address and given that folder: a video listed in two folders has
// two membership rows, which yield the same video with different Locations.
RecordPtr DataBaseManager::SelectInfoByRowID(std::string_view, std::string_view table, int64_t rowId) {
    for (const rows::RecordTable* records : {&rows::Videos(), &rows::Pictures(), &rows::Directories()}) {
        if (table == records->name) return rows::SelectOne(*_sqLiteWrapper, *records, "rowid = ?", {rowId});
        if (table != records->locationTable) continue;

        // A table name can't be bound as a parameter; this one has just matched a known name.
        const auto sql = fmt::format("SELECT Url, Location FROM {} WHERE rowid = ?", table);
        const auto memberships = _sqLiteWrapper->ReadTuples<std::string, std::string>(sql, {rowId});
        if (memberships.empty()) return nullptr;
        const auto& [url, location] = memberships.front();
        RecordPtr record = rows::SelectOne(*_sqLiteWrapper, *records, "Url = ?", {url});
        // Outside ReadAsOne the two reads are separate, so the record may have been deleted in
        // between.
        if (record) record->Location = location;
        return record;
    }
    return nullptr;
}

std::optional<std::unordered_map<int64_t, RecordPtr>> DataBaseManager::SelectInfosByRowIDs(
    std::string_view table, std::span<const int64_t> rowIds) {
    for (const rows::RecordTable* records : {&rows::Videos(), &rows::Pictures(), &rows::Directories()}) {
        if (table == records->name || table == records->locationTable) {
            return rows::SelectByRowIds(*_sqLiteWrapper, *records, table == records->locationTable, rowIds);
        }
    }
    // No value means a table of no records, whereas an empty map means that the rows have gone.
    return std::nullopt;
}

bool DataBaseManager::IsReportingChanges() {
    return !_sqLiteWrapper->Changes().IsDelivered();
}

void DataBaseManager::ReadAsOne(const std::function<void()>& reads) {
    _sqLiteWrapper->ReadAsOne(reads);
}

void DataBaseManager::ClearTable(DataBaseTableType table) {
    // Keeps the table and its columns; the freed pages may stay in the file until VACUUM.
    _sqLiteWrapper->ExecuteNoResultQuery(fmt::format("DELETE FROM {}", schema::GetTableName(table)));
}

void DataBaseManager::VACUUM() {
    _sqLiteWrapper->VACUUM();
}

void DataBaseManager::DeleteOldUrl() {
    const std::string_view oldRoot = DataBaseConst::OldStorageRoot;
    // When the home directory itself lies under the old root, these addresses are current, and
    // deleting them would lose live videos.
    if (HelperScript::GetHomeDirectory().starts_with(oldRoot)) return;
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        transaction.Delete(ConstValue::VideoTableName, "Url", rows::IsAtOrBelow("Url", oldRoot), {oldRoot});
    });
}

}  // namespace RidizuZO
