/*
 * Compares the CPU time that the app needs in a room of five speakers with what it needs alone in
 * the same room. Each figure comes from an app of its own, in which the frame loop feeds the other
 * members prepared voice packets and generated body poses by the clock. The app reads its own CPU
 * clock around the measured stretch and leaves the result in a file for the benchmark.
 */
#include <cstdlib>
#include <ctime>
#include <thread>

#include "Verdict.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/OpusCodec.h"
#include "platform/scene/SceneObject.h"
#include "playback/screen/Viewing.h"
#include "rooms/avatar/AvatarEntity.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/avatar/RoomSpawnPoints.h"
#include "rooms/voice/VoiceComms.h"

namespace {

using namespace RidizuZO;

// Counts all threads of the calling process, so it has to be called inside the app that is
// measured.
double ProcessClock() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// Another member as a headset has them: their voice, decoded and mixed, and their body with its tag, drawn.
struct Member {
    std::shared_ptr<VoicePlayer> voice;
    // Not owned: the component belongs to the scene object it was added to.
    AvatarEntity* avatar;
};

Member AddMember(VoiceComms& comms, int seat) {
    const Pose place = RoomSpawnPoints(SceneModelNames::CinemaSceneModel_3Cam)[static_cast<std::size_t>(seat)];
    SceneObject& player = SceneObject::Create(fmt::format("Member {}", seat));
    player.SetWorldPose(place);
    auto& avatar = player.Add<AvatarEntity>();
    avatar.userId = static_cast<std::uint64_t>(seat) + 100;
    avatar.LoadUser();
    player.AddChild("Tip", [](SceneObject& tag) { BuildPlayerTag(tag).name.SetText("Member"); });
    return {comms.AddPlayer(std::to_string(seat), false), &avatar};
}

/// The CPU time of the whole app in each second of a room where everyone speaks all the time: the video plays in the
/// hall and both eyes are drawn at 72 frames a second, this member's microphone is coded and sent, and each other
/// member's voice arrives 50 times a second and their body 12.5 times.
double CpuPerSecond(int members, const std::filesystem::path& video, const std::filesystem::path& tone) {
    test::AppRig rig;
    // The app runs in another process, so its figure comes back through a file and not through a
    // captured variable.
    const auto result = rig.Data() / "cpu";
    rig.Run([&](test::App& app) {
        test::Watch(app, test::VideoAs(video, 2), SceneModelNames::CinemaSceneModel_3Cam);
        setenv("ZORVIX_MICROPHONE", tone.c_str(), 1);
        auto& comms = SceneObject::Create("Voice").Add<VoiceComms>();
        comms.AddPlayer("0", true);
        // The coded packets end in an empty callback, so the figure holds no network traffic.
        comms.StartTransmitting("0", [](std::vector<std::uint8_t>) {});

        platform::VoiceEncoder encoder;
        const std::vector<float> samples = platform::ReadWavMono(tone);
        // Coded once, ahead of the measurement, and shared by all the other members. A remainder
        // shorter than a frame is dropped, but the tone must fill at least one frame, as the
        // number of packets is a divisor below.
        std::vector<std::vector<std::uint8_t>> packets;
        for (std::size_t at = 0; at + platform::opus::FrameSamples <= samples.size();
             at += platform::opus::FrameSamples) {
            packets.push_back(encoder.Encode(std::span(samples).subspan(at, platform::opus::FrameSamples)));
        }
        std::vector<Member> others;
        for (int seat = 1; seat < members; ++seat) others.push_back(AddMember(comms, seat));

        const auto run = [&](double seconds) {
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            // Counts of what has been delivered, held against what is due by now: at 0.5 s that is
            // 25 voice packets and 6 poses. After a slow frame the loops catch up, so the load
            // does not depend on the frame rate.
            std::int64_t voiced = 0, moved = 0;
            for (auto frame = start; frame - start < std::chrono::duration<double>(seconds); frame = Clock::now()) {
                const double elapsed = std::chrono::duration<double>(frame - start).count();
                for (; voiced < static_cast<std::int64_t>(elapsed * 50); ++voiced) {
                    for (Member& member : others) member.voice->Receive(packets[voiced % packets.size()]);
                }
                for (; moved < static_cast<std::int64_t>(elapsed * 12.5); ++moved) {
                    const BodyPose body{.head = {{0, 0.05f * std::sin(static_cast<float>(moved)), 0}, {}},
                                        .hands = {Pose{{-0.2f, -0.3f, 0.3f}, {}}, Pose{{0.2f, -0.3f, 0.3f}, {}}}};
                    for (Member& member : others) member.avatar->ApplyStreamData(bodystream::Write(body));
                }
                app.Look(platform::Eye::Left);
                // Counted from the start of this frame: one that overruns is followed at once by
                // the next, and lost frames are not made up.
                std::this_thread::sleep_until(frame + std::chrono::duration<double>(1.0 / 72));
            }
        };
        // A second of the same load first, so that the costs of starting up stay out of the
        // figure.
        run(1);
        const double cpu = ProcessClock();
        const auto wall = std::chrono::steady_clock::now();
        run(6);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        // Divided by the time that really passed, since the last frame can run beyond the 6 s. The
        // result may exceed 1 when several threads are busy.
        test::WriteFile(result, std::to_string((ProcessClock() - cpu) / seconds));
    });
    return std::stod(test::ReadFile(result));
}

void FiveMembersWithVoice(benchmark::State& state) {
    const test::TempFolder folder;
    const auto video = test::StillVideo(test::Quarters(640, 360), folder / "still.mkv");
    const auto tone =
        test::Ffmpeg("-f lavfi -i sine=frequency=300:duration=4 -ar 48000 -c:a pcm_s16le", folder / "speech.wav");
    for (auto _ : state) {
        const double one = CpuPerSecond(1, video, tone);
        const double five = CpuPerSecond(5, video, tone);
        state.counters["one member, CPU s/s"] = one;
        state.counters["five members, CPU s/s"] = five;
        // The four added members may cost 30% together: if one member takes 0.50 CPU seconds a
        // second, five may take 0.65.
        bench::Verdict(state, "the app's CPU in a room of five speakers / in a room of one", five / one, 1.3);
    }
}
BENCHMARK(FiveMembersWithVoice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
