// The hub's side of media servers: their kinds, read from the descriptions of stand-ins, and the device events that
// the DLNA library sends, which make and change rows of the device table.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pcserver/PcServerRecords.h"
#include "platform/core/Strings.h"
#include "platform/native/dlna/ContentDirectory.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/dlna/DLNAManager.h"
#include "shares/views/NetworkViews.h"
#include "support/Files.h"
#include "support/TestLibrary.h"

using namespace RidizuZO;

namespace {

// Descriptions and device events are fed in as text, without a real server on the network. StandIn
// fills a maker into a template that ReadDescription parses, and the maker it finds decides the
// device type. Send pushes JSON events through the same callback that the hub registers for raw
// bytes, and the device table is then read back with SQL. The last test orders a list of devices
// in memory and needs no library.
std::string StandIn(const std::string& manufacturer) {
    return platform::strings::ReplaceAll(test::ReadFile(ZORVIX_PEERS "/dlna/description.xml"), "MANUFACTURER",
                                         manufacturer);
}

TEST(DlnaKinds, AServerIsOfTheKindOfItsExactMaker) {
    struct Case {
        const char* manufacturer;
        DLNADevicesType kind;
    };
    // The match is on the whole string, including case and punctuation: "Plex, Inc." is PlexTv,
    // but "Plex, Inc" without the final dot is UnKnown, and so is "emby" beside "Emby". An empty
    // maker also gives UnKnown and does not make the description unreadable.
    for (const auto& [manufacturer, kind] : {
             Case{"Microsoft Corporation", DLNADevicesType::Win10},
             Case{"Synology Inc", DLNADevicesType::NAS},
             Case{"UMS", DLNADevicesType::UMS},
             Case{"Plex, Inc.", DLNADevicesType::PlexTv},
             Case{"Plex, Inc", DLNADevicesType::UnKnown},
             Case{"XBMC Foundation", DLNADevicesType::KodiTv},
             Case{"Emby", DLNADevicesType::EmbyVideo},
             Case{"emby", DLNADevicesType::UnKnown},
             Case{"Bubblesoft", DLNADevicesType::BubbleUPnP},
             Case{"Petr Nejedly", DLNADevicesType::Serviio},
             Case{"ZORVIX STUDIO", DLNADevicesType::Quillcast},
             Case{"", DLNADevicesType::UnKnown},
         }) {
        const auto server = platform::dlna::ReadDescription(StandIn(manufacturer), "http://10.0.0.7:32469/desc.xml");
        ASSERT_TRUE(server) << manufacturer;
        EXPECT_EQ(DLNAManager::GetDeviceTypeWithProvider(server->manufacturer), kind) << manufacturer;
    }
}

TEST(DlnaKinds, ADescriptionGivesAbsoluteAddressesOfItsContentDirectoryAndLargestIcon) {
    const auto server = platform::dlna::ReadDescription(StandIn("UMS"), "http://10.0.0.9:1/desc.xml");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->udn, "0a1b2c3d-0000-4000-8000-00000000517e");
    EXPECT_EQ(server->friendlyName, "Stand-in server");
    // The base address wins over the description's own, and the service may sit on an embedded device.
    EXPECT_EQ(server->controlUrl, "http://10.0.0.7:32469/cds/control");
    EXPECT_EQ(server->iconUrl, "http://10.0.0.7:32469/icons/120.jpg");
    // A description that names no content directory cannot be browsed, so the whole of it is
    // refused, although its XML is well formed and has a UDN.
    EXPECT_FALSE(platform::dlna::ReadDescription("<root><device><UDN>uuid:x</UDN></device></root>", "http://h/"));
    EXPECT_EQ(platform::dlna::ResolveUrl("http://h:1/a/desc.xml", "/ctl"), "http://h:1/ctl");
    // The folder of the base ends at the last slash of its path, not of its query. Cutting at the
    // slash in "?x=/y" would keep "desc.xml?x=/" in the result; the right cut leaves "/a/" and
    // gives "/a/ctl".
    EXPECT_EQ(platform::dlna::ResolveUrl("http://h:1/a/desc.xml?x=/y", "ctl"), "http://h:1/a/ctl");
    // A base without a path has no slash after the host, so one must be put in before the relative
    // name.
    EXPECT_EQ(platform::dlna::ResolveUrl("http://h:1", "ctl"), "http://h:1/ctl");
}

// The callback gets a pointer and a length, so the text has to outlive the call. The tests read
// the table straight after Send, which relies on the event being handled before the callback
// returns.
void Send(const nlohmann::json& event) {
    const std::string text = event.dump();
    NetworkManager::OnDLNADeviceHandlerCallback(text.data(), static_cast<int32_t>(text.size()));
}

nlohmann::json Found(const std::string& uuid, const std::string& name, const std::string& manufacturer = "UMS") {
    return {{"Action", "AddDLNADevice"},
            {"Device",
             {{"UUID", uuid},
              {"FriendlyName", name},
              {"Description", {{"ControlURL", "http://127.0.0.1:9/ctl"}}},
              {"Manufacturer", manufacturer},
              {"IconURL", "http://127.0.0.1:9/icon.png"}}}};
}

TEST(DlnaEvents, AServerHasOneRowThatGoesOfflineAndComesBack) {
    test::TestLibrary library;
    Send(Found("u1", "Den"));
    // The UUID is the key of a device: a second announcement with the same one renames the row and
    // adds none.
    Send(Found("u1", "Den, renamed"));
    EXPECT_EQ(library.Sql("select DeviceID, DeviceName, DeviceType, Manufacturer, Status from DeviceTable"),
              "u1|Den, renamed|DLNA|UMS|Online");
    EXPECT_EQ(library.Sql("select json_extract(Description, '$.ControlURL') from DeviceTable"),
              "http://127.0.0.1:9/ctl");
    // A server that the user has entered stays when it goes; one that was only found goes with it.
    library->MarkDeviceOpened("u1");
    Send(Found("u2", "Stranger"));
    Send({{"Action", "RemoveDLNADevice"}, {"Device", {{"UUID", "u1"}}}});
    Send({{"Action", "RemoveDLNADevice"}, {"Device", {{"UUID", "u2"}}}});
    EXPECT_EQ(library.Sql("select DeviceID, Status from DeviceTable"), "u1|Offline");
    Send(Found("u1", "Den"));
    EXPECT_EQ(library.Sql("select Status from DeviceTable"), "Online");

    // Nothing that cannot be read changes a row, nor crashes.
    for (const std::string text : {"", "{", "[]", R"({"Action":"AddDLNADevice"})", R"({"Device":{"UUID":7}})"}) {
        NetworkManager::OnDLNADeviceHandlerCallback(text.data(), static_cast<int32_t>(text.size()));
    }
    // A null pointer comes with a length of 10 here, so the length alone cannot tell whether there
    // is text to read.
    NetworkManager::OnDLNADeviceHandlerCallback(nullptr, 10);
    // The one row left is u1, as u2 went with its removal event.
    EXPECT_EQ(library.Sql("select count(*) from DeviceTable"), "1");
}

}  // namespace

namespace {

/// The PC program's own media server is hidden while the same PC is listed as a PC server, and only then.
TEST(DlnaDeviceList, APcsMediaServerTwinIsHiddenBesideItsPcServer) {
    auto server = [](const std::string& name, const std::string& manufacturer, const std::string& ip) {
        auto device = std::make_shared<DLNADeviceInfo>();
        device->PathOrUrl = name;
        device->SetFileName(name);
        device->Manufacturer = manufacturer;
        device->controlURL = "http://" + ip + ":8200/ctl";
        return device;
    };
    auto pc = std::make_shared<QuillcastDeviceInfo>();
    pc->PathOrUrl = "192.168.1.5&&zorvix&&dir_node&&";
    pc->SetFileName("Desk");
    // Hiding needs both the maker and the address to match: "other pc" differs in the address and
    // "same address" in the maker, so both stay. The PC server is last in the input but first in
    // the result.
    const RecordList devices{server("twin", "ZORVIX STUDIO", "192.168.1.5"),
                             server("other pc", "ZORVIX STUDIO", "192.168.1.6"),
                             server("same address", "UMS", "192.168.1.5"), pc};
    std::vector<std::string> shown;
    for (const RecordPtr& device : NetWorkDeviceScrollView::OrderDevices(devices)) shown.push_back(device->PathOrUrl);
    EXPECT_EQ(shown, (std::vector<std::string>{pc->PathOrUrl, "other pc", "same address"}));
    shown.clear();
    for (const RecordPtr& device : NetWorkDeviceScrollView::OrderDevices({devices[0]}))
        shown.push_back(device->PathOrUrl);
    EXPECT_EQ(shown, std::vector<std::string>{"twin"});
}

}  // namespace
