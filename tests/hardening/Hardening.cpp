#include "hardening/Hardening.h"

#include <fstream>
#include <random>

#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

struct Use {
    long memoryKb = 0;
    int threads = 0, descriptors = 0;
};

int Entries(const fs::path& folder) {
    return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

Use Measure() {
    Use use;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) use.memoryKb = std::stol(line.substr(6));
    }
    use.threads = Entries("/proc/self/task");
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
        before = {std::max(before.memoryKb, now.memoryKb), std::max(before.threads, now.threads),
                  std::max(before.descriptors, now.descriptors)};
    }
    for (int round = 0; round < cycles; ++round) cycle();
    Use after;
    const bool isBack = app.Until(
        [&] {
            app.Advance(0.2);
            after = Measure();
            // The pool of workers may reach its last threads only this late, and each worker that first reads the
            // library then opens a connection of its own, the database and its journal: up to three of them come
            // late, and 600 cycles end at the same counts as 200; under AddressSanitizer on a busy machine the pool
            // was seen to start one more. Anything that one cycle in thirty leaves behind still shows.
            return after.threads <= before.threads + 4 && after.descriptors <= before.descriptors + 6;
        },
        std::chrono::seconds(30));
    std::printf("Memory %ld → %ld kB, threads %d → %d, descriptors %d → %d\n", before.memoryKb, after.memoryKb,
                before.threads, after.threads, before.descriptors, after.descriptors);
    EXPECT_TRUE(isBack) << "threads " << before.threads << " → " << after.threads << ", descriptors "
                        << before.descriptors << " → " << after.descriptors;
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
