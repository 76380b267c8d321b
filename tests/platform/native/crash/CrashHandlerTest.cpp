/*
 * Crashes child processes on purpose, by endless recursion and by an exception that escapes a
 * thread, and checks the text of the dump that each leaves. DumpOf runs the crash inside
 * EXPECT_DEATH, so the parent survives to read the file from a folder that it shares with the
 * child.
 */
#include "platform/native/crash/CrashHandler.h"

#include <csignal>
#include <thread>

#include <gmock/gmock.h>
#include <sys/resource.h>

#include "support/Files.h"

namespace platform {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

[[gnu::noinline]] int Recurse(int depth) {
    volatile char frame[1024] = {};
    // Depth starts at 0 and grows, so the stack runs out long before the base case is met. The
    // addition after the call and the volatile array keep each frame on the stack.
    return depth < 0 ? 0 : Recurse(depth + 1) + frame[depth % 1024];
}

/// Crashes a child process, and returns the one dump that it left.
std::string DumpOf(void (*crash)()) {
    const test::TempFolder data;
    const auto run = [&] {
        // Both limits are zero, which asks the kernel for no core file. This runs in the child, so
        // the parent keeps its own limit.
        const rlimit noCoreFile{};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        CrashHandlerStart(data / "Log/Dump");
        crash();
    };
    EXPECT_DEATH(run(), "");
    const std::vector<std::filesystem::path> dumps(std::filesystem::directory_iterator(data / "Log/Dump"), {});
    EXPECT_EQ(dumps.size(), 1U);
    EXPECT_EQ(dumps.at(0).extension(), ".dmp");
    return test::ReadFile(dumps.at(0));
}

TEST(CrashHandler, DumpsAStackOverflow) {
    const std::string dump = DumpOf([] { Recurse(0); });
    EXPECT_THAT(dump, HasSubstr("Signal: SIGSEGV"));
    // Twenty frames of the test's own binary in a row, each with an offset in hexadecimal: the
    // trace must reach well into the recursion.
    EXPECT_THAT(dump, ContainsRegex(R"((crash_tests\([^)]*\+0x[0-9a-f]+\)[^)]*){20})"));
}

TEST(CrashHandler, DumpsAnExceptionThatLeavesAThread) {
    const std::string dump = DumpOf([] {
        // The temporary jthread joins as it is destroyed, so the child waits here while the worker
        // throws. An exception that leaves a thread's function ends in std::terminate, hence
        // SIGABRT.
        std::jthread([] {
            pthread_setname_np(pthread_self(), "worker");
            throw std::runtime_error("lost");
        });
    });
    EXPECT_THAT(dump, HasSubstr("Signal: SIGABRT"));
    EXPECT_THAT(dump, HasSubstr("(worker)"));
    EXPECT_THAT(dump, HasSubstr("abort"));
}

}  // namespace
}  // namespace platform
