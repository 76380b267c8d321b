/*
 * Checks which changes a library reports to its subscriber, in what order and when, and that rows
 * written with a delayed commit are neither lost nor reported twice. The fixture subscribes a
 * callback that turns a report into a line of text; a test then writes through the library, takes
 * the lines and compares them. Reports can arrive on another thread, so the lines sit behind a
 * mutex and the tests of delayed commits poll the count before they take.
 */
#include <future>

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
            // A report may carry its record; without one the row is looked up by its id, which
            // finds nothing once the row is deleted.
            const RecordPtr record =
                change.Info ? change.Info : library->SelectInfoByRowID(change.DataBase, change.Table, change.rowID);
            // Taken after the lookup, so the library is not called with this lock held.
            const std::lock_guard lock(_lock);
            _reports.push_back(fmt::format("{} {} {}{}", change.Event, change.Table, record ? record->PathOrUrl : "",
                                           record && record->Location ? " in " + *record->Location : ""));
        });
    }

    // Empties the list as it returns it, so the next call sees just what came in between. Count
    // leaves the list alone and suits polling.
    std::vector<std::string> Take() {
        const std::lock_guard lock(_lock);
        return std::exchange(_reports, {});
    }
    size_t Count() {
        const std::lock_guard lock(_lock);
        return _reports.size();
    }

    /// A scan's listing of one new video, whose commit may wait.
    void ListSoon(const std::string& path) {
        // Passed twice: once for its row in VideosDataTable and once for its row in
        // VideoLocationTable, hence two reports a listing.
        const VideoPtr video = MakeRecord(path);
        library->InsertListing({}, std::vector{video}, {}, {video}, ListingCommit::Soon);
    }

    TestLibrary library;

private:
    std::mutex _lock;  // Reports of a commit that waited come from another thread.
    std::vector<std::string> _reports;
};

TEST_F(ChangeReports, FollowARecordThroughItsLife) {
    const auto video = library.Add(MakeRecord("/s/a.mp4"));
    library->UpdateMediaMeta(*video, DBMediaTableColumn::VRZoom, 0.5f);
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/a.mp4", "Insert VideoLocationTable /s/a.mp4 in /s",
                                    "Update VideosDataTable /s/a.mp4"));

    library->DeleteVideo("/s/a.mp4");
    // The second delete finds no row and must add no report.
    library->DeleteVideo("/s/a.mp4");
    // The location's report comes without a record, so its line ends in a space after the table
    // name.
    EXPECT_THAT(Take(), UnorderedElementsAre("Delete VideosDataTable /s/a.mp4", "Delete VideoLocationTable "));
}

TEST_F(ChangeReports, NameTheRightRecordWhenARowIdIsUsedAgain) {
    library->InsertVideoMeta(*MakeRecord("/s/first.mp4"));
    // Frees the row id, which SQLite can give to second.mp4; a report that went by the id alone
    // could then name the wrong file.
    library->DeleteVideo("/s/first.mp4");
    library->InsertVideoMeta(*MakeRecord("/s/gone/second.mp4"));
    library->InsertPictureMeta(*MakeRecord<LocalPictureFileInfo>("/s/gone/third.jpg"));
    library->AddOrUpdateDevice("nas", {}, DeviceTable::DeviceType_SMB);
    // Drops the reports of the preparation.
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

    // One record has a row and the other has none, so the call throws and the location of a.mp4
    // must not be reported either.
    EXPECT_THROW(library->InsertFileLocation({stored, MakeRecord("/s/without a row.mp4")}), SqlError);
    // A later write that succeeds would bring out any report left over from the failed one.
    library->DeleteSearchStr("nothing");
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ChangeReports, ASubscriberMayWriteAndMayFail) {
    library->RegisterUpdateHookCallback([this](const UpdateInfo& change) {
        // The check on the table keeps the callback from answering a report of its own write with
        // yet another write.
        if (change.Table == ConstValue::VideoTableName) library->AppendUserStatMessage("seen", 1);
        throw std::runtime_error("a faulty subscriber");
    });
    library->InsertVideoMeta(std::vector<VideoPtr>{MakeRecord("/s/a.mp4"), MakeRecord("/s/b.mp4")});
    // Two rows, one added for each: the exception after the first stopped neither the second
    // report nor the insert.
    EXPECT_EQ(library->GetAllUserStatMessage()["seen"], "2");
}

// A write returns once its changes are queued, and may leave them to another thread that is already delivering; until
// they arrive they are on their way, so that whoever waits for the lists to settle waits for them too.
TEST_F(ChangeReports, AreOnTheirWayUntilAnotherThreadThatDeliversHasPassedThemOn) {
    std::mutex lock;
    std::vector<std::string> reports;
    std::promise<void> entered;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    library->RegisterUpdateHookCallback([&](const UpdateInfo& change) {
        std::unique_lock guard(lock);
        reports.push_back(fmt::format("{} {}", change.Event, change.Table));
        // Just the first report blocks; a second set_value on the same promise would throw.
        if (reports.size() > 1) return;
        // Released before the wait, since the test reads the reports under this lock while the
        // writer is held here.
        guard.unlock();
        entered.set_value();
        released.wait();
    });

    auto writer = std::async(std::launch::async, [&] { library->InsertVideoMeta(*MakeRecord("/s/a.mp4")); });
    entered.get_future().wait();
    // Must return while the writer is still held in the callback; if it waited for delivery, the
    // test would hang, as the release comes later.
    library->DeleteVideo("/s/a.mp4");
    EXPECT_TRUE(library->IsReportingChanges());
    {
        const std::lock_guard guard(lock);
        EXPECT_THAT(reports, ElementsAre("Insert VideosDataTable")) << "the delete is left to the other thread";
    }
    release.set_value();
    // Joins the writer, so the reports can be read below without the lock.
    writer.get();
    EXPECT_FALSE(library->IsReportingChanges());
    EXPECT_THAT(reports, ElementsAre("Insert VideosDataTable", "Delete VideosDataTable"));
    // The callback refers to locals of this test, which end before the fixture's library does.
    library->RegisterUpdateHookCallback({});
}

TEST_F(ChangeReports, AListingWhoseCommitWaitsIsStoredAndReportedSoonWithoutAnotherWrite) {
    ListSoon("/s/a.mp4");
    ASSERT_TRUE(Eventually([&] { return Count() == 2; }));
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/a.mp4", "Insert VideoLocationTable /s/a.mp4 in /s"));
    EXPECT_EQ(library.Sql("SELECT Url FROM VideoLocationTable"), "/s/a.mp4");
}

TEST_F(ChangeReports, AnyOtherWriteStoresTheListingsThatWaitFirst) {
    ListSoon("/s/a.mp4");
    ListSoon("/s/b.mp4");
    // Five reports follow: two for each waiting listing and one for c.mp4, which gets no location.
    library->InsertVideoMeta(*MakeRecord("/s/c.mp4"));
    // In the order that the rows were written. The write reports them itself, unless the wait ran out first and the
    // committer's thread is still at it.
    ASSERT_TRUE(Eventually([&] { return Count() == 5; }));
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/a.mp4", "Insert VideoLocationTable /s/a.mp4 in /s",
                                    "Insert VideosDataTable /s/b.mp4", "Insert VideoLocationTable /s/b.mp4 in /s",
                                    "Insert VideosDataTable /s/c.mp4"));

    ListSoon("/s/d.mp4");
    library->CommitListings();
    ASSERT_TRUE(Eventually([&] { return Count() == 2; }));
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/d.mp4", "Insert VideoLocationTable /s/d.mp4 in /s"));
}

TEST_F(ChangeReports, AFailedListingWhoseCommitWaitsTakesBackOnlyItsOwnRows) {
    ListSoon("/s/a.mp4");
    const VideoPtr video = MakeRecord("/s/b.mp4");
    // The record without a row fails the call, so the row of b.mp4 must go while the waiting a.mp4
    // stays.
    EXPECT_THROW(library->InsertListing({}, std::vector{video}, {}, {video, MakeRecord("/s/without a row.mp4")},
                                        ListingCommit::Soon),
                 SqlError);
    library->CommitListings();
    ASSERT_TRUE(Eventually([&] { return Count() == 2; }));
    EXPECT_THAT(Take(), ElementsAre("Insert VideosDataTable /s/a.mp4", "Insert VideoLocationTable /s/a.mp4 in /s"));
    EXPECT_EQ(library.Sql("SELECT Url FROM VideosDataTable"), "/s/a.mp4");
}

TEST_F(ChangeReports, ClosingTheLibraryStoresTheListingsThatWait) {
    ListSoon("/s/a.mp4");
    library->RegisterUpdateHookCallback({});  // It reads through the library, which is about to go.
    // The listing may still be uncommitted here, so finding it afterwards shows that closing
    // stored it.
    library.Restart();
    EXPECT_NE(library->GetVideoMeta("/s/a.mp4"), nullptr);
}

}  // namespace
}  // namespace RidizuZO
