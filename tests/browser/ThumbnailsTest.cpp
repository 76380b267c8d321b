#include <cstdlib>
#include <set>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "browser/lists/FileScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "playback/player/VideoPlayerCtrl.h"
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

/// The names of the files of a folder that anything opened since this began to watch.
class Opened {
public:
    explicit Opened(const fs::path& folder)
        : _watcher(inotify_init1(IN_NONBLOCK)), _watch(inotify_add_watch(_watcher, folder.c_str(), IN_OPEN)) {}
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
    int _watch;
    std::set<std::string> _names;
};

/// Films that the probe reads a whole megabyte of in vain, named "Episode 000" on, the last the newest.
fs::path EmptyFilms(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int index = 0; index < count; ++index) {
        const fs::path file = folder / fmt::format("Episode {:03}.mp4", index);
        WriteFile(file, "");
        fs::resize_file(file, 1 << 20);
    }
    return folder;
}

// Films that a tile shows only while the list runs past them are not opened: those that no tile shows any more before
// their probe begins are not probed.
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
        EXPECT_LT(opened.Names().size(), 2 * shown.size() + Films / 4)
            << "of " << Films << " films, " << shown.size() << " shown";
    });
}

// A tile opens its film only once it has shown it for a moment, however long that moment takes the machine: a list that
// is left before then, as the first page is left many times through a first scan, opens none of the films it showed.
TEST(Thumbnails, AFilmIsOpenedOnlyOnceATileHasShownItForAMoment) {
    BrowserRig rig;
    const fs::path folder = EmptyFilms(rig.Storage() / "Films", 40);
    EmptyFilms(rig.Storage() / "Newer", 20);  // For the home's first page.
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        Settle(app);
        Opened opened(folder);
        ASSERT_TRUE(opened.IsValid());
        const auto showsFilms = [] { return !NamesOn().empty() && NamesOn().front().starts_with("Episode"); };
        app.PointAt(Tile(app, "Films").Object());
        app.Hold();
        app.Release();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!showsFilms() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.Step();
        }
        ASSERT_TRUE(showsFilms());
        const double shownAt = Clock::Now();
        const Names passed = NamesOn();
        // The frame after takes long: every film that its tiles asked for has the time to be opened.
        const auto waited = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (opened.Names().empty() && std::chrono::steady_clock::now() < waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        app.PressBack();
        ASSERT_FALSE(showsFilms());
        ASSERT_LT(Clock::Now() - shownAt, 0.1) << "the films showed for longer than a moment";
        EXPECT_TRUE(opened.Names().empty())
            << testing::PrintToString(opened.Names()) << " opened of " << testing::PrintToString(passed);

        // Shown for longer, they are opened.
        ClickTile(app, "Films");
        const auto areShownOpened = [&] {
            return showsFilms() && std::ranges::all_of(NamesOn(), [&](const std::string& name) {
                       return opened.Names().contains(name + ".mp4");
                   });
        };
        EXPECT_TRUE(app.Until(areShownOpened, std::chrono::seconds(120)));
    });
}

}  // namespace
}  // namespace test
