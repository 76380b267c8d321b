// A member's voice reaches the others as steadily as it is spoken: while every core of the machine is busy, and over
// a wire that delays and loses packets. What is timed is when the packets arrive, not how they sound.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/RoomMember.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/RoomMessages.h"
#include "rooms/voice/VoiceComms.h"
#include "rooms/voice/VoicePlayer.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;
using SteadyClock = std::chrono::steady_clock;

/// How long the guest listens, and what a packet of voice holds.
constexpr double ListenSeconds = 10;
constexpr double FrameSeconds = 0.02;

PlayerScript* OwnPlayer(const RoomMember& member) {
    for (const auto& [id, identity] : member.client.Spawned()) {
        auto* player = identity->Object().Get<PlayerScript>();
        if (player && player->isLocalPlayer()) return player;
    }
    return nullptr;
}

/// The room's owner in a process of its own, as a headset is: it speaks the tone of its microphone and sends its
/// body's pose as often as a headset does, until it is killed.
[[noreturn]] void RunOwner(const std::string& address, const std::filesystem::path& tone) {
    setenv("ZORVIX_MICROPHONE", tone.c_str(), 1);
    platform::Scene scene;
    platform::SceneObject::Create("Voice").Add<VoiceComms>();
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(30))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    PlayerScript* own = nullptr;
    if (!RunUntil({&owner}, [&] { return (own = OwnPlayer(owner)) != nullptr; }, std::chrono::seconds(30))) _exit(3);
    own->SendCommand(&PlayerScript::CmdSetSkeletonLoaded, true);
    auto lastPose = SteadyClock::now();
    RunUntil(
        {&owner},
        [&] {
            const auto now = SteadyClock::now();
            if (now - lastPose >= std::chrono::milliseconds(80)) {
                lastPose = now;
                const auto nod = static_cast<float>(std::chrono::duration<double>(now.time_since_epoch()).count());
                const BodyPose body{.head = {{0, 0.05f * std::sin(nod), 0}, Quaternion(1, 0, 0, 0)},
                                    .hands = {.right = Pose{{0.2f, -0.3f, 0.3f}, Quaternion(1, 0, 0, 0)}}};
                own->SendCommand(&PlayerScript::CmdEnqueueStreamDataQueue, bodystream::Write(body));
            }
            return false;
        },
        std::chrono::seconds(300));
    _exit(0);
}

/// Keeps one core busy until it is killed, or a minute has passed.
[[noreturn]] void Spin() {
    const auto end = SteadyClock::now() + std::chrono::minutes(1);
    while (SteadyClock::now() < end) {
    }
    _exit(0);
}

/// Runs the test again beside a second network namespace, where its room server runs, joined to this one by a wire
/// that delays every frame by `milliseconds` and loses `lossPercent` of them, each way. Absent inside, where the test
/// goes on; otherwise the outcome of that run, or -1 where no namespace with a tap may be made here.
std::optional<int> RunBesideLossyWire(const std::string& test, int milliseconds, int lossPercent) {
    if (std::getenv("ZORVIX_FAR_NAMESPACE")) return std::nullopt;
    if (std::system("unshare -Urn ip tuntap add probe mode tap 2>/dev/null") != 0) return -1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    return std::system(fmt::format("WIRE_LOSS={} unshare -Urn {}/../rooms/delayed_link.sh {} {} --gtest_filter={}",
                                   lossPercent, PEERS_DIR, milliseconds, self, test)
                           .c_str());
}

/// A room server, its owner speaking in a process of its own, and a guest here who listens.
class VoiceUnderLoad : public testing::Test {
protected:
    VoiceUnderLoad() {
        peer.AddRoom({{"room_id", "film-night"}, {"name", "Film night"}, {"server_token", "server-secret"}});
        Ffmpeg("-f lavfi -i sine=frequency=700:duration=3 -ar 48000 -c:a pcm_s16le", ownersTone);
        Ffmpeg("-f lavfi -i sine=frequency=500:duration=3 -ar 48000 -c:a pcm_s16le", guestsTone);
    }
    ~VoiceUnderLoad() override {
        for (const pid_t child : children) kill(child, SIGKILL);
        for (const pid_t child : children) waitpid(child, nullptr, 0);
        unsetenv("ZORVIX_MICROPHONE");
        if (HasFailure() && server) std::cerr << "The room server wrote:\n" << server->Program().Errors();
    }

    void Fork(void (*run)()) {
        const pid_t child = fork();
        if (child == 0) run();
        children.push_back(child);
    }

    /// The times, from the first, at which the owner's packets reach the guest over `ListenSeconds`. The guest speaks
    /// too, as members do.
    std::vector<double> Arrivals(const std::function<void()>& beforeListening = {}) {
        server.emplace(peer.BaseUrl(), RoomServerProcess::Tokens{});
        const pid_t owner = fork();
        if (owner == 0) RunOwner(server->Address(), ownersTone);
        children.push_back(owner);

        setenv("ZORVIX_MICROPHONE", guestsTone.c_str(), 1);
        platform::Scene scene;
        platform::SceneObject::Create("Voice").Add<VoiceComms>();
        RoomMember guest("200");
        guest.Connect(server->Address(), "guest-secret");
        EXPECT_TRUE(RunUntil({&guest}, [&] { return guest.auth.has_value(); }, std::chrono::seconds(30)));
        guest.AddPlayer();
        std::shared_ptr<VoicePlayer> voice;
        EXPECT_TRUE(RunUntil(
            {&guest},
            [&] {
                const auto found = PlayerScript::AllPlayers.find("100");
                if (found != PlayerScript::AllPlayers.end()) voice = found->second->Voice();
                return voice && voice->PacketsReceived() > 0;
            },
            std::chrono::seconds(30)));
        if (!voice) return {};
        if (beforeListening) beforeListening();

        std::vector<double> arrivals;
        std::int64_t counted = voice->PacketsReceived();
        const auto start = SteadyClock::now();
        RunUntil(
            {&guest},
            [&] {
                const double at = std::chrono::duration<double>(SteadyClock::now() - start).count();
                for (; counted < voice->PacketsReceived(); ++counted) arrivals.push_back(at);
                return at >= ListenSeconds;
            },
            std::chrono::seconds(30));
        EXPECT_EQ(guest.disconnects, 0);
        return arrivals;
    }

    /// The longest wait for the next packet, and how many came of those spoken; printed for the figures.
    static void Report(const std::vector<double>& arrivals, double& longest, double& share) {
        longest = 0;
        int overATenth = 0;
        for (std::size_t i = 1; i < arrivals.size(); ++i) {
            longest = std::max(longest, arrivals[i] - arrivals[i - 1]);
            if (arrivals[i] - arrivals[i - 1] > 0.1) ++overATenth;
        }
        share = static_cast<double>(arrivals.size()) / (ListenSeconds / FrameSeconds);
        std::cout << fmt::format(
            "{} packets, {:.0f}% of those spoken; the longest gap {:.0f} ms; {} gaps over 100 ms\n", arrivals.size(),
            100 * share, 1000 * longest, overATenth);
    }

    DeviceApiPeer peer;
    std::optional<RoomServerProcess> server;
    TempFolder folder;
    const std::filesystem::path ownersTone = folder / "owner.wav", guestsTone = folder / "guest.wav";
    std::vector<pid_t> children;
};

TEST_F(VoiceUnderLoad, WhileEveryCoreIsBusyTheOwnersVoiceArrivesAsItIsSpoken) {
    const std::vector<double> arrivals = Arrivals([this] {
        for (unsigned core = 0; core < std::max(2u, std::thread::hardware_concurrency()); ++core) Fork(Spin);
    });
    double longest = 0, share = 0;
    Report(arrivals, longest, share);
    EXPECT_GT(share, 0.95);
    // A few turns of the guest's own loop at worst: neither the server nor the link holds the voice back.
    EXPECT_LT(longest, 0.15);
}

TEST_F(VoiceUnderLoad, OnAWireThatLosesPacketsTheVoiceGoesOnWithoutWaitingForTheLostOnes) {
    constexpr int Delay = 40, Loss = 3;
    if (const auto outcome = RunBesideLossyWire(
            "VoiceUnderLoad.OnAWireThatLosesPacketsTheVoiceGoesOnWithoutWaitingForTheLostOnes", Delay, Loss)) {
        if (*outcome == -1) GTEST_SKIP() << "no network namespace with a tap may be made here";
        EXPECT_EQ(*outcome, 0);
        return;
    }
    const std::vector<double> arrivals = Arrivals();
    double longest = 0, share = 0;
    Report(arrivals, longest, share);
    // Each packet crosses the wire twice: about one in seventeen is lost, and a lost one is not waited for. Five lost
    // in a row, once in millions, would still be a gap of no more than a tenth of a second and a little.
    EXPECT_GT(share, 0.85);
    EXPECT_LT(longest, 0.15);
}

}  // namespace
}  // namespace test
