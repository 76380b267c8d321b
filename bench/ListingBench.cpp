// A share's folder of 10,000 films as a user waits for it: from the click on the folder's tile to its list shown, in
// the real app, against the server's own client listing the same folder in the same run. Each figure is given on the
// clock and in the CPU time of the app's whole process, which the machine's other work does not inflate as much.
#include <ctime>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <unistd.h>

#include "Verdict.h"
#include "browser/BrowserRig.h"
#include "peers/samba/SambaServer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/headset/CameraRig.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderTarget.h"
#include "support/Process.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

constexpr int Films = 10'000;

void Type(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

void Enter() {
    ZorVixKeyboardManager::Singleton()->OnEnterKeyClick.Raise();
}

double ProcessClock() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// The CPU time of the app's helper processes (the SMB helper among them), which its own clock does not count.
double HelpersClock() {
    double seconds = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::istringstream children(ReadFile(task.path() / "children"));
        for (int child = 0; children >> child;) {
            // The fields after the name in parentheses: the 12th and 13th of them are the user and system time.
            const std::string stat = ReadFile(fmt::format("/proc/{}/stat", child));
            std::istringstream fields(stat.substr(stat.rfind(')') + 2));
            std::string field;
            long user = 0, system = 0;
            for (int index = 0; index < 11; ++index) fields >> field;
            fields >> user >> system;
            seconds += static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return seconds;
}

void WriteFilms(const std::filesystem::path& folder) {
    for (int index = 0; index < Films; ++index)
        WriteFile(folder / fmt::format("Episode {:05}.mp4", index), std::string(5000, 'e'));
}

struct Wait {
    double seconds = 0;        ///< On the clock.
    double cpuSeconds = 0;     ///< Of the app's process, every thread.
    double mainSeconds = 0;    ///< Of its main thread.
    double clickSeconds = 0;   ///< Until the frames of the click itself were done.
    double listedSeconds = 0;  ///< Until the list first held every entry.
    double helperSeconds = 0;  ///< Of the app's helper processes, until the list held every entry.
    double serverSeconds = 0;  ///< Of the server's processes, where the benchmark can see them.
};

/// A rectangle of the left eye's pixels, from its bottom left corner.
struct Pixels {
    Vector2Int from;
    Vector2Int size;

    /// Where the box of an object is seen.
    static Pixels Of(SceneObject& object, Vector2Int eye) {
        const Camera& camera = CameraRig::Current()->EyeCamera(Eye::Left);
        const auto pixel = [&](Vector2 at) {
            return Vector2Int(
                glm::floor(Vector2(camera.WorldToViewportPoint(App::PointOf(object, at))) * Vector2(eye)));
        };
        const Vector2Int from = glm::clamp(glm::min(pixel({0, 0}), pixel({1, 1})), Vector2Int(0), eye);
        const Vector2Int to = glm::clamp(glm::max(pixel({0, 0}), pixel({1, 1})), Vector2Int(0), eye);
        return {from, to - from};
    }

    std::vector<uint8_t> In(const platform::Snapshot& picture) const {
        std::vector<uint8_t> bytes;
        for (int y = from.y; y < from.y + size.y; ++y) {
            const auto row = picture.rgba.begin() + 4 * (y * picture.size.x + from.x);
            bytes.insert(bytes.end(), row, row + 4 * size.x);
        }
        return bytes;
    }
};

bool AreAlike(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other) {
    return one.size() == other.size() &&
           std::ranges::equal(one, other, [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 2; });
}

/// From a click on the tile of a folder to its whole list shown, with its tiles, while the library holds nothing of
/// the folder yet, so that what is shown is what the server listed. The screen is the clock: every frame of the wait
/// that changes is drawn, as in a window, and the list has shown with the first frame from which the first tile's name
/// looks as it does at the end. The pointer leaves the list after the click, as a mouse does, so that nothing hovered
/// moves meanwhile.
Wait ClickToListShown(App& app, const std::string& folderTile) {
    Settle(app);
    FileItemEvent& tile = Tile(app, folderTile);
    app.PointAt(tile.Object());
    const platform::Snapshot before = app.Look();
    const Pixels name = Pixels::Of(tile.Slots().NameText->Object(), before.size);
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const double cpu = ProcessClock();
    const double main = bench::ThreadClock();
    const double helpers = HelpersClock();
    app.Hold();
    app.Release();
    Wait wait{.clickSeconds = since()};
    app.Input().controllers.right.pose = {
        app.Input().head.position, LookRotation(app.Input().head * Vector3(0, 1, 0.2f) - app.Input().head.position)};

    struct Frame {
        double seconds, cpuSeconds, mainSeconds;
        std::vector<uint8_t> name;
    };
    std::vector<Frame> frames;
    app.Headset().SetDrawingUnchangedFrames(false);
    const auto isListed = [&] {
        const FileScrollView& list = CurrentList();
        if (wait.listedSeconds == 0 && list.GetNeedShowListCount() == Films) wait.listedSeconds = since();
        if (list.IsLoading() || list.GetNeedShowListCount() != Films) return false;
        const Names names = NamesOn();
        return !names.empty() && names.front().starts_with("Episode ");
    };
    // Frames go on for a while after the list holds the films, so that the screen may come to show them.
    std::optional<std::chrono::steady_clock::time_point> listed;
    app.Headset().SetDrawing(true);
    const bool isShown = app.Until(
        [&] {
            frames.push_back(
                {since(), ProcessClock(), bench::ThreadClock(), name.In(app.Headset().ReadEye(Eye::Left))});
            if (!listed && isListed()) {
                listed = std::chrono::steady_clock::now();
                wait.helperSeconds = HelpersClock() - helpers;
            }
            return listed && std::chrono::steady_clock::now() > *listed + std::chrono::seconds(1);
        },
        std::chrono::seconds(120));
    app.Headset().SetDrawing(false);
    if (!isShown) {
        const Names names = NamesOn();
        fmt::print(stderr, "The list shows {} entries, the first of its tiles {}\n",
                   CurrentList().GetNeedShowListCount(), names.empty() ? "none" : names.front());
        std::abort();
    }
    app.Headset().SetDrawingUnchangedFrames(true);
    const std::vector<uint8_t>& shown = frames.back().name;
    if (AreAlike(shown, name.In(before))) {
        fmt::print(stderr, "The first tile's name looks as it did before the click\n");
        std::abort();
    }
    auto first = frames.end();
    while (first != frames.begin() && AreAlike(std::prev(first)->name, shown)) --first;
    wait.seconds = first->seconds;
    wait.cpuSeconds = first->cpuSeconds - cpu;
    wait.mainSeconds = first->mainSeconds - main;
    return wait;
}

void Report(benchmark::State& state, const std::string& what, const Wait& ours, double reference, double target) {
    state.counters["seconds"] = ours.seconds;
    state.counters["cpu seconds"] = ours.cpuSeconds;
    state.counters["main thread cpu seconds"] = ours.mainSeconds;
    state.counters["click seconds"] = ours.clickSeconds;
    state.counters["listed seconds"] = ours.listedSeconds;
    state.counters["helper cpu seconds"] = ours.helperSeconds;
    state.counters["reference seconds"] = reference;
    state.counters["cpu ratio"] = ours.cpuSeconds / reference;
    if (ours.serverSeconds > 0) state.counters["server cpu seconds"] = ours.serverSeconds;
    bench::Verdict(state, what, ours.seconds / reference, target);
}

Wait Measured(const std::filesystem::path& file) {
    const std::string text = ReadFile(file);
    Wait wait;
    std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &wait.seconds, &wait.cpuSeconds, &wait.mainSeconds,
                &wait.clickSeconds, &wait.listedSeconds, &wait.helperSeconds, &wait.serverSeconds);
    return wait;
}

void Save(const std::filesystem::path& file, const Wait& wait) {
    WriteFile(file, fmt::format("{} {} {} {} {} {} {}", wait.seconds, wait.cpuSeconds, wait.mainSeconds,
                                wait.clickSeconds, wait.listedSeconds, wait.helperSeconds, wait.serverSeconds));
}

/// Samba's CPU so far, once the processes of connections that ended have been reaped.
double ServerSeconds(const SambaServer& server) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return server.CpuSeconds();
}

void ClickToSmbListing(benchmark::State& state) {
    if (!SambaServer::IsInstalled()) return state.SkipWithError("Samba is not installed");
    SambaServer server;
    WriteFilms(server.Share("Films") / "All");
    const std::string ls = fmt::format("smbclient //127.0.0.1/Films -p {} -U alice%{} -c 'cd All; ls' >/dev/null 2>&1",
                                       server.Port(), SambaServer::Password);
    BrowserRig rig;
    const auto result = rig.Data() / "result";
    for (auto _ : state) {
        rig.Run([&](App& app) {
            app.Click("ChannelNetwork");
            app.Click("AddServer");
            app.Click("AddServerMenu/AddSMBServer");
            Type(server.Host());
            app.Click("SMBLoginSure");
            // The share asks for its login, and then lists its one folder.
            ClickTile(app, "Films");
            if (!app.Until([] { return App::Shows("SMBLoginUI"); })) std::abort();
            app.Advance(1);
            app.Click("SMBLoginUI/Name/Field");
            Type("alice");
            Enter();
            Type(SambaServer::Password);
            Enter();
            if (!app.Until([] { return !App::Shows("SMBLoginUI"); }, std::chrono::seconds(60))) std::abort();
            // What the server spends for the listing includes what it serves to the tiles that show, for as long
            // as they look into their films.
            Settle(app);
            const double serverBefore = ServerSeconds(server);
            Wait wait = ClickToListShown(app, "All");
            const auto looked = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            (void)app.Until([&] { return std::chrono::steady_clock::now() >= looked; }, std::chrono::seconds(10));
            wait.serverSeconds = ServerSeconds(server) - serverBefore;
            Save(result, wait);
        });
        const double reference = bench::Seconds([&] { Shell(ls); }, 3);
        const double serverBefore = ServerSeconds(server);
        Shell(ls);
        const double serverReference = ServerSeconds(server) - serverBefore;
        const Wait ours = Measured(result);
        state.counters["server cpu seconds for smbclient"] = serverReference;
        state.counters["server cpu ratio"] = ours.serverSeconds / serverReference;
        Report(state, "listing 10,000 SMB files, click to list shown / smbclient -c ls", ours, reference, 1.5);
    }
}
BENCHMARK(ClickToSmbListing)->Iterations(1)->Unit(benchmark::kMillisecond);

/// lighttpd serving 10,000 films at /Films with no login.
class Lighttpd {
public:
    Lighttpd() {
        WriteFilms(_folder / "root" / "Films");
        WriteFile(_folder / "lighttpd.conf", fmt::format(R"(server.document-root = "{0}/root"
server.bind = "127.0.0.1"
server.port = {1}
server.errorlog = "{0}/error.log"
server.modules = ("mod_webdav")
webdav.activate = "enable"
)",
                                                         _folder.Path().string(), _port));
        _process = std::make_unique<Process>("lighttpd -D -f " + Quote((_folder / "lighttpd.conf").string()));
        _isUp = Eventually([&] {
            return platform::HttpClient(std::chrono::seconds(1)).Get(Address() + "/").outcome ==
                   platform::HttpResponse::Outcome::Answered;
        });
    }
    bool IsUp() const { return _isUp; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    TempFolder _folder;
    uint16_t _port = FreePort();
    std::unique_ptr<Process> _process;
    bool _isUp = false;
};

double Propfind(const std::string& address, const std::string& login = "") {
    const std::string command = fmt::format("curl -sf -o /dev/null {}-X PROPFIND -H 'Depth: 1' {}/Films/",
                                            login.empty() ? "" : "-u " + Quote(login) + " ", address);
    return bench::Seconds([&] { Shell(command); }, 3);
}

/// Adds the server from the add-server menu, with its login when it asks for one, and waits for its root listed.
void AddWebDav(App& app, const std::string& address, const std::string& user = "", const std::string& password = "") {
    app.Click("ChannelNetwork");
    app.Click("AddServer");
    app.Click("AddServerMenu/AddWebDAVServer");
    if (!app.Until([] { return App::Shows("WebDavLoginUI"); })) std::abort();
    Type(address);
    Enter();
    Enter();
    if (!user.empty()) {
        if (!app.Until([] { return App::Shows("WebDavLoginUI/Card/Body/Menu/UserName"); })) std::abort();
        Type(user);
        Enter();
        Type(password);
        Enter();
    }
    if (!app.Until([] { return !App::Shows("WebDavLoginUI"); }, std::chrono::seconds(60))) std::abort();
}

void ClickToLighttpdListing(benchmark::State& state) {
    const Lighttpd server;
    if (!server.IsUp()) return state.SkipWithError("lighttpd does not answer");
    BrowserRig rig;
    const auto result = rig.Data() / "result";
    for (auto _ : state) {
        rig.Run([&](App& app) {
            AddWebDav(app, server.Address());
            Save(result, ClickToListShown(app, "Films"));
        });
        const Wait ours = Measured(result);
        const double reference = Propfind(server.Address());
        Report(state, "", ours, reference, 0);
        bench::Verdict(state, "seconds of our own in a click to 10,000 WebDAV entries shown on lighttpd",
                       ours.seconds - reference, 0.3);
    }
}
BENCHMARK(ClickToLighttpdListing)->Iterations(1)->Unit(benchmark::kMillisecond);

/// rclone with Basic authentication, as a user serves a folder with it: it keeps a folder that it has read for five
/// minutes. One PROPFIND reads the folder before the app starts, so that ours and curl's find it kept alike. (Kept
/// for a tenth of a second, rclone reads the folder anew while it answers and takes ten times as long; kept for none,
/// it reads it again for every entry that it lists.)
void ClickToRcloneListing(benchmark::State& state) {
    if (!RcloneServer::IsInstalled()) return state.SkipWithError("rclone is not installed");
    RcloneServer server;
    server.Kill();
    WriteFilms(server.Folder() / "Films");
    server.StartKeepingListings("5m");
    const std::string login = std::string(RcloneServer::User) + ":" + RcloneServer::Password;
    Propfind(server.Address(), login);
    BrowserRig rig;
    const auto result = rig.Data() / "result";
    for (auto _ : state) {
        rig.Run([&](App& app) {
            AddWebDav(app, server.Address(), RcloneServer::User, RcloneServer::Password);
            Save(result, ClickToListShown(app, "Films"));
        });
        const double reference = Propfind(server.Address(), login);
        Report(state, "listing 10,000 WebDAV files on rclone, click to list shown / one PROPFIND", Measured(result),
               reference, 1.5);
    }
}
BENCHMARK(ClickToRcloneListing)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The CPU seconds of the app's process over 2 s of frames.
double TwoSecondsOfCpu(App& app) {
    const double cpu = ProcessClock();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    (void)app.Until([&] { return std::chrono::steady_clock::now() > until; });
    return ProcessClock() - cpu;
}

/// Once a list of 10,000 films has shown, nothing on the screen changes: the app is back at a still home's cost.
void CpuAfterALighttpdListing(benchmark::State& state) {
    const Lighttpd server;
    if (!server.IsUp()) return state.SkipWithError("lighttpd does not answer");
    BrowserRig rig;
    const auto result = rig.Data() / "result";
    for (auto _ : state) {
        rig.Run([&](App& app) {
            AddWebDav(app, server.Address());
            Settle(app);
            const double still = TwoSecondsOfCpu(app);
            ClickToListShown(app, "Films");
            WriteFile(result, fmt::format("{} {}", still, TwoSecondsOfCpu(app)));
        });
        double still = 0, after = 0;
        std::sscanf(ReadFile(result).c_str(), "%lf %lf", &still, &after);
        state.counters["still cpu s"] = still;
        state.counters["after listing cpu s"] = after;
        bench::Verdict(state, "CPU in the 2 s after 10,000 WebDAV entries show / at a still home", after / still, 1.2);
    }
}
BENCHMARK(CpuAfterALighttpdListing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace test
