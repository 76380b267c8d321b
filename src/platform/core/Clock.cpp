/*
 * Serves time from the steady clock or, once driven, from a stored value that moves only on
 * request. Starting a frame samples that time and publishes the frame's time, step and number. The
 * state is atomic, each value by itself, so a reader may see a mix of two frames.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace platform {
namespace {

constexpr double LongestFrame = 1.0 / 3;

const auto start = std::chrono::steady_clock::now();
std::atomic<bool> driven;
std::atomic<double> drivenTime;
std::atomic<double> frameTime;
std::atomic<float> deltaTime;
std::atomic<int64_t> frameCount;

}  // namespace

double Clock::Now() {
    return driven ? drivenTime.load() : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Clock::FrameTime() {
    return frameTime;
}

float Clock::DeltaTime() {
    return deltaTime;
}

int64_t Clock::FrameCount() {
    return frameCount;
}

void Clock::BeginFrame() {
    const double now = Now();
    // A frame at 10.5 after one at 10.0 reports 1/3, not 0.5, yet the next step is measured from
    // 10.5.
    deltaTime = float(std::min(now - frameTime.exchange(now), LongestFrame));
    ++frameCount;
}

void Clock::Drive() {
    drivenTime = Now();
    frameTime = drivenTime.load();
    // Set last, so that whoever sees the flag also finds the time filled in.
    driven = true;
}

void Clock::Advance(double seconds) {
    drivenTime += seconds;
}

}  // namespace platform
