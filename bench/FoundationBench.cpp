/*
 * Times two foundations: starting and finishing coroutine jobs, judged in plain seconds, and
 * sorting records by file name, judged against a byte sort of the same names.
 */
#include <latch>
#include <random>

#include "Verdict.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/jobs/CoroutineManager.h"
#include "support/TestLibrary.h"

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
            // Only a success counts down, so the wait ends once all 10,000 jobs have succeeded. It
            // also keeps the latch alive for the callbacks, which hold it by reference.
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
    const std::array titles{"Holiday",    "holiday 2019", "The Long Way", "Über Berge",
                            "北京的一天", "上海夜景",     "_draft"};
    // The fixed seed gives the same sequence in every run, so that figures can be compared.
    std::mt19937 random(1);
    RecordList records;
    for (int index = 0; index < 20'000; ++index) {
        const char* title = titles[random() % titles.size()];
        records.push_back(test::MakeRecord(fmt::format("/s/{} S{:02}E{}.mp4", title, random() % 30, random() % 1000)));
    }
    std::vector<std::string> names;
    for (const RecordPtr& record : records) names.push_back(record->FileName());

    for (auto _ : state) {
        const double ours = bench::Seconds(
            [&] {
                // The copy is sorted, not the original, or a repeated run would find its input
                // already in order. The byte sort below copies inside its timing too.
                RecordList list = records;
                HelperScript::QuickSortByFileName(list);
            },
            5);
        const double bytes = bench::Seconds(
            [&] {
                // The views point into names, so sorting moves no text.
                std::vector<std::string_view> list(names.begin(), names.end());
                std::ranges::sort(list);
            },
            5);
        bench::Verdict(state, "sorting 20,000 names / a byte sort", ours / bytes, 10);
    }
}
BENCHMARK(SortNames)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
