#include "hardening/Hardening.h"

#include <fstream>
#include <map>
#include <random>

#include <fmt/format.h>

#include "platform/core/ThreadPool.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// What the program holds. The threads of its pools are counted apart: a pool makes them as its work overlaps and
/// keeps them, so on a busy machine it may reach more of them late in a run, up to its limit.
struct Use {
    long memoryKb = 0;
    int threads = 0, poolThreads = 0, descriptors = 0;
    /// How many threads go by each name, so that a failure says whose threads stayed.
    std::map<std::string, int> threadNames;
};

/// The limits of the program's pools together: the shared one and the one that sends to SMB servers.
constexpr int PoolThreadLimit = 2 * 32;

int Entries(const fs::path& folder) {
    return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

Use Measure() {
    Use use;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) use.memoryKb = std::stol(line.substr(6));
    }
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        ++use.threadNames[name];
        ++(name == platform::ThreadPool::PoolThreadName ? use.poolThreads : use.threads);
    }
    use.descriptors = Entries("/proc/self/fd");
    return use;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIX_UNDER_ASAN 1
#endif
#endif
#ifdef ZORVIX_UNDER_ASAN
constexpr bool IsUnderAddressSanitizer = true;
#else
constexpr bool IsUnderAddressSanitizer = false;
#endif

}  // namespace

unsigned Seed() {
    const char* given = std::getenv("ZORVIX_SEED");
    const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device()();
    std::printf("The seed is %u: ZORVIX_SEED=%u repeats this run.\n", seed, seed);
    return seed;
}

void TypeOnTheKeyboard(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

void PressEnterOnTheKeyboard() {
    ZorVixKeyboardManager::Singleton()->OnEnterKeyClick.Raise();
}

void ExpectNothingGrows(App& app, const std::function<void()>& cycle, int cycles, int warmUp) {
    // Workers of a few sources come and go within a cycle, so the use before is the most that the last warm-up
    // cycles showed.
    Use before;
    for (int round = 0; round < warmUp; ++round) {
        cycle();
        if (round < 10) continue;
        const Use now = Measure();
        before.memoryKb = std::max(before.memoryKb, now.memoryKb);
        before.descriptors = std::max(before.descriptors, now.descriptors);
        before.poolThreads = std::max(before.poolThreads, now.poolThreads);
        if (now.threads > before.threads) {
            before.threads = now.threads;
            before.threadNames = now.threadNames;
        }
    }
    for (int round = 0; round < cycles; ++round) cycle();
    Use after;
    const bool isBack = app.Until(
        [&] {
            app.Advance(0.2);
            after = Measure();
            // Each pool thread that first reads the library opens a connection of its own, with the database, its
            // log and its shared memory; a thread or two outside the pools may still be ending. Anything that one cycle
            // in thirty leaves behind still shows.
            const int poolGrowth = std::max(0, after.poolThreads - before.poolThreads);
            return after.threads <= before.threads + 2 && after.poolThreads <= PoolThreadLimit &&
                   after.descriptors <= before.descriptors + 6 + 3 * poolGrowth;
        },
        std::chrono::seconds(30));
    std::printf("Memory %ld → %ld kB, threads %d → %d and %d → %d in pools, descriptors %d → %d\n", before.memoryKb,
                after.memoryKb, before.threads, after.threads, before.poolThreads, after.poolThreads,
                before.descriptors, after.descriptors);
    std::string grown;
    for (const auto& [name, count] : after.threadNames) {
        const auto was = before.threadNames.find(name);
        const int wasCount = was == before.threadNames.end() ? 0 : was->second;
        if (count > wasCount && name != platform::ThreadPool::PoolThreadName)
            grown += fmt::format(" {} {} → {},", name, wasCount, count);
    }
    EXPECT_TRUE(isBack) << "threads " << before.threads << " → " << after.threads << " (" << grown << " ), in pools "
                        << before.poolThreads << " → " << after.poolThreads << ", descriptors " << before.descriptors
                        << " → " << after.descriptors;
    // AddressSanitizer holds freed memory back in its quarantine, so there only the counts say anything.
    if (!IsUnderAddressSanitizer) EXPECT_LE(after.memoryKb, before.memoryKb + 30 * 1024);
}

void AddWebDavServer(App& app, const std::string& address, const std::string& user, const std::string& password) {
    app.Click("ChannelNetwork");
    app.Click("AddServer");
    app.Click("AddServerMenu/AddWebDAVServer");
    ASSERT_TRUE(app.Until([] { return App::Shows("WebDavLoginUI"); }));
    TypeOnTheKeyboard(address);
    PressEnterOnTheKeyboard();  // To the server's name, which may stay empty,
    PressEnterOnTheKeyboard();  // and on to the server, which asks for a login.
    ASSERT_TRUE(app.Until([] { return App::Shows("WebDavLoginUI/Card/Body/Menu/UserName"); }))
        << "the server's login is asked for";
    TypeOnTheKeyboard(user);
    PressEnterOnTheKeyboard();
    TypeOnTheKeyboard(password);
    if (!app.Find("RememberPassword").Require<SpriteButton>().IsSelected()) app.Click("RememberPassword");
    PressEnterOnTheKeyboard();
    ASSERT_TRUE(app.Until([] { return !App::Shows("WebDavLoginUI"); }, std::chrono::seconds(20)));
}

std::string EverythingIn(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) all += ReadFile(entry.path());
    }
    return all;
}

}  // namespace test
