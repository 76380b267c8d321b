// Saved network servers.

#include "library/DataBaseManager.h"

#include "foundation/ShareAddress.h"
#include "foundation/helpers/Paths.h"
#include "library/legacy/CredentialsFile.h"
#include "library/tables/DeviceRows.h"
#include "library/tables/Schema.h"
#include "platform/core/Strings.h"
#include "shares/NetworkDeviceInfo.h"

namespace RidizuZO {
namespace {

using namespace DeviceTable;

// Turns a lookup by key into one device, or null when nothing matched.
DevicePtr First(const RecordList& devices) {
    return devices.empty() ? nullptr : RecordCast<NetworkDeviceInfo>(devices.front());
}

// The column goes into the SQL text, so callers pass fixed names and never outside input. A null
// column comes back as an absent value, which compares unequal to any status or type text.
OptionalText GetDeviceProperty(SQLiteWrapper& library, std::string_view deviceId, std::string_view column) {
    return library.ReadValue<OptionalText>(fmt::format("SELECT {} FROM DeviceTable WHERE DeviceID = ?", column),
                                           {deviceId});
}

// The types are a ready-made SQL list with its quotes, such as 'SMB', 'SMB_User_Customized', and
// are inserted as they stand. The result maps device ID to username.
std::map<std::string, std::string> SelectUsernames(SQLiteWrapper& library, std::string_view types) {
    std::map<std::string, std::string> usernames;
    library.TryRead(fmt::format("SELECT DeviceID, Username FROM DeviceTable WHERE DeviceType IN ({})", types), {},
                    [&](const Row& row) { usernames.emplace(row.Get<std::string>(0), row.Get<std::string>(1)); });
    return usernames;
}

/// How much of the address's path the server's own path covers. Absent when the address is not on that server.
std::optional<size_t> CoveredLength(const ShareAddress& server, const ShareAddress& address) {
    // Hosts are compared without regard to case, as host names are, while the path below is
    // matched exactly. Effective ports are compared so that an address that leaves out the default
    // port still matches one that spells it out.
    if (server.scheme != address.scheme || !strings::EqualsIgnoreCase(server.host, address.host) ||
        server.EffectivePort() != address.EffectivePort()) {
        return {};
    }
    std::string_view root = server.path;
    // With the slash dropped, "/dav/" and "/dav" count as the same root, and "/" becomes an empty
    // root that covers every path.
    if (root.ends_with('/')) root.remove_suffix(1);
    if (!address.path.starts_with(root)) return {};
    // A shared prefix is not enough; the match must end where a path segment ends. For root
    // "/dav", "/dav/films" has a slash at index 4 and yields 4, while "/davos" has an "o" there
    // and yields nothing. The size test comes before the indexing, so index 4 is not read when the
    // path is just "/dav".
    const bool endsAtBoundary = root.empty() || address.path.size() == root.size() || address.path[root.size()] == '/';
    return endsAtBoundary ? std::optional(root.size()) : std::nullopt;
}

/// A media server or share that a search found, that the user never entered and that keeps no login.
constexpr std::string_view Unopened =
    "DeviceType IN ('DLNA', 'SMB') AND Last_Sign_In_Time IS NULL AND Username IS NULL";

}  // namespace

void DataBaseManager::ManageDeviceTable() {
    // Asked before CheckTableIsExist, because the answer must describe the table as it was on
    // entry. Only a table that was missing then takes its devices from the credentials file, and
    // that path skips the cleanup below.
    const bool isNew = !schema::IsTableExist(*_sqLiteWrapper, DataBaseTableType::DeviceTable);
    schema::CheckTableIsExist(*_sqLiteWrapper, DataBaseTableType::DeviceTable);
    if (isNew) return ImportCredentialsFile(*_sqLiteWrapper, HelperScript::GetKeyFilePath());

    // Logins past their time are wiped first, and the order matters: the delete that follows looks
    // for a null Username, so a found device whose login has just run out can go in the same pass.
    // Rows with a null expiry are untouched, as a comparison with null is not true in SQL.
    _sqLiteWrapper->ExecuteNoResultQuery(
        "UPDATE DeviceTable SET Dialect = NULL, Username = NULL, Password = NULL, Credential_Expired_Time = NULL "
        "WHERE Credential_Expired_Time <= unixepoch()");
    // Media servers and shares that the searches found in the last run and the user never entered, nor saved a login
    // for, go with it: anyone on the network can announce them, and they are found again when they are still there.
    _sqLiteWrapper->ExecuteNoResultQuery("DELETE FROM DeviceTable WHERE " + std::string(Unopened));
}

// Records a discovery. For a known device the upsert rewrites only the columns it names, so
// dialect, login and Last_Sign_In_Time survive being found again; replacing the whole row would
// lose them. Name, description, manufacturer and icon are overwritten even when the new value is
// null. Status turns from Offline to Online, but any other status is kept.
bool DataBaseManager::AddOrUpdateDevice(std::string_view deviceId, const OptionalText& name, std::string_view type,
                                        const OptionalText& description, const OptionalText& manufacturer,
                                        const OptionalText& iconUrl) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "INSERT INTO DeviceTable (DeviceID, DeviceName, DeviceType, Description, Manufacturer, Icon, Status, "
        "Last_Discovery_Time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Online', unixepoch()) "
        "ON CONFLICT (DeviceID) DO UPDATE SET DeviceName = ?2, DeviceType = ?3, Description = ?4, Manufacturer = ?5, "
        "Icon = ?6, Status = iif(Status = 'Offline', 'Online', Status), Last_Discovery_Time = unixepoch()",
        {deviceId, name, type, description, manufacturer, iconUrl});
}

bool DataBaseManager::UpdateDeviceStatus(std::string_view deviceId, std::string_view status) {
    return _sqLiteWrapper->ExecuteNoResultQuery("UPDATE DeviceTable SET Status = ? WHERE DeviceID = ?",
                                                {status, deviceId});
}

// Overwrites the status of every device, including those that AddOrUpdateDevice would leave alone.
bool DataBaseManager::UpdateAllDeviceStatus(std::string_view status) {
    return _sqLiteWrapper->ExecuteNoResultQuery("UPDATE DeviceTable SET Status = ?", {status});
}

bool DataBaseManager::UpdateAllQuillcastDeviceStatus(std::string_view status) {
    return _sqLiteWrapper->ExecuteNoResultQuery("UPDATE DeviceTable SET Status = ? WHERE DeviceType = ?",
                                                {status, DeviceType_Quillcast_User_Customized});
}

// Updates an existing row only, so the device has to be added first. A login that is not to be
// kept is stored all the same: GetCredential reads it without looking at the expiry, and
// ManageDeviceTable is where the expiry is applied.
bool DataBaseManager::SetDialectAndCredential(std::string_view deviceId, int dialect, const OptionalText& username,
                                              const OptionalText& password, bool saveForever) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "UPDATE DeviceTable SET Dialect = ?, Username = ?, Password = ?, Credential_Expired_Time = ? "
        "WHERE DeviceID = ?",
        {fmt::format("v{:x}", dialect), username, rows::SealPassword(password),
         saveForever ? rows::NeverExpires : rows::AlreadyExpired, deviceId});
}

// Leaves Dialect in place. With Username null again, a DLNA or SMB device that was never marked as
// opened once more meets the Unopened condition.
bool DataBaseManager::ClearCredential(std::string_view deviceId) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "UPDATE DeviceTable SET Username = NULL, Password = NULL, Credential_Expired_Time = NULL WHERE DeviceID = ?",
        {deviceId});
}

void DataBaseManager::DeleteDevice(std::string_view deviceId) {
    _sqLiteWrapper->Write(
        [&](Transaction& transaction) { transaction.Delete(DeviceTableName, "DeviceID", "DeviceID = ?", {deviceId}); });
}

bool DataBaseManager::DeleteOriginDlnaQuillcast() {
    return _sqLiteWrapper->Write([](Transaction& transaction) {
        transaction.Delete(DeviceTableName, "DeviceID", "DeviceType = 'DLNA' AND Manufacturer = 'ZORVIX STUDIO'", {});
    });
}

// Stamps the first opening only; later calls match no row and the first time stays. The types are
// the two that Unopened names, and the stamp is what takes a device out of that condition for
// good.
bool DataBaseManager::MarkDeviceOpened(std::string_view deviceId) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "UPDATE DeviceTable SET Last_Sign_In_Time = unixepoch() WHERE DeviceID = ? AND DeviceType IN ('DLNA', 'SMB') "
        "AND Last_Sign_In_Time IS NULL",
        {deviceId});
}

// The condition is part of the delete itself, so a device that was opened or given a login since
// the caller last looked is kept.
bool DataBaseManager::DeleteUnopenedDevice(std::string_view deviceId) {
    return _sqLiteWrapper->Write([&](Transaction& transaction) {
        transaction.Delete(DeviceTableName, "DeviceID", "DeviceID = ? AND " + std::string(Unopened), {deviceId});
    });
}

DevicePtr DataBaseManager::GetDeviceWithDeviceID(std::string_view deviceId) {
    return First(rows::SelectDevices(*_sqLiteWrapper, "DeviceID = ?", {deviceId}));
}

DevicePtr DataBaseManager::GetDeviceWithRowID(int64_t rowId) {
    return First(rows::SelectDevices(*_sqLiteWrapper, "rowid = ?", {rowId}));
}

// Finds the saved server that an address belongs to. When several cover it, the one with the
// longest path wins: for "/dav/films", a server at "/dav" (4) beats one at the root of the same
// host (0).
DevicePtr DataBaseManager::GetDeviceWithWebDavUrl(std::string_view url) {
    const auto address = ShareAddress::Parse(url);
    if (!address) return nullptr;

    RecordPtr best;
    std::optional<size_t> bestLength;
    for (const RecordPtr& device : GetDevicesByType(DeviceType_WebDav)) {
        const auto server = ShareAddress::Parse(device->PathOrUrl);
        // A saved server whose address cannot be parsed counts as no match and does not end the
        // search.
        const auto length = server ? CoveredLength(*server, *address) : std::nullopt;
        // An absent optional orders below any value, so a covered length of 0 still beats no
        // match, and two absent lengths do not count as better. The strict comparison keeps the
        // earlier device on a tie.
        if (length > bestLength) {
            best = device;
            bestLength = length;
        }
    }
    return RecordCast<NetworkDeviceInfo>(best);
}

RecordList DataBaseManager::GetDevicesByType(std::string_view type) {
    return rows::SelectDevices(*_sqLiteWrapper, "DeviceType = ?", {type});
}

RecordList DataBaseManager::GetDevicesWithStatus(std::string_view status) {
    return rows::SelectDevices(*_sqLiteWrapper, "Status = ?", {status});
}

int DataBaseManager::GetDeviceNumByType(std::string_view type) {
    return _sqLiteWrapper->ReadValue<int>("SELECT COUNT(*) FROM DeviceTable WHERE DeviceType = ?", {type});
}

// A device with a null status counts as not online.
bool DataBaseManager::IsDeviceOnline(std::string_view deviceId) {
    return GetDeviceProperty(*_sqLiteWrapper, deviceId, "Status") == Status_Online;
}

bool DataBaseManager::IsCustomSmbDevice(std::string_view deviceId) {
    return GetDeviceProperty(*_sqLiteWrapper, deviceId, "DeviceType") == DeviceType_SMB_User_Customized;
}

bool DataBaseManager::IsCustomQuillcastDevice(std::string_view deviceId) {
    return GetDeviceProperty(*_sqLiteWrapper, deviceId, "DeviceType") == DeviceType_Quillcast_User_Customized;
}

OptionalText DataBaseManager::SelectManufacturer(std::string_view deviceId) {
    return GetDeviceProperty(*_sqLiteWrapper, deviceId, "Manufacturer");
}

// Both fields keep their default values when the device has no row. The password is stored sealed
// by SetDialectAndCredential and is unsealed here, so the result holds it in readable form.
DataBaseManager::Credential DataBaseManager::GetCredential(std::string_view deviceId) {
    Credential credential;
    _sqLiteWrapper->Read("SELECT Username, Password FROM DeviceTable WHERE DeviceID = ?", {deviceId},
                         [&](const Row& row) {
                             credential = {row.Get<OptionalText>(0), rows::UnsealPassword(row.Get<OptionalText>(1))};
                         });
    return credential;
}

std::map<std::string, std::string> DataBaseManager::GetSmbDeviceIDsAndUsernames() {
    return SelectUsernames(*_sqLiteWrapper, "'SMB', 'SMB_User_Customized'");
}

std::map<std::string, std::string> DataBaseManager::GetWebDavDeviceIDsAndUsernames() {
    return SelectUsernames(*_sqLiteWrapper, "'WebDav'");
}

// Gathers the usernames and passwords of all devices into one set, without telling which is which.
// Passwords are unsealed, so the result must be handled as secret.
std::set<std::string> DataBaseManager::GetAllNetworkKeyWords() {
    std::set<std::string> words;
    for (const auto& [username, password] :
         _sqLiteWrapper->ReadTuples<std::string, OptionalText>("SELECT Username, Password FROM DeviceTable")) {
        // The braces make a list of two words to insert, not a pair; a word that several devices
        // share is kept once.
        words.insert({username, rows::UnsealPassword(password).value_or("")});
    }
    words.erase("");
    return words;
}

}  // namespace RidizuZO
