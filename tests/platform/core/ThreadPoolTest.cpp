/*
 * Four tasks wait on one latch until all have arrived, so the test can finish only if the pool
 * runs them at the same time. An exception thrown in a task comes out of its future.
 */
#include "platform/core/ThreadPool.h"

#include <latch>

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(ThreadPool, GrowsForTasksThatBlockAndHandsBackFailures) {
    std::latch everyoneRuns(4);
    ThreadPool pool(4);
    std::vector<std::future<int>> results;
    for (int task = 0; task < 4; ++task) {
        results.push_back(pool.Run([&, task] {
            everyoneRuns.arrive_and_wait();
            return task;
        }));
    }
    for (int task = 0; task < 4; ++task) EXPECT_EQ(results[task].get(), task);
    EXPECT_THROW(pool.Run([] { throw std::range_error("no"); }).get(), std::range_error);
}

}  // namespace
