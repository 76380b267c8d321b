#include <gmock/gmock.h>

#include "browser/history/StoredEntries.h"
#include "browser/lists/FileList.h"
#include "browser/lists/IrregularGridLayout.h"
#include "browser/tiles/RecordIcons.h"
#include "browser/updates/LibraryFeed.h"
#include "media/records/ShareRecords.h"
#include "pcserver/PcServerRecords.h"
#include "platform/ui/layout/RectTransform.h"
#include "shares/NetworkDeviceInfo.h"
#include "support/TestLibrary.h"

namespace test {
namespace {

using namespace RidizuZO;
using testing::ElementsAre;

constexpr FilterType Everything = FilterType::ShowDirectory | FilterType::ShowVideo | FilterType::ShowPicture;

template <class Record>
RecordPtr Entry(const std::string& name, Ticks time, int size = 0) {
    const auto record = MakeRecord<Record>(name);
    record->SortTime = time;
    if constexpr (std::derived_from<Record, MediaFileInfo>) record->FileSize = size;
    return record;
}

FileList Mixed() {
    FileList list;
    list.Add(Entry<LocalPictureFileInfo>("p", 9, 9));
    list.Add(Entry<LocalVideoFileInfo>("v10", 1, 2));
    list.Add(Entry<LocalDirectoryFileInfo>("b", 1));
    list.Add(Entry<LocalVideoFileInfo>("v9", 2, 3));
    list.Add(Entry<LocalDirectoryFileInfo>("a", 2));
    list.Add(Entry<LocalVideoFileInfo>("v1", 3, 1));
    return list;
}

TEST(FileList, KeepsFoldersVideosAndPicturesApartInEveryOrder) {
    using enum FileSortType;
    using enum FileSortDirection;
    const std::pair<ListOrder, std::vector<std::string>> cases[] = {
        {{Everything, Name, Ascending}, {"a", "b", "v1", "v9", "v10", "p"}},
        {{Everything, Date, Ascending}, {"b", "a", "v10", "v9", "v1", "p"}},
        {{Everything, Size, Descending}, {"b", "a", "v9", "v10", "v1", "p"}},
        {{FilterType::ShowVideo, RecentlyTime, Descending}, {"v1", "v9", "v10"}},
        {{FilterType::None, Name, Ascending}, {}},
    };
    FileList list = Mixed();
    for (const auto& [order, expected] : cases) {
        list.Arrange(order);
        EXPECT_EQ(AddressesOf(list.Shown()), expected);
    }
}

TEST(FileList, StaysConsistentThroughRemovalsAndReturns) {
    FileList list = Mixed();
    list.Arrange({FilterType::ShowVideo, FileSortType::Name, FileSortDirection::Ascending});
    EXPECT_FALSE(list.Add(Entry<LocalVideoFileInfo>("v1", 0)));
    EXPECT_TRUE(list.Remove("v1"));
    EXPECT_TRUE(list.Remove("p"));
    EXPECT_FALSE(list.Remove("p"));

    const RecordPtr returned = Entry<LocalVideoFileInfo>("v1", 0);
    list.Add(returned);
    list.ShowLast(*returned);
    EXPECT_EQ(list.ShownCount(), 3);
    EXPECT_THAT(AddressesOf(list.Shown()), ElementsAre("v9", "v10", "v1"));
    EXPECT_THAT(AddressesOf(list.All()), ElementsAre("v10", "b", "v9", "a", "v1"));
}

TEST(FileList, FindsEachPlaceWhileRecordsLeaveAndJoin) {
    FileList list;
    std::vector<std::string> expected;
    const auto show = [&](const std::string& address, bool atFront) {
        const RecordPtr record = Entry<LocalVideoFileInfo>(address, 0);
        list.Add(record);
        atFront ? list.ShowFirst(*record) : list.ShowLast(*record);
        expected.insert(atFront ? expected.begin() : expected.end(), address);
    };
    const auto remove = [&](std::size_t place) {
        EXPECT_TRUE(list.Remove(expected[place]));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(place));
    };
    const auto places = [&] {
        std::vector<std::string> found;
        for (int index = 0; index < list.ShownCount(); ++index) found.push_back(list.ShownAt(index)->PathOrUrl);
        return found;
    };

    for (int index = 0; index < 500; ++index) show(fmt::format("v{}", index), false);
    // Scattered removals, with the places read between them.
    for (int round = 0; round < 480; ++round) {
        remove((static_cast<std::size_t>(round) * 7919) % expected.size());
        if (round % 50 == 0) {
            show(fmt::format("joined {}", round), false);
            ASSERT_EQ(places(), expected) << "after " << round + 1 << " removals";
        }
    }
    show("first", true);
    EXPECT_EQ(places(), expected);
    EXPECT_EQ(AddressesOf(list.Shown()), expected);
}

TEST(LibraryFeed, GivesEachRowOnceAsItIsNowAndNothingOfARowThatIsGone) {
    TestLibrary library;
    LibraryFeed feed;
    library->RegisterUpdateHookCallback([&](const UpdateInfo& change) { feed.Report(change); });
    const auto kept = MakeRecord("/nowhere/kept.mp4");
    const auto gone = MakeRecord("/nowhere/gone.mp4");
    library->InsertVideoMeta(std::vector<VideoPtr>{kept, gone});
    library->UpdateMediaMeta(*kept, DBMediaTableColumn::LastProgressTime, 40);
    library->UpdateMediaMeta(*kept, DBMediaTableColumn::LastProgressTime, 41);
    library->DeleteVideo(gone->PathOrUrl);

    feed.Start();
    std::vector<UpdateInfo> taken;
    while (!feed.IsDrained()) {
        if (auto change = feed.Take()) taken.push_back(std::move(*change));
        std::this_thread::yield();
    }
    library->RegisterUpdateHookCallback({});

    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0].Event, UpdateEventType::Insert);
    EXPECT_EQ(taken[0].Info->PathOrUrl, kept->PathOrUrl);
    EXPECT_EQ(taken[0].Info->As<MediaFileInfo>()->LastProgressTime, 41);
    EXPECT_EQ(taken[1].Event, UpdateEventType::Delete);
    EXPECT_EQ(taken[1].Info->PathOrUrl, gone->PathOrUrl) << "a list may hold it from an earlier reading";
}

// A scan writes its rows by the hundred, and they are read back many to a statement: each as it is now, a folder's
// listing with the folder, and nothing of a row that has gone.
TEST(LibraryFeed, ReadsRowsBackManyAtOnceAsEachIsNow) {
    TestLibrary library;
    LibraryFeed feed;
    library->RegisterUpdateHookCallback([&](const UpdateInfo& change) { feed.Report(change); });
    constexpr int Files = 700;
    std::vector<VideoPtr> videos;
    RecordList listed;
    for (int file = 0; file < Files; ++file) {
        videos.push_back(MakeRecord(fmt::format("/nowhere/{}.mp4", file)));
        videos.back()->Location = "/nowhere";
        listed.push_back(videos.back());
    }
    library->InsertVideoMeta(videos);
    library->InsertFileLocation(listed);
    library->UpdateMediaMeta(*videos[600], DBMediaTableColumn::LastProgressTime, 41);
    library->DeleteVideo(videos[3]->PathOrUrl);

    feed.Start();
    std::map<std::string, std::multiset<std::string>> read;
    while (!feed.IsDrained()) {
        if (auto change = feed.Take(); change && change->Event != UpdateEventType::Delete) {
            ASSERT_TRUE(change->Info) << change->Table << " " << change->rowID;
            const auto& video = *change->Info->As<MediaFileInfo>();
            read[change->Table].insert(video.PathOrUrl);
            if (change->Table == ConstValue::VideoLocationTable) EXPECT_EQ(video.Location, "/nowhere");
            if (video.PathOrUrl == videos[600]->PathOrUrl) EXPECT_EQ(video.LastProgressTime, 41);
        }
        std::this_thread::yield();
    }
    library->RegisterUpdateHookCallback({});

    for (const std::string_view table : {ConstValue::VideoTableName, ConstValue::VideoLocationTable}) {
        const std::multiset<std::string>& addresses = read[std::string(table)];
        EXPECT_EQ(addresses.size(), Files - 1) << table;
        EXPECT_EQ(std::set(addresses.begin(), addresses.end()).size(), Files - 1) << table;
        EXPECT_FALSE(addresses.contains(videos[3]->PathOrUrl)) << table;
    }
}

// A list that waits for what a probe has just written, as the PC channel does each time it opens, has it in the time
// of a few frames, not at the next tick of a second. Each change is written once the one before has been taken.
TEST(LibraryFeed, HandsOnEachChangeSoonAfterItIsWritten) {
    TestLibrary library;
    LibraryFeed feed;
    library->RegisterUpdateHookCallback([&](const UpdateInfo& change) { feed.Report(change); });
    const auto video = MakeRecord("/nowhere/watched.mp4");
    library->InsertVideoMeta(std::vector<VideoPtr>{video});
    feed.Start();
    const auto takeAll = [&] {
        std::vector<UpdateInfo> taken;
        while (!feed.IsDrained()) {
            if (auto change = feed.Take()) taken.push_back(std::move(*change));
            std::this_thread::yield();
        }
        return taken;
    };
    takeAll();

    const auto start = std::chrono::steady_clock::now();
    for (int progress = 1; progress <= 5; ++progress) {
        library->UpdateMediaMeta(*video, DBMediaTableColumn::LastProgressTime, progress);
        const std::vector<UpdateInfo> taken = takeAll();
        ASSERT_EQ(taken.size(), 1);
        EXPECT_EQ(taken[0].Info->As<MediaFileInfo>()->LastProgressTime, progress);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    library->RegisterUpdateHookCallback({});
    EXPECT_LT(took, std::chrono::seconds(1)) << "five changes one after the other";
}

TEST(StoredEntries, StayWhileTheirServerIsSaved) {
    const SavedServers smb{{"192.168.1.1", "ann"}, {"192.168.1.7:4455", "ann"}};
    const SavedServers webDav{
        {"http://192.168.1.1:8080/dav", "ann"}, {"http://192.168.1.10/", "bob"}, {"nonsense", ""}};
    const std::pair<std::string, bool> cases[] = {
        {"smb://v302/192.168.1.1/share/a.mp4", true},
        {"smb://v302/192.168.1.7:4455/share/a.mp4", true},
        {"smb://v302/192.168.1.10/share/a.mp4", false},
        {"smb://v302/ann:secret@192.168.1.1/share/a.mp4", true},
        {"smb://v302/anonymous:@192.168.1.1/share/a.mp4", true},
        {"smb://v302/bob:secret@192.168.1.1/share/a.mp4", false},
        {"http://192.168.1.1:8080/dav/a.mp4", true},
        {"http://bob:secret@192.168.1.10/a.mp4", true},
        {"http://ann:secret@192.168.1.10/a.mp4", false},
        {"http://192.168.1.100/a.mp4", false},
    };
    for (const auto& [address, stays] : cases) {
        RecordList records{address.starts_with("smb") ? RecordPtr(MakeRecord<SMBVideoFileInfo>(address))
                                                      : MakeRecord<WebDavVideoFileInfo>(address)};
        DropUnreachable(records, smb, webDav);
        EXPECT_EQ(!records.empty(), stays) << address;
    }
}

TEST(IrregularGridLayout, PutsEachTileInTheShortestColumn) {
    Scene scene;
    SceneObject& content = SceneObject::Create("Content");
    std::vector<Ref<RectTransform>> tiles;
    for (const float height : {100, 999, 200, 100, 50}) {
        tiles.emplace_back(RectOf(content.AddChild("Tile")))->SetHeight(height);
    }
    content.Add<IrregularGridLayout>(IrregularGridLayout::Options{.content = RectOf(content),
                                                                  .tiles = tiles,
                                                                  .unavailable = {tiles[1]},
                                                                  .columnNum = 3,
                                                                  .gridWidth = 100,
                                                                  .spacing = {5, 10},
                                                                  .padding = {0, 20}});
    EXPECT_FALSE(tiles[1]);
    EXPECT_EQ(tiles[3]->AnchoredPosition(), Vector2(210, -20));
    EXPECT_EQ(tiles[4]->AnchoredPosition(), Vector2(0, -130));
    EXPECT_EQ(RectOf(content).Height(), 250);
}

TEST(RecordIcons, EachKindOfServerHasAnIconOfItsOwn) {
    const std::vector<IconName> icons{KindIcon(SMBDeviceInfo()), KindIcon(DLNADeviceInfo()),
                                      KindIcon(WebDavDeviceInfo()), KindIcon(QuillcastDeviceInfo())};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        for (std::size_t j = i + 1; j < icons.size(); ++j) EXPECT_NE(icons[i].name, icons[j].name) << i << " " << j;
    }
}

}  // namespace
}  // namespace test
