#include <latch>
#include <random>

#include "Verdict.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/LocalRecords.h"

namespace RidizuZO {
namespace {

Job<> Trivial() {
    co_return;
}

void TrivialJobs(benchmark::State& state) {
    constexpr int Count = 10'000;
    CoroutineManager::Initial();
    for (auto _ : state) {
        const double seconds = bench::Seconds([] {
            std::latch done(Count);
            for (int job = 0; job < Count; ++job) {
                CoroutineManager::StartCoroutine(Trivial(), {.onSucceed = [&] { done.count_down(); }});
            }
            done.wait();
        });
        bench::Verdict(state, "seconds for 10,000 trivial jobs", seconds, 1);
    }
    CoroutineManager::Final();
}
BENCHMARK(TrivialJobs)->Iterations(1);

void SortNames(benchmark::State& state) {
    constexpr std::array Titles{"Holiday ", "holiday_", "The Long Series S01E", "电影", "音乐会 ", "Концерт ", "[VR] "};
    std::mt19937 random(1);
    std::vector<std::string> names;
    RecordList records;
    for (int i = 0; i < 20'000; ++i) {
        names.push_back(fmt::format("{}{}.mp4", Titles[random() % Titles.size()], random() % 100'000));
        records.push_back(std::make_shared<LocalVideoFileInfo>());
        records.back()->SetFileName(names.back());
    }
    for (auto _ : state) {
        constexpr int Runs = 5;
        const double byBytes = bench::Seconds([&] { std::ranges::sort(std::vector(names)); }, Runs);
        const double naturally = bench::Seconds(
            [&] {
                RecordList copy = records;
                HelperScript::QuickSortByFileName(copy);
            },
            Runs);
        bench::Verdict(state, "sorting 20,000 names, times a byte sort", naturally / byBytes, 10);
    }
}
BENCHMARK(SortNames)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
