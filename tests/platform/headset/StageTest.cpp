#include "support/Stage.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using RealTime = std::chrono::steady_clock;

double SecondsSince(RealTime::time_point start) {
    return std::chrono::duration<double>(RealTime::now() - start).count();
}

// While a test waits, a player, a server or another program goes on in real time beside the app. A frame that takes
// longer than its share, as on a busy machine, must not leave the app's clock behind them, nor may fast frames run it
// ahead.
TEST(Stage, WaitingKeepsTheClockWithRealTimeHoweverLongTheFramesTake) {
    test::Stage stage;
    for (const auto frame : {0ms, 30ms, 600ms}) {
        const RealTime::time_point start = RealTime::now();
        const double clockAtStart = Clock::Now();
        ASSERT_TRUE(stage.Until([&] {
            std::this_thread::sleep_for(frame);
            return SecondsSince(start) > 2;
        }));
        const double clock = Clock::Now() - clockAtStart;
        const double real = SecondsSince(start);
        const auto frameTime = fmt::format("with frames of {} ms", frame.count());
        // It is set before each frame, and the wait ends after one.
        const double lastFrame = std::chrono::duration<double>(frame).count() + test::Stage::FrameSeconds;
        EXPECT_GT(clock, real - lastFrame - 0.05) << frameTime << ", the clock fell behind";
        EXPECT_LT(clock, real + test::Stage::FrameSeconds) << frameTime << ", the clock ran ahead";
    }
}

}  // namespace
}  // namespace platform
