/*
 * Builds one shuffled list of known devices and checks which of them NeedShowDevices returns, and
 * in what order. Only the names are compared, so each record carries a different one.
 */
#include <gmock/gmock.h>

#include "media/records/Records.h"
#include "pcserver/views/QuillcastMirrorScrollView.h"

namespace RidizuZO {
namespace {

using testing::ElementsAre;

RecordPtr Pc(const std::string& name, const std::string& ip) {
    auto pc = std::make_shared<QuillcastDeviceInfo>();
    pc->ip = ip;
    pc->PathOrUrl = ip + "&&zorvix&&dir_node&&";
    pc->SetFileName(name);
    return pc;
}

RecordPtr Dlna(const std::string& name, const std::string& maker, const std::string& control) {
    auto server = std::make_shared<DLNADeviceInfo>();
    server->PathOrUrl = "uuid:" + name;
    server->Manufacturer = maker;
    server->controlURL = control;
    server->SetFileName(name);
    return server;
}

TEST(PcList, NewPcsInNameOrderThenTheProgramsDlnaServersWithoutATwinThenOlderPcs) {
    auto older = std::make_shared<QuillcastServerInfo>("computer-1", "10.0.0.7", "8019", "Old PC",
                                                       std::vector<std::string>{"10.0.0.7"});
    auto nas = std::make_shared<SMBDeviceInfo>();
    nas->PathOrUrl = "smb://nas";
    nas->SetFileName("NAS");
    // PC10 stands before PC2 here and after it in the expected result, so the sort has to read the
    // digits as a number; by plain text PC10 would come first.
    const RecordList known{older,
                           Pc("PC10", "10.0.0.10"),
                           Dlna("Twin", "ZORVIX STUDIO", "http://10.0.0.2:9000/ctl"),
                           Dlna("TV", "Another maker", "http://10.0.0.5:9000/ctl"),
                           nas,
                           Dlna("Den", "ZORVIX STUDIO", "http://10.0.0.3:9000/ctl"),
                           Dlna("No address", "ZORVIX STUDIO", "/ctl"),
                           Pc("PC2", "10.0.0.2")};
    std::vector<std::string> names;
    for (const auto& device : QuillcastMirrorScrollView::NeedShowDevices(known)) names.push_back(device->FileName());
    EXPECT_THAT(names, ElementsAre("PC2", "PC10", "Den", "No address", "Old PC"));
}

}  // namespace
}  // namespace RidizuZO
