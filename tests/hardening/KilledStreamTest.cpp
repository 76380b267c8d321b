// A PC whose desktop streams dies under the program: killed at a random moment of pairing, of the stream's start or of
// the stream itself, stopped without a word, or sending pictures that are noise. The program says so, in the tip or
// the connection-error panel, lets go of the stream, and streams again once the PC is back.

#include <csignal>
#include <random>

#include <gmock/gmock.h>

#include "controls/transport/PlayLoadingImage.h"
#include "hardening/Hardening.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PcPeer.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/native/PAIHighStream.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "platform/ui/text/Localization.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

namespace test {
namespace {

constexpr const char* Pin = "5173";
constexpr const char* PinFrames = "QuillcastPinUI/Card/Body/Frames";
constexpr const char* Retry = "ConnectErrorUIPanel/Box/ButtonBox/SureButton";

bool ShowsTheDesktop() {
    return PlayerAPIManager::IsPlaying() && PAIHighStream::instance().CurrentTexture() &&
           PAIHighStream::instance().RenderedFrames() > 2 && !PlayerAPILauncher::Error_status;
}

bool TellsOfANetworkError() {
    const TipsManager& tips = *TipsManager::Singleton();
    return tips.IsShowing() &&
           tips.ShownText().starts_with(platform::Translate("Channel Network Login Network Error"_term));
}

void Wait(App& app, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    EXPECT_TRUE(app.Until([&] { return std::chrono::steady_clock::now() >= end; }));
}

void TypePin(App& app) {
    for (const char digit : std::string(Pin)) {
        TypeOnTheKeyboard(std::string(1, digit));
        app.Step();
    }
}

/// The test PC, started again on the same port with the same paired headsets, as a PC that comes back. Started by
/// the program's process, which alone can wait for it.
class ThePc {
public:
    explicit ThePc(const PeerScreen& screen) : _screen(screen) {}
    void Start() {
        _peer.emplace(PcPeer::Options{.monitors = {&_screen}, .pin = Pin, .port = _port}, _folder / "paired");
        _port = _peer->Port();
    }
    PcPeer& operator*() { return *_peer; }
    PcPeer* operator->() { return &*_peer; }
    void Kill() { _peer->Kill(); }
    void End() { _peer.reset(); }
    std::shared_ptr<QuillcastDeviceInfo> Device() const {
        auto pc = std::make_shared<QuillcastDeviceInfo>();
        pc->ip = _peer->Ip();
        pc->port = std::to_string(_port);
        return pc;
    }

private:
    const PeerScreen& _screen;
    TempFolder _folder;
    int _port = 0;
    std::optional<PcPeer> _peer;
};

/// What the program shows once its PC is gone, and that it has let go of the stream.
enum class Told { Nothing, Tip, Panel };

Told WaitToBeTold(App& app) {
    Told told = Told::Nothing;
    EXPECT_TRUE(app.Until([&] {
        if (PlayerAPILauncher::Error_status)
            told = Told::Panel;
        else if (TellsOfANetworkError())
            told = Told::Tip;
        return told != Told::Nothing;
    }));
    if (told == Told::Panel) {
        app.Find(Retry);
        EXPECT_FALSE(PAIHighStream::instance().IsInitialized()) << "the stream is let go";
        EXPECT_FALSE(PlayLoadingImage::Singleton()->IsShowingLoadingImage());
    }
    return told;
}

/// From what the program showed, back to the PC's desktop as a user goes: the panel's retry, or the desktop asked
/// for again once the tip has told of the error.
void StreamAgain(App& app, ThePc& pc, Told told) {
    if (told == Told::Panel) {
        app.Click(Retry);
    } else {
        if (App::Shows(PinFrames)) QuillcastEnterPinScript::Singleton()->OnCancel();
        ASSERT_TRUE(app.Until([] { return !App::Shows(PinFrames); }));
        PlayerAPIManager::Singleton()->CheckAuth(pc.Device());
        if (app.Until([] { return App::Shows(PinFrames) || ShowsTheDesktop(); }) && App::Shows(PinFrames)) {
            TypePin(app);
        }
    }
    ASSERT_TRUE(app.Until(ShowsTheDesktop, std::chrono::seconds(30))) << pc->Output();
}

TEST(KilledStream, APcKilledAtARandomMomentOfPairingOfTheStartOrOfTheStreamStreamsAgainOnceBack) {
    PeerScreen screen(640, 360);
    ThePc pc(screen);
    std::mt19937 random(Seed());
    BrowserRig rig;
    rig.Run([&](App& app) {
        pc.Start();
        // While it pairs: between the first question and the PIN's answer.
        {
            const double moment = std::uniform_real_distribution(0.0, 0.2)(random);
            SCOPED_TRACE(fmt::format("killed {:.3f} s into pairing", moment));
            PlayerAPIManager::Singleton()->CheckAuth(pc.Device());
            Wait(app, moment);
            pc.Kill();
            if (app.Until([] { return App::Shows(PinFrames) || TellsOfANetworkError(); }) && App::Shows(PinFrames)) {
                TypePin(app);
            }
            EXPECT_EQ(WaitToBeTold(app), Told::Tip);
            EXPECT_FALSE(PlayerAPIManager::IsPlaying());
            pc.Start();
            StreamAgain(app, pc, Told::Tip);
        }
        // As the stream starts: the screens asked for, the cinema loading, the signalling, the first pictures; and
        // then while it plays.
        for (const auto& [when, longest] : {std::pair{"into the start", 1.5}, std::pair{"into the stream", 3.0}}) {
            const double moment = std::uniform_real_distribution(0.0, longest)(random);
            SCOPED_TRACE(fmt::format("killed {:.3f} s {}", moment, when));
            InterfaceAnimation::Singleton()->BackToHome(false);
            // The last round's tip gone, so that what is told now is of this one.
            ASSERT_TRUE(
                app.Until([] { return !PlayerAPIManager::IsPlaying() && !TipsManager::Singleton()->IsShowing(); }));
            PlayerAPIManager::Singleton()->CheckAuth(pc.Device());
            if (std::string(when) == "into the stream") ASSERT_TRUE(app.Until(ShowsTheDesktop)) << pc->Output();
            Wait(app, moment);
            pc.Kill();
            const Told told = WaitToBeTold(app);
            std::printf("Killed %.3f s %s: %s\n", moment, when, told == Told::Panel ? "the panel" : "the tip");
            pc.Start();
            StreamAgain(app, pc, told);
        }
        pc.End();
    });
}

TEST(KilledStream, APcThatStopsOrSendsNoiseMidStreamShowsTheErrorPanelAndStreamsAgainOnceBack) {
    PeerScreen screen(640, 360);
    ThePc pc(screen);
    BrowserRig rig;
    rig.Run([&](App& app) {
        pc.Start();
        PlayerAPIManager::Singleton()->CheckAuth(pc.Device());
        ASSERT_TRUE(app.Until([] { return App::Shows(PinFrames); }));
        TypePin(app);
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << pc->Output();
        {
            SCOPED_TRACE("stopped");
            pc->Signal(SIGSTOP);  // Its connection stays open, and nothing comes over it.
            const auto stopped = std::chrono::steady_clock::now();
            EXPECT_EQ(WaitToBeTold(app), Told::Panel);
            EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(15));
            app.Advance(0.5);  // The panel up in full.
            app.SavePicture(testing::TempDir() + "pcstream-stopped.png");
            pc->Signal(SIGCONT);
            StreamAgain(app, pc, Told::Panel);
        }
        {
            SCOPED_TRACE("noise");
            pc->Command("garbage");
            EXPECT_EQ(WaitToBeTold(app), Told::Panel);
            pc.End();
            pc.Start();
            StreamAgain(app, pc, Told::Panel);
        }
        pc.End();
    });
}

}  // namespace
}  // namespace test
