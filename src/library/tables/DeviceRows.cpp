#include "library/tables/DeviceRows.h"

#include <nlohmann/json.hpp>

#include "foundation/helpers/Paths.h"
#include "library/TableNames.h"
#include "pcserver/PcServerRecords.h"
#include "platform/system/KeyStore.h"

namespace RidizuZO::rows {
namespace {

using namespace DeviceTable;

constexpr std::string_view SealedPrefix = "sealed:1:";

constexpr std::string_view Select =
    "SELECT DeviceID, DeviceName, DeviceType, Description, Manufacturer, Username, Password, Credential_Expired_Time "
    "FROM DeviceTable";
enum Selected { Id, Name, Type, Description, Manufacturer, Username, Password, Expiry };

template <class Device>
DevicePtr WithLogin(const Row& row) {
    auto device = std::make_shared<Device>();
    device->Username = row.Get<OptionalText>(Username);
    device->Password = UnsealPassword(row.Get<OptionalText>(Password));
    device->IsNeedToSave = row.Get<int64_t>(Expiry) >= ticks::ToUnixSeconds(ticks::UtcNow());
    return device;
}

DevicePtr DlnaServer(const Row& row) {
    auto device = std::make_shared<DLNADeviceInfo>();
    device->Manufacturer = row.Get<OptionalText>(Manufacturer);
    const auto description = nlohmann::json::parse(row.Get<std::string>(Description), nullptr, false);
    if (const auto url = description.find("ControlURL"); url != description.end() && url->is_string()) {
        device->controlURL = url->get<std::string>();
    }
    return device;
}

DevicePtr PcServer(const Row& row) {
    auto device = std::make_shared<QuillcastDeviceInfo>();
    const auto key = HelperScript::ParseDirectoryInfo(row.Get<std::string>(Id));
    static_cast<QuillcastNode&>(*device) = {key.ip, key.id, key.quillcastType};
    return device;
}

DevicePtr NewDevice(const Row& row) {
    const auto type = row.Get<std::string>(Type);
    if (type == DeviceType_SMB || type == DeviceType_SMB_User_Customized) return WithLogin<SMBDeviceInfo>(row);
    if (type == DeviceType_WebDav) return WithLogin<WebDavDeviceInfo>(row);
    if (type == DeviceType_DLNA) return DlnaServer(row);
    if (type == DeviceType_Quillcast || type == DeviceType_Quillcast_User_Customized) return PcServer(row);
    return nullptr;
}

}  // namespace

OptionalText SealPassword(const OptionalText& password) {
    if (!password) return {};
    return std::string(SealedPrefix) + keystore::Seal(*password);
}

OptionalText UnsealPassword(const OptionalText& stored) {
    if (!stored || !stored->starts_with(SealedPrefix)) return stored;
    return keystore::Unseal(std::string_view(*stored).substr(SealedPrefix.size()));
}

RecordList SelectDevices(SQLiteWrapper& library, std::string_view condition, const SqlValues& values) {
    RecordList devices;
    library.Read(fmt::format("{} WHERE {}", Select, condition), values, [&](const Row& row) {
        const DevicePtr device = NewDevice(row);
        if (!device) return;
        device->PathOrUrl = row.Get<std::string>(Id);
        device->SetFileName(row.Get<std::string>(Name));
        devices.push_back(device);
    });
    return devices;
}

}  // namespace RidizuZO::rows
