/*
 * Checks that committed data outlives a killed process, many writers at once and a long
 * write-ahead log. In the first test a forked child writes batches and counts them in shared
 * memory, and the parent kills it and compares that counter with the rows in the file. The others
 * stay in one process and compare what was written with what is read or reported. All take their
 * videos from Batch, whose folder name keeps the addresses of different batches apart.
 */
#include <csignal>
#include <random>
#include <thread>

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;

constexpr int BatchSize = 50;

std::vector<VideoPtr> Batch(const std::string& folder) {
    std::vector<VideoPtr> videos;
    for (int index = 0; index < BatchSize; ++index)
        videos.push_back(MakeRecord(fmt::format("{}/{}.mp4", folder, index)));
    return videos;
}

// Runs in the child until SIGKILL. The counter rises after both writes, so it never runs ahead of
// the file, though the file may be one batch ahead of it.
[[noreturn]] void WriteUntilKilled(TestLibrary& library, std::atomic<int>& committedBatches) {
    library.Open();
    const std::vector<uint8_t> thumbnail(100'000, 7);
    while (true) {
        // The folder is named by the counter, so a child started after a kill writes the uncounted
        // batch again under the same addresses and adds no surplus rows.
        const auto videos = Batch(fmt::format("/s/{}", committedBatches.load()));
        library->InsertVideoMeta(videos);
        library->InsertOrReplaceVideoThumbnail(videos.front()->PathOrUrl, thumbnail, ThumbnailType::RGB);
        ++committedBatches;
    }
}

TEST(Durability, AKillAtAnyMomentKeepsTheFileWholeAndWhatWasCommitted) {
    TestLibrary library;
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process; the child opens its own.
    library.Close();
    // Shared anonymous memory stays common to both processes after fork, whereas an ordinary
    // variable would be copied and the parent would never see it change.
    void* const shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& committedBatches = *std::construct_at(static_cast<std::atomic<int>*>(shared), 0);
    std::mt19937 random(1);

    for (int round = 0; round < 15; ++round) {
        const int before = committedBatches;
        const pid_t writer = fork();
        if (writer == 0) WriteUntilKilled(library, committedBatches);
        // The result is asserted only after the child has been killed and reaped, so a failure
        // leaves no process behind.
        const bool isWriting = Eventually([&] { return committedBatches > before; });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ASSERT_TRUE(isWriting);

        ASSERT_EQ(library.Sql("PRAGMA integrity_check"), "ok");
        const int videos = std::stoi(library.Sql("SELECT COUNT(*) FROM VideosDataTable"));
        // A batch is there whole or not at all: with 7 counted there are 350 or 400 videos, never
        // 370.
        EXPECT_THAT(videos, testing::AnyOf(committedBatches * BatchSize, (committedBatches + 1) * BatchSize));
        EXPECT_GE(std::stoi(library.Sql("SELECT COUNT(*) FROM VideoThumbnailTable")), committedBatches);
    }
    munmap(shared, sizeof(int));
}

TEST(Durability, EightThreadsWritingAtOnceLoseNoRowAndNoReport) {
    constexpr int Threads = 8;
    constexpr int Rounds = 10;
    TestLibrary library;
    // A plain int, so the count relies on the reports coming one at a time although eight threads
    // write.
    int reportedVideos = 0;
    library->RegisterUpdateHookCallback(
        [&](const UpdateInfo& change) { reportedVideos += change.Table == ConstValue::VideoTableName; });

    std::vector<std::jthread> writers;
    for (int thread = 0; thread < Threads; ++thread) {
        writers.emplace_back([&library, thread] {
            for (int round = 0; round < Rounds; ++round) {
                const std::string folder = fmt::format("/s/{}/{}", thread, round);
                const auto videos = Batch(folder);
                library->InsertVideoMeta(videos);
                library->InsertFileLocation({videos.begin(), videos.end()});
                library->AppendUserStatMessage("rounds", 1);
                EXPECT_EQ(std::ssize(library->GetFileByPath(folder, true)), BatchSize);
            }
        });
    }
    // Destroying the jthreads joins them, so every write is done before the totals are read.
    writers.clear();

    EXPECT_EQ(std::ssize(library->GetAllVideoMeta(true)), Threads * Rounds * BatchSize);
    EXPECT_EQ(reportedVideos, Threads * Rounds * BatchSize);
    // Each call adds 1 to the stored number; two threads that read the same old value would leave
    // it below 80.
    EXPECT_EQ(library->GetAllUserStatMessage()["rounds"], std::to_string(Threads * Rounds));
}

TEST(Durability, ALongLogIsEmptiedIntoTheFileWithoutAnotherWrite) {
    TestLibrary library;
    // Measures the main file alone. New rows go to the log beside it first, so growth here means
    // that the log was emptied into it.
    const auto fileSize = [&] { return std::filesystem::file_size(library.File()); };
    const auto before = fileSize();
    // Some 6 MB, past the 1000 pages of 4 KiB after which the log is emptied.
    const std::vector<uint8_t> thumbnail(1'000'000, 7);
    const auto videos = Batch("/s/long");
    library->InsertVideoMeta(videos);
    for (int index = 0; index < 6; ++index) {
        library->InsertOrReplaceVideoThumbnail(videos[index]->PathOrUrl, thumbnail, ThumbnailType::RGB);
    }
    // Nothing is written while this waits, so the growth cannot be owed to a later write.
    EXPECT_TRUE(Eventually([&] { return fileSize() > before + 5'000'000; }));

    // What was emptied is the file's, whole, after the file is opened again.
    library.Restart();
    EXPECT_EQ(library.Sql("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideoThumbnailTable"), "6");
}

}  // namespace
}  // namespace RidizuZO
