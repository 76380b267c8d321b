#include <gmock/gmock.h>

#include "library/sqlite/Connection.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Notes each report as "event table key location". It reads a row back at once, which works only after the commit.
class ChangeReports : public testing::Test {
protected:
    ChangeReports() {
        library->RegisterUpdateHookCallback([this](const UpdateInfo& change) {
            const RecordPtr record =
                change.Info ? change.Info : library->SelectInfoByRowID(change.DataBase, change.Table, change.rowID);
            _reports.push_back(fmt::format("{} {} {}{}", change.Event, change.Table, record ? record->PathOrUrl : "",
                                           record && record->Location ? " in " + *record->Location : ""));
        });
    }

    std::vector<std::string> Take() { return std::exchange(_reports, {}); }

    TestLibrary library;

private:
    std::vector<std::string> _reports;
};

TEST_F(ChangeReports, FollowARecordThroughItsLife) {
    const auto video = library.Add(MakeRecord("/s/a.mp4"));
    library->UpdateMediaMeta(*video, DBMediaTableColumn::VRZoom, 0.5f);
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/a.mp4", "Insert VideoLocationTable /s/a.mp4 in /s",
                                    "Update VideosDataTable /s/a.mp4"));

    library->DeleteVideo("/s/a.mp4");
    library->DeleteVideo("/s/a.mp4");
    EXPECT_THAT(Take(), UnorderedElementsAre("Delete VideosDataTable /s/a.mp4", "Delete VideoLocationTable "));
}

TEST_F(ChangeReports, NameTheRightRecordWhenARowIdIsUsedAgain) {
    library->InsertVideoMeta(*MakeRecord("/s/first.mp4"));
    library->DeleteVideo("/s/first.mp4");
    library->InsertVideoMeta(*MakeRecord("/s/gone/second.mp4"));
    library->InsertPictureMeta(*MakeRecord<LocalPictureFileInfo>("/s/gone/third.jpg"));
    library->AddOrUpdateDevice("nas", {}, DeviceTable::DeviceType_SMB);
    Take();

    library->DeleteDirAndChildFile({"/s/gone"});
    library->DeleteDevice("nas");
    EXPECT_THAT(Take(), ElementsAre("Delete VideosDataTable /s/gone/second.mp4",
                                    "Delete PicturesDataTable /s/gone/third.jpg", "Delete DeviceTable nas"));
}

TEST_F(ChangeReports, LeaveOutWhatWasRolledBack) {
    const auto stored = MakeRecord("/s/a.mp4");
    library->InsertVideoMeta(*stored);
    Take();

    EXPECT_THROW(library->InsertFileLocation({stored, MakeRecord("/s/without a row.mp4")}), SqlError);
    library->DeleteSearchStr("nothing");
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ChangeReports, ASubscriberMayWriteAndMayFail) {
    library->RegisterUpdateHookCallback([this](const UpdateInfo& change) {
        if (change.Table == ConstValue::VideoTableName) library->AppendUserStatMessage("seen", 1);
        throw std::runtime_error("a faulty subscriber");
    });
    library->InsertVideoMeta(std::vector<VideoPtr>{MakeRecord("/s/a.mp4"), MakeRecord("/s/b.mp4")});
    EXPECT_EQ(library->GetAllUserStatMessage()["seen"], "2");
}

}  // namespace
}  // namespace RidizuZO
