#include <cstdlib>
#include <limits>
#include <set>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "browser/lists/FileScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// Noise keeps a clip above the size that the scan asks for.
const std::string RedAndBlue =
    "-f lavfi -i color=red:s=320x160:r=10:d=65,drawbox=x=iw/2:c=blue:t=fill,noise=alls=8:allf=t "
    "-preset ultrafast -pix_fmt yuv420p";

/// Waits for the tile's thumbnail, and gives the colour that the user sees in its right half.
Color RightOfThumbnail(App& app, const std::string& name) {
    const Image& thumbnail = *Tile(app, name).Slots().ThumbnailImage;
    EXPECT_TRUE(app.Until([&] { return thumbnail.HasSprite() && thumbnail.Alpha() == 1 && IsClearOfFade(); })) << name;
    return app.ColorAt(App::PointOf(thumbnail.Object(), {0.62f, 0.6f}));
}

bool ShowsDuration(App& app, const std::string& name, const std::string& duration) {
    return app.Until([&] { return Tile(app, name).Slots().DurationText->GetText().ends_with(duration); });
}

TEST(Thumbnails, ShowOneEyeOrTheCoverOfTheSameName) {
    BrowserRig rig;
    const fs::path clip = Ffmpeg(RedAndBlue, rig.Storage() / "whole.mp4");
    fs::copy_file(clip, rig.Storage() / "pair_LR_180.mp4");
    fs::copy_file(clip, rig.Storage() / "covered.mp4");
    Ffmpeg("-f lavfi -i color=lime:s=320x180 -frames:v 1", rig.Storage() / "covered.jpg");
    rig.Run([](App& app) {
        Settle(app);
        EXPECT_THAT(RightOfThumbnail(app, "whole"), IsNear({0, 0, 1}, 0.15f));
        EXPECT_THAT(RightOfThumbnail(app, "pair LR 180"), IsNear({1, 0, 0}, 0.15f));
        EXPECT_THAT(RightOfThumbnail(app, "covered"), IsNear({0, 1, 0}, 0.15f));
        EXPECT_TRUE(ShowsDuration(app, "covered", "1:05"));
    });
}

TEST(UsbChannel, IsBrowsedPlayedAndPulled) {
    BrowserRig rig;
    const TempFolder drives;
    Ffmpeg(RedAndBlue, drives / "STICK/Films/a+b c.mp4");
    fs::create_directory(drives / "attached");
    rig.beforeStart = [&] { setenv("ZORVIX_VOLUMES", (drives / "attached").c_str(), 1); };
    rig.Run([&](App& app) {
        fs::rename(drives / "STICK", drives / "attached/STICK");
        app.Click("ChannelUSB");
        ClickTile(app, "STICK");
        ClickTile(app, "Films");
        EXPECT_TRUE(ShowsDuration(app, "a+b c", "1:05"));
        EXPECT_THAT(RightOfThumbnail(app, "a+b c"), IsNear({0, 0, 1}, 0.15f));

        ClickTile(app, "a+b c");
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        ASSERT_TRUE(app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING; }));

        fs::rename(drives / "attached/STICK", drives / "STICK");
        EXPECT_TRUE(
            app.Until([] { return TipsManager::Singleton()->ShownText().find("disconnected") != std::string::npos; }));
        app.PressBack();
        app.Find("ChannelHome");
        EXPECT_TRUE(
            app.Until([] { return ScrollViewManager::Singleton()->CurScrollViewType() != ScrollViewType::USB; }));
    });
}

/// The names of the files of these folders that anything opened since this began to watch.
class Opened {
public:
    explicit Opened(const fs::path& folder) : Opened(std::vector{folder}) {}
    explicit Opened(const std::vector<fs::path>& folders) : _watcher(inotify_init1(IN_NONBLOCK)) {
        for (const fs::path& folder : folders)
            _watch = std::min(_watch, inotify_add_watch(_watcher, folder.c_str(), IN_OPEN));
    }
    ~Opened() { close(_watcher); }

    const std::set<std::string>& Names() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t read = 0; (read = ::read(_watcher, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) _names.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return _names;
    }
    bool IsValid() const { return _watcher >= 0 && _watch >= 0; }

private:
    int _watcher;
    int _watch = std::numeric_limits<int>::max();  // The least of them, negative when one failed.
    std::set<std::string> _names;
};

/// Films that the probe reads a whole megabyte of in vain, named "Episode 000" on (or from `first`), the last the
/// newest.
fs::path EmptyFilms(const fs::path& folder, int count, int first = 0) {
    fs::create_directories(folder);
    for (int index = first; index < first + count; ++index) {
        const fs::path file = folder / fmt::format("Episode {:03}.mp4", index);
        WriteFile(file, "");
        fs::resize_file(file, 1 << 20);
    }
    return folder;
}

// Films that a tile shows only while the list runs past them are not opened, however quickly a probe is over: while the
// list moves nothing is opened for its tiles, and those that no tile shows any more before their probe begins are not
// probed.
TEST(Thumbnails, FilmsThatOnlyRunPastAreNotProbed) {
    constexpr int Films = 300;
    BrowserRig rig;
    const fs::path folder = EmptyFilms(rig.Storage() / "Films", Films);
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        Settle(app);
        Opened opened(folder);
        ASSERT_TRUE(opened.IsValid());
        // The folder opens on its newest films, which are probed, and then goes by name.
        ClickTile(app, "Films");
        SortByName(app);
        Settle(app);
        app.PointAt(Tile(app, "Episode 000").Object());
        // The newest films, at the end by name, were probed as the program started: the list stops short of them.
        const std::string last = fmt::format("Episode {:03}", Films / 2);
        for (int push = 0; push < 100 && NamesOn().back() < last; ++push) app.PushStick({0, -1}, 0.1);
        app.Advance(1);
        const Names shown = NamesOn();
        ASSERT_GE(shown.front(), fmt::format("Episode {:03}", Films / 3));
        ASSERT_LT(shown.back(), fmt::format("Episode {:03}", Films - 16));
        // The films on the tiles where it stopped are probed; then nothing else is opened for a while.
        const auto areShownOpened = [&] {
            return std::ranges::all_of(shown,
                                       [&](const std::string& name) { return opened.Names().contains(name + ".mp4"); });
        };
        EXPECT_TRUE(app.Until(areShownOpened, std::chrono::seconds(120)));
        std::size_t count = opened.Names().size();
        auto quietSince = std::chrono::steady_clock::now();
        (void)app.Until(
            [&] {
                if (opened.Names().size() != count) {
                    count = opened.Names().size();
                    quietSince = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - quietSince > std::chrono::seconds(3);
            },
            std::chrono::seconds(300));
        // The first page by name and the one where the list stopped, and a row that either showed in part.
        EXPECT_LT(opened.Names().size(), 3 * shown.size()) << "of " << Films << " films, " << shown.size() << " shown";
    });
}

// Through a first scan the newest films keep taking the first tiles, most for less than a moment: a tile that came to
// show its film while the storage is walked opens it only once it has shown it for a moment, however long that moment
// takes the machine.
TEST(Thumbnails, TheFirstScanOpensAFilmOnlyOnceATileHasShownItForAMoment) {
    constexpr int Folders = 30;
    BrowserRig rig;
    std::vector<fs::path> folders;
    for (int folder = 0; folder < Folders; ++folder) {
        folders.push_back(EmptyFilms(rig.Storage() / fmt::format("Season {:03}", folder), 10, 1000 + 10 * folder));
    }
    // Folders of nothing, which make the walk last.
    for (int folder = 0; folder < 20000; ++folder)
        fs::create_directories(rig.Storage() / "Extras" / fmt::format("{:05}", folder));
    // The walk enters the folders changed last first. These say nothing of their films': it comes to the newest films
    // last, and to the empty folders after them.
    const auto now = fs::file_time_type::clock::now();
    for (int folder = 0; folder < Folders; ++folder) {
        fs::last_write_time(folders[folder], now - std::chrono::minutes(folder + 1));
    }
    fs::last_write_time(rig.Storage() / "Extras", now - std::chrono::hours(1));
    Opened opened(folders);
    ASSERT_TRUE(opened.IsValid());
    rig.waitsUntilStarted = false;  // The scan begins as the start does.
    rig.Run([&](App& app) {
        const auto showsFilms = [] { return MainProcedure::Singleton()->IsStartedUp() && !NamesOn().empty(); };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!showsFilms() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.Step();
        }
        ASSERT_TRUE(showsFilms());
        ASSERT_TRUE(LocalScan::IsWalking()) << "the scan was over before the first tiles showed";
        const Names passed = NamesOn();
        const auto isOpened = [&](const std::string& name) { return opened.Names().contains(name + ".mp4"); };
        // The frame after takes long: every film that the tiles asked for has the time to be opened.
        const auto waited = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::ranges::none_of(passed, isOpened) && std::chrono::steady_clock::now() < waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(std::ranges::none_of(passed, isOpened))
            << testing::PrintToString(opened.Names()) << " opened of " << testing::PrintToString(passed);

        // Those that the first page comes to show are opened.
        Settle(app);
        const auto areShownOpened = [&] { return std::ranges::all_of(NamesOn(), isOpened); };
        EXPECT_TRUE(app.Until(areShownOpened, std::chrono::seconds(120)));
    });
}

// The rows that a first scan wrote reach the lists for a while after the walk, and the newest films keep taking the
// first tiles until the last of them is in: a tile that came to show a film then waits its moment as well.
TEST(Thumbnails, AfterTheWalkATileWaitsAMomentWhileTheListsTakeInWhatItFound) {
    constexpr int Folders = 40;
    BrowserRig rig;
    std::vector<fs::path> folders;
    for (int folder = 0; folder < Folders; ++folder) {
        folders.push_back(EmptyFilms(rig.Storage() / fmt::format("Season {:03}", folder), 100, 100 * folder));
    }
    Opened opened(folders);
    ASSERT_TRUE(opened.IsValid());
    rig.waitsUntilStarted = false;
    rig.Run([&](App& app) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!LocalScan::IsWalking() && std::chrono::steady_clock::now() < until) app.Step();
        ASSERT_TRUE(LocalScan::IsWalking());
        // No frame takes anything in while the storage is walked.
        ASSERT_TRUE(Eventually([] { return !LocalScan::IsWalking(); }, std::chrono::seconds(120)));
        while (NamesOn().empty() && std::chrono::steady_clock::now() < until) app.Step();
        ASSERT_FALSE(NamesOn().empty());
        ASSERT_TRUE(Lists().HasPendingChanges()) << "the lists took in the whole walk at once";
        const Names passed = NamesOn();
        const auto isOpened = [&](const std::string& name) { return opened.Names().contains(name + ".mp4"); };
        const auto waited = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::ranges::none_of(passed, isOpened) && std::chrono::steady_clock::now() < waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(std::ranges::none_of(passed, isOpened))
            << testing::PrintToString(opened.Names()) << " opened of " << testing::PrintToString(passed);

        Settle(app);
        const auto areShownOpened = [&] { return std::ranges::all_of(NamesOn(), isOpened); };
        EXPECT_TRUE(app.Until(areShownOpened, std::chrono::seconds(120)));
    });
}

}  // namespace
}  // namespace test
