
/*
 * Times a bulk insert into the library against the sqlite3 shell importing the same rows, and the
 * listing of one folder in a small library against a large one. Both verdicts are ratios taken
 * within one run, and both benchmarks build their records with the same helper.
 */
#include "Verdict.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;

constexpr int FolderSize = 100;

// Integer division puts 100 files in each folder: index 250 becomes "Folder 2/Episode 250.mp4".
std::vector<VideoPtr> Videos(int count) {
    std::vector<VideoPtr> videos;
    for (int index = 0; index < count; ++index) {
        videos.push_back(MakeRecord(fmt::format("/storage/Folder {}/Episode {}.mp4", index / FolderSize, index)));
    }
    return videos;
}

void InsertRecords(benchmark::State& state) {
    for (auto _ : state) {
        TestLibrary library;
        const auto videos = Videos(100'000);
        const auto reference = library.Data() / "reference";
        // Copied before the insert, so the shell's import starts from the same tables without the
        // new records.
        library.Sql(fmt::format(".backup {}", reference.string()));

        const double ours = bench::Seconds([&] { library->InsertVideoMeta(videos); });

        // Importing a table of values is the quickest way that the shell has.
        const auto rows = library.Data() / "rows";
        WriteFile(rows, library.Sql("SELECT * FROM VideosDataTable") + "\n");
        const double shell = bench::Seconds(
            [&] { TestLibrary::Sql(fmt::format(".import {} VideosDataTable", rows.string()), reference); });
        bench::Verdict(state, "inserting 100,000 records / the sqlite3 shell", ours / shell, 3);
    }
}
BENCHMARK(InsertRecords)->Iterations(1);

double SecondsToList(int librarySize) {
    TestLibrary library;
    const auto videos = Videos(librarySize);
    library->InsertVideoMeta(videos);
    library->InsertFileLocation({videos.begin(), videos.end()});
    return bench::Seconds(
        [&] {
            // Folder 7 holds episodes 700 to 799 at either size, so both runs return the same 100
            // files and only the library around them grows.
            if (library->GetFileByPath("/storage/Folder 7", false).size() != FolderSize) std::abort();
        },
        200);
}

void ListFolder(benchmark::State& state) {
    for (auto _ : state) {
        const double small = SecondsToList(1'000);
        bench::Verdict(state, "listing a folder among 100,000 / among 1,000", SecondsToList(100'000) / small, 2);
    }
}
BENCHMARK(ListFolder)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
