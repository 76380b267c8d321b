// The whole app under hard use: random hands, sudden deaths, hostile folders, a full disk and long evenings.

#include <csignal>
#include <random>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/Context.h"
#include "journeys/Monkey.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"
#include "platform/ui/pointer/Raycaster.h"
#include "platform/ui/text/Localization.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using namespace test;
namespace fs = std::filesystem;

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

/// Plays a video from a position, and leaves it as a user does, which stores where it was. A video keeps its stored
/// place until it has shown its size, which a loaded machine can leave until after the seek.
void WatchUntil(App& app, const fs::path& file, double seconds) {
    app.Play(file);
    Player().Seek(seconds);
    ASSERT_TRUE(app.Until(
        [&] { return Player().CurrentPosition() >= seconds && Player().Width() > 0 && Player().Height() > 0; }));
    InterfaceAnimation::Singleton()->BackToHome(false);
    ASSERT_TRUE(app.Until([] { return !Player().CurrentMediaFileInfo() && input::IsAtHome(); }));
}

int StoredPosition(const fs::path& file) {
    const VideoPtr video = Library().GetVideoMeta(file.string());
    return video ? video->LastProgressTime : -1;
}

TEST(HardUse, ThousandsOfRandomPointerActionsLeaveTheAppWhole) {
    const char* given = std::getenv("ZORVIX_SEED");
    const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device()();
    std::printf("The seed is %u: ZORVIX_SEED=%u repeats this run.\n", seed, seed);
    SCOPED_TRACE(fmt::format("ZORVIX_SEED={}", seed));

    BrowserRig rig;
    rig.AddFiles({"clip.mp4", "Films/second.mp4", "Films/picture.png", "Films/Old/third.mp4"});
    const fs::path clip = rig.AddClip("Evening.mp4");
    rig.Run([&](App& app) {
        Monkey monkey(app, seed);
        constexpr int Rounds = 4, ActionsPerRound = 1000;
        for (int round = 0; round < Rounds; ++round) {
            // Each round starts somewhere else: at home, over the play panel, in the settings.
            if (round % 2 == 1) {
                app.Play(clip);
                app.ClickBeside();
            } else if (round == 2) {
                // A pop-up that the clicks opened and left, such as the panel that adds a PC by its address, may
                // stand before the settings button; the round then starts there.
                try {
                    app.Click("GlobalSettingButton");
                } catch (const std::runtime_error&) {
                }
            }
            for (int action = 0; action < ActionsPerRound; ++action) monkey.Act();
            if (!input::IsAtHome()) InterfaceAnimation::Singleton()->BackToHome(false);
            ASSERT_TRUE(app.Until([] { return input::IsAtHome(); })) << "round " << round;
        }
        std::printf("%d of %d clicks met the interface\n", monkey.clicksOnSomething, monkey.clicks);
        EXPECT_GT(monkey.clicksOnSomething, monkey.clicks / 2);
        // Still a usable app. A factory reset among the clicks brings back the tutorial that comes before a first film.
        PlayerPrefsSetting::SetControllerTutorialShow();
        PlayerPrefsSetting::SetHandTutorialShow();
        app.Play(clip);
    });
}

TEST(HardUse, AKillDuringAScanOrPlaybackLosesNothingStored) {
    BrowserRig rig;
    const fs::path clip = rig.AddClip();
    rig.AddFiles({"a.mp4", "b/b.mp4", "b/c.png"});
    rig.Run([&](App& app) {
        Settle(app);
        WatchUntil(app, clip, 100);
        PlayerPrefsSetting::SetContinueWatch(false);
        ASSERT_EQ(StoredPosition(clip), 100);
    });

    Names more;
    for (int index = 0; index < 300; ++index) more.push_back(fmt::format("many/{}/film {}.mp4", index % 7, index));
    rig.AddFiles(more);
    rig.waitsUntilStarted = false;
    rig.RunAndKill([&](App& app) {  // In the middle of the scan of what is new.
        const size_t stored = Library().GetAllVideoMeta(true).size();
        app.WaitUntilStarted();
        ASSERT_TRUE(app.Until([&] { return Library().GetAllVideoMeta(true).size() > stored; }));
    });
    rig.waitsUntilStarted = true;
    rig.RunAndKill([&](App& app) {  // While a video plays.
        app.Play(clip);
        Player().Seek(200);
        ASSERT_TRUE(app.Until([&] { return Player().CurrentPosition() >= 200; }));
        app.Advance(1);
    });

    rig.Run([&](App& app) {
        Settle(app);
        EXPECT_EQ(StoredPosition(clip), 100);
        EXPECT_FALSE(PlayerPrefsSetting::GetContinueWatch());
        EXPECT_TRUE(Library().HasVideo((rig.Storage() / "b/b.mp4").string()));
        EXPECT_TRUE(Library().HasPicture((rig.Storage() / "b/c.png").string()));
        EXPECT_EQ(Library().GetAllVideoMeta(true).size(), 3 + more.size());
    });
}

/// Root reads whatever the rights of a file say; this takes that power from the process.
void ReadAsAnyUser() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
    for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[power / 32].effective &= ~(1u << power % 32);
    ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

TEST(HardUse, AHostileStorageStillListsAndPlaysWhatItCan) {
    BrowserRig rig;
    const fs::path good = rig.AddClip("Good film.mp4");
    const std::string clip = ReadFile(good);
    const fs::path storage = rig.Storage();
    WriteFile(storage / "empty.mp4", "");
    WriteFile(storage / "truncated.mp4", clip.substr(0, clip.size() / 3));
    WriteFile(storage / "head only.mkv", clip.substr(0, 200));
    std::mt19937 random(7);
    std::string noise(40000, '\0');
    for (char& byte : noise) byte = char(random());
    WriteFile(storage / "noise.mp4", noise);
    WriteFile(storage / "noise.png", noise);
    WriteFile(storage / "noise.srt", noise);
    WriteFile(storage / "truncated.png", "\x89PNG\r\n\x1a\n");
    WriteFile(storage / "it's \"quoted\" and spaced .mp4", clip);
    WriteFile(storage / "\xff\xfe not UTF-8 \xc3\x28.mp4", clip);
    WriteFile(storage / std::string(240, 'l').append(".mp4"), clip);
    fs::path deep = storage / "deep";
    for (int level = 0; level < 12; ++level) deep /= std::string(200, char('a' + level));
    WriteFile(deep / "far.mp4", clip);
    fs::create_directories(storage / "loop");
    fs::create_directory_symlink("..", storage / "loop/up");
    fs::create_directory_symlink(storage / "loop", storage / "loop/self");
    fs::create_symlink(storage / "nowhere.mp4", storage / "dangling.mp4");
    fs::create_symlink(storage / "cycle.mp4", storage / "cycle.mp4");
    WriteFile(storage / "locked/hidden.mp4", clip);
    fs::permissions(storage / "locked", fs::perms::none);
    WriteFile(storage / "unreadable.mp4", clip);
    fs::permissions(storage / "unreadable.mp4", fs::perms::none);
    mkfifo((storage / "pipe.mp4").c_str(), 0600);

    rig.beforeStart = ReadAsAnyUser;
    rig.Run([&](App& app) {
        ASSERT_FALSE(std::ifstream(storage / "unreadable.mp4").is_open());
        Settle(app);
        EXPECT_TRUE(Library().HasVideo(good.string()));
        EXPECT_TRUE(Library().HasVideo((storage / "it's \"quoted\" and spaced .mp4").string()));
        EXPECT_TRUE(Library().HasVideo((deep / "far.mp4").string()));
        app.Play(storage / "\xff\xfe not UTF-8 \xc3\x28.mp4");
        InterfaceAnimation::Singleton()->BackToHome(false);
        for (const char* broken : {"empty.mp4", "truncated.png", "noise.mp4", "head only.mkv", "unreadable.mp4"}) {
            SCOPED_TRACE(broken);
            app.Open(storage / broken);
            EXPECT_TRUE(app.Until([] { return TipsManager::Singleton()->IsShowing(); }));
            EXPECT_NE(Player().CurrentState(), VideoplayerState::PLAYING);
            InterfaceAnimation::Singleton()->BackToHome(false);
            ASSERT_TRUE(app.Until([] { return input::IsAtHome(); }));
        }
        app.Play(good);
    });
    fs::permissions(storage / "locked", fs::perms::owner_all);
}

/// A data folder on a file system of its own, which a test can fill. It needs the right to mount.
class SmallDisk {
public:
    explicit SmallDisk(fs::path folder) : _folder(std::move(folder)) {
        isMounted = mount("tmpfs", _folder.c_str(), "tmpfs", 0, "size=24m") == 0;
    }
    ~SmallDisk() {
        if (isMounted) umount2(_folder.c_str(), MNT_DETACH);
    }

    /// Writes until nothing more fits.
    void Fill() const {
        std::ofstream filler(_folder / "filler", std::ios::binary);
        const std::string block(1 << 16, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void Empty() const { fs::remove(_folder / "filler"); }

    bool isMounted = false;

private:
    fs::path _folder;
};

TEST(HardUse, AFullDiskIsReportedAndLosesNothingStored) {
    BrowserRig rig;
    const SmallDisk disk(rig.Data());
    if (!disk.isMounted) GTEST_SKIP() << "This machine gives no right to mount a small file system as the data folder";
    const fs::path clip = rig.AddClip();
    rig.AddFiles({"a.mp4", "b/c.png"});
    rig.Run([&](App& app) {
        Settle(app);
        WatchUntil(app, clip, 100);
        PlayerPrefsSetting::SetContinueWatch(false);
    });

    disk.Fill();
    rig.AddFiles({"new.mp4"});
    rig.Run([&](App& app) {
        Settle(app);
        WatchUntil(app, clip, 200);
        PlayerPrefsSetting::SetContinueWatch(true);
        app.Click("GlobalSettingButton");
        app.Advance(2);
    });

    disk.Empty();
    rig.Run([&](App& app) {
        Settle(app);
        EXPECT_THAT(StoredPosition(clip), testing::AnyOf(100, 200));
        EXPECT_TRUE(Library().HasVideo((rig.Storage() / "a.mp4").string()));
        EXPECT_TRUE(Library().HasPicture((rig.Storage() / "b/c.png").string()));
        app.Play(clip);
    });
}

TEST(HardUse, AFileDeletedWhileItPlaysGivesOneTipAndAUsableApp) {
    BrowserRig rig;
    const fs::path doomed = rig.AddClip("doomed.mp4");
    rig.AddClip("other.mp4");
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        ClickTile(app, "doomed");
        ASSERT_TRUE(app.Until([] { return Player().CurrentState() == VideoplayerState::PLAYING; }));
        Player().SetCurrentVideoLoopType(VideoLoopType::SingleLoop);
        fs::remove(doomed);
        Player().Seek(298);  // To its end, from where it would play again.

        std::vector<std::string> tips;
        const auto noteTips = [&] {
            const TipsManager& toast = *TipsManager::Singleton();
            if (toast.IsShowing() && (tips.empty() || tips.back() != toast.ShownText())) {
                tips.push_back(toast.ShownText());
            }
        };
        ASSERT_TRUE(app.Until([&] {
            noteTips();
            return !tips.empty() && !TipsManager::Singleton()->IsShowing();
        })) << "state "
            << int(Player().CurrentState()) << " at " << Player().CurrentPosition();
        app.Advance(3);
        noteTips();
        EXPECT_THAT(tips, testing::ElementsAre(Translate("Tips File Not Exist"_term)));
        EXPECT_NE(Player().CurrentState(), VideoplayerState::PLAYING);

        app.PressBack();
        ASSERT_TRUE(app.Until([] { return input::IsAtHome(); }));
        ClickTile(app, "other");
        EXPECT_TRUE(app.Until([] { return Player().CurrentState() == VideoplayerState::PLAYING; }));
    });
}

struct Use {
    long memoryKb = 0;
    int textures = 0, threads = 0, descriptors = 0;
    std::string textureSizes;  ///< Of each texture, for a reader who wants to know which one stayed.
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
    for (GLuint name = 1; name < 20000; ++name) {
        if (!glIsTexture(name)) continue;
        ++use.textures;
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        use.textureSizes += fmt::format(" {}:{}x{}", name, width, height);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    use.threads = Entries("/proc/self/task");
    use.descriptors = Entries("/proc/self/fd");
    return use;
}

/// What is in use once textures and threads stop coming and going, which on a busy machine can take a while after an
/// opening or a return home.
Use Settled(App& app) {
    Use last = Measure();
    const bool isSteady = app.Until(
        [&] {
            app.Advance(0.5);
            const Use now = Measure();
            const bool isSame = now.textures == last.textures && now.threads == last.threads;
            last = now;
            return isSame;
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(isSteady);
    return last;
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

TEST(HardUse, NothingGrowsOverTwoHundredOpenings) {
    BrowserRig rig;
    const fs::path first = rig.AddClip("first.mp4");
    const fs::path second = rig.AddClip("second.mp4");
    rig.Run([&](App& app) {
        // The tiles' thumbnails come and go with the pool of pictures, which is not what this measures.
        VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = false;
        Settle(app);
        constexpr int WarmUp = 20, Openings = 200;
        const auto open = [&](int count) {
            for (int opening = 0; opening < count; ++opening) {
                app.Play(opening % 2 == 0 ? first : second);
                if (opening % 10 == 9) {
                    InterfaceAnimation::Singleton()->BackToHome(false);
                    ASSERT_TRUE(app.Until([] { return input::IsAtHome(); }));
                }
            }
        };
        open(WarmUp);
        const Use before = Settled(app);
        open(Openings - WarmUp);
        // What the last opening left to other threads may take a moment to go on a busy machine.
        Use after;
        const bool isBack = app.Until(
            [&] {
                after = Measure();
                return after.textures <= before.textures && after.threads <= before.threads + 2 &&
                       after.descriptors <= before.descriptors + 2;
            },
            std::chrono::seconds(30));
        std::printf("Memory %ld → %ld kB, textures %d → %d, threads %d → %d, descriptors %d → %d\n", before.memoryKb,
                    after.memoryKb, before.textures, after.textures, before.threads, after.threads, before.descriptors,
                    after.descriptors);
        EXPECT_TRUE(isBack) << "Textures before:" << before.textureSizes << "\nafter:" << after.textureSizes;
        // AddressSanitizer holds freed memory back in its quarantine, so there only the counts say anything.
        if (!IsUnderAddressSanitizer) EXPECT_LE(after.memoryKb, before.memoryKb + 40 * 1024);
    });
}

}  // namespace
}  // namespace RidizuZO
