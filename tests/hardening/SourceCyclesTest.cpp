// The network sources under long use: entering and leaving each of them many times leaves the program with no more
// threads, descriptors or memory than it took to enter it once.

#include <fstream>

#include "browser/BrowserRig.h"
#include "pcserver/PcPeer.h"
#include "peers/samba/SambaServer.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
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

void TypeOnTheKeyboard(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

/// Runs `cycle` enough times to fill what fills once (caches, pools, the workers of each source), then many more, and
/// expects the process to come back to what it used then. Threads and sockets that a cycle leaves
/// may take a moment to close on a busy machine, so the measure waits for them.
void ExpectNothingGrows(App& app, const std::function<void()>& cycle) {
    constexpr int WarmUp = 50, Cycles = 200;
    // Workers of a few sources come and go within a cycle, so the use before is the most that the last warm-up
    // cycles showed.
    Use before;
    for (int round = 0; round < WarmUp; ++round) {
        cycle();
        if (round < 10) continue;
        const Use now = Measure();
        before = {std::max(before.memoryKb, now.memoryKb), std::max(before.threads, now.threads),
                  std::max(before.descriptors, now.descriptors)};
    }
    for (int round = 0; round < Cycles; ++round) cycle();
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

/// Clicks a tile and waits for another to come; clicks once more when a click came in the middle of the list's
/// change and was lost.
void EnterUntil(App& app, const std::string& tile, const std::string& next) {
    ClickTile(app, tile);
    const auto comes = [&] { return std::ranges::count(NamesOn(CurrentList().Object()), next) > 0; };
    if (!app.Until(comes, std::chrono::seconds(5))) ClickTile(app, tile);
}

/// The Network channel with a Samba server, and the PC channel with the PC stand-in: each cycle opens a share of the
/// server and the PC's folders, and leaves them for the other channel.
TEST(SourceCycles, TheNetworkAndPcChannelsGrowNothingOverTwoHundredVisits) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    fs::create_directories(server.Share("Public") / "Season 1");
    TempFolder files;
    WriteFile(files / "v" / "notes.txt", "");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        Tile(app, "Public");
        NetworkUIManager::BackToDeviceInterface();
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastDisconnectButton");

        ExpectNothingGrows(app, [&] {
            app.Click("ChannelNetwork");
            EnterUntil(app, server.Host(), "Public");
            ClickTile(app, "Public");
            Tile(app, "Season 1");
            // Back to the list of servers, as the back button of the path does.
            NetworkUIManager::BackToDeviceInterface();
            app.Click("ChannelQuillcast");
            ClickTile(app, peer.Host());
            app.Click("QuillcastFilesButton");
            app.Click("QuillcastDirectoryTab");
            Tile(app, "v");
            // Up to the PC's page of choices, as the first crumb of the path does, and away from the PC.
            NetworkManager::Singleton()->BackToQuillcastSelectPage();
            app.Click("QuillcastDisconnectButton");
        });
    });
}

}  // namespace
}  // namespace test
