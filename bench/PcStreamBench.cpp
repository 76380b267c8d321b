// A PC's desktop at 1080p60, through the stream's front and library, against the same stream decoded by a bare
// libavcodec loop in the same run.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <array>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include "Verdict.h"
#include "pcstream/PcPeer.h"
#include "pcstream/native/PlayerAPIInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/WebSocketClient.h"
#include "platform/render/Texture.h"
#include "support/Stage.h"

namespace {

using namespace RidizuZO;

constexpr const char* Uuid = "8f1d2c3b-4a5e-4f60-9b7a-0c1d2e3f4a5b";
constexpr double WarmUp = 1.5;
constexpr double Measured = 5;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double SystemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

/// Seconds of CPU that each thread of this process has used, by the thread's name, the main thread's as "main".
std::map<std::string, double> CpuByThread() {
    std::map<std::string, double> used;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        for (int skipped = 0; skipped < 11; ++skipped) fields >> field;  // From the state to cmajflt.
        double user = 0, system = 0;
        fields >> user >> system;
        const bool main = task.path().filename() == std::to_string(getpid());
        used[main ? "main" : line.substr(line.find('(') + 1, close - line.find('(') - 1)] += (user + system) / tick;
    }
    return used;
}

/// What each thread used between two readings.
std::map<std::string, double> Difference(std::map<std::string, double> after,
                                         const std::map<std::string, double>& before) {
    for (auto& [name, seconds] : after) seconds -= before.contains(name) ? before.at(name) : 0;
    return after;
}

double ResidentMegabytes() {
    return std::stod(test::Shell(fmt::format("awk '/VmRSS/ {{print $2}}' /proc/{}/status", getpid()))) / 1024;
}

std::string StreamSettings() {
    return R"({"type":"stream","bitrate":20766720,"fps":60,"preset":1,"width":1920,"height":1080,"mute":0,"pacing":2})";
}

/// The capture's milliseconds that the PC drew into the top-left corner of the picture, read back from the texture,
/// whose rows are bottom first.
std::uint32_t StampOf(const platform::Texture& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Handle(), 0);
    std::array<std::uint8_t, 256 * 4> row{};
    glReadPixels(0, texture.Height() - 5, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    std::uint32_t stamp = 0;
    for (int bit = 0; bit < 32; ++bit) stamp = stamp << 1 | (row[(bit * 8 + 4) * 4] > 128 ? 1u : 0u);
    return stamp;
}

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

struct Figures {
    double cpuRatio = 0;
    double droppedPercent = 0;
    double delayMs = 0;
    double stallGrowthMb = 0;
};

struct Cost {
    double cpu = 0;  ///< Seconds.
    int frames = 0;
    double PerFrame() const { return frames > 0 ? cpu / frames : 0; }
};

/// Decodes whatever the PC sends, and nothing more: the reference.
Cost BareDecoderCpu(const test::PcPeer& peer) {
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* codec = avcodec_alloc_context3(h264);
    avcodec_open2(codec, h264, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::atomic<int> frames = 0;
    std::mutex lock;
    platform::WebSocketClient socket({.url = peer.SignalingUrl(Uuid)},
                                     {.onMessage = [&](std::string_view message, bool binary) {
                                         if (!binary || message.empty() || message[0] != 1 || message.size() < 13)
                                             return;
                                         std::lock_guard hold(lock);
                                         av_new_packet(packet, static_cast<int>(message.size() - 13));
                                         std::memcpy(packet->data, message.data() + 13, message.size() - 13);
                                         avcodec_send_packet(codec, packet);
                                         av_packet_unref(packet);
                                         while (avcodec_receive_frame(codec, frame) >= 0) ++frames;
                                     }});
    socket.Send(StreamSettings());
    socket.Send(R"({"type":"display","id":-1,"width":-1,"height":-1,"selectId":1,"multiCapture":0})");
    socket.Send(R"({"type":"start"})");
    std::this_thread::sleep_for(std::chrono::duration<double>(WarmUp));
    const double start = CpuSeconds(), startSystem = SystemSeconds();
    const int first = frames;
    std::this_thread::sleep_for(std::chrono::duration<double>(Measured));
    const double used = CpuSeconds() - start;
    std::printf("reference: %.2f s of it in the kernel\n", SystemSeconds() - startSystem);
    const Cost cost{.cpu = used, .frames = frames - first};
    std::printf("reference: %d frames decoded in %.0f s\n", cost.frames, Measured);
    socket.Close();
    std::lock_guard hold(lock);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    return cost;
}

Figures Measure() {
    test::PeerScreen screen(1920, 1080);
    test::PcPeer peer({.monitors = {&screen}, .stamp = true, .animate = true, .paired = {Uuid}});
    const Cost reference = BareDecoderCpu(peer);

    test::Stage stage;
    PlayerAPIInterface::instance().initialize({.logInfo = [](const std::string&) {}});
    auto& audio = platform::SceneObject::Create("Sound").Add<platform::AudioSource>();
    auto connector = PlayerAPIInterface::instance().create_high(&audio);
    int updates = 0;
    bool readStamps = false;
    std::vector<int> stampDelays;
    std::vector<Metrics> reports;
    PAIHighStreamSettings settings;
    settings.videoBitrate = 20;
    settings.videoFps = 60;
    settings.videoPreset = 1;
    settings.videoWidth = 1920;
    settings.videoHeight = 1080;
    settings.volume = 100;
    settings.mouse = MouseMode::Absolute;
    settings.selectId = 1;
    settings.mute = 0;
    settings.framePacing = 2;
    // The app's frames, at 72 a second.
    auto run = [&](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        auto next = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            stage.Step();
            PlayerAPIInterface::instance().update();
            std::vector<float> samples(1024);
            PlayerAPIInterface::instance().on_audio_filter_read(samples, 2);
            next += std::chrono::microseconds(13889);
            std::this_thread::sleep_until(next);
        }
    };
    // What the frames cost without a stream, which is not the stream's to pay.
    const double idleStart = CpuSeconds();
    const auto idleThreadsBefore = CpuByThread();
    run(Measured);
    const double idle = CpuSeconds() - idleStart;
    const auto idleThreads = Difference(CpuByThread(), idleThreadsBefore);
    connector->connect({.server = {.signalServer = peer.SignalingUrl(Uuid)},
                        .settings = settings,
                        .callback = {.callbackTextureAction =
                                         [&](TextureAction a, const std::shared_ptr<platform::Texture>& texture) {
                                             updates += a == TextureAction::Update;
                                             if (readStamps && a == TextureAction::Update && texture) {
                                                 stampDelays.push_back(
                                                     static_cast<std::int32_t>(NowMs() - StampOf(*texture)));
                                             }
                                         },
                                     .callbackMetrics = [&](const Metrics& m) { reports.push_back(m); }}});
    run(WarmUp);
    const double start = CpuSeconds(), startSystem = SystemSeconds();
    const auto threadsBefore = CpuByThread();
    const int firstUpdate = updates;
    const std::size_t firstReport = reports.size();
    run(Measured);
    const double ours = CpuSeconds() - start - idle;
    std::printf("ours: %.2f s of it in the kernel\n", SystemSeconds() - startSystem);
    // Where it goes: decoding on its own thread; converting and uploading on the main one; the socket, its sound and
    // the rest on the others. What each thread used in the frames without a stream is taken away, as from the whole.
    // Ticks of the kernel, 10 ms each.
    const auto threads = Difference(Difference(CpuByThread(), threadsBefore), idleThreads);
    const auto of = [&threads](const std::string& name) { return threads.contains(name) ? threads.at(name) : 0.0; };
    const double decoding = of("pc-decode"), main = of("main");
    const double others = std::accumulate(threads.begin(), threads.end(), 0.0,
                                          [](double sum, const auto& thread) { return sum + thread.second; }) -
                          decoding - main;

    Figures figures;
    int decoded = 0, dropped = 0, delay = 0, delays = 0;
    for (std::size_t i = firstReport; i < reports.size(); ++i) {
        decoded += reports[i].numbers.fps;
        dropped += reports[i].numbers.jumpFrame;
        if (reports[i].numbers.allDelay > 0) delay += reports[i].numbers.allDelay, ++delays;
    }
    // A PC on a busy machine may send fewer pictures in one half than in the other: each picture is what is compared.
    const Cost stream{.cpu = ours, .frames = decoded};
    figures.cpuRatio = reference.PerFrame() > 0 ? stream.PerFrame() / reference.PerFrame() : 0;
    figures.droppedPercent = decoded > 0 ? 100.0 * dropped / decoded : 100;
    // How old each picture is once it is in the texture, by the clock that the PC drew into it; not while the CPU is
    // measured, since reading the texture back costs some.
    const int drawn = updates - firstUpdate;
    readStamps = true;
    run(2);
    readStamps = false;
    std::erase_if(stampDelays, [](int ms) { return ms < 0 || ms > 10000; });  // A stamp that the encoder blurred.
    figures.delayMs = stampDelays.empty() ? 0
                                          : std::accumulate(stampDelays.begin(), stampDelays.end(), 0.0) /
                                                static_cast<double>(stampDelays.size());
    std::printf("capture to texture by the PC's metrics %.0f ms, by the clock drawn into %zu pictures %.0f ms\n",
                delays > 0 ? static_cast<double>(delay) / delays : 0, stampDelays.size(), figures.delayMs);
    std::printf("frames alone: %.2f s of CPU; with the stream %.2f s more; the reference %.2f s\n", idle, ours,
                reference.cpu);
    std::printf("for each picture: %.2f ms ours, %.2f ms the reference's\n", stream.PerFrame() * 1e3,
                reference.PerFrame() * 1e3);
    std::printf("ours: %d pictures drawn, %d decoded, %d dropped\n", drawn, decoded, dropped);
    if (decoded > 0) {
        std::printf(
            "for each picture: decoding %.2f ms, converting and uploading on the main thread %.2f ms, the "
            "socket, the sound and the rest %.2f ms\n",
            decoding / decoded * 1e3, main / decoded * 1e3, others / decoded * 1e3);
    }

    // The main thread stalls: the library keeps at most three pictures, and the sound buffer its limit. A first, short
    // stall fills them; over a second one of two seconds nothing more may be kept.
    const double before = ResidentMegabytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run(0.5);
    const double filled = ResidentMegabytes();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    run(0.5);
    figures.stallGrowthMb = std::max(0.0, ResidentMegabytes() - filled);
    std::printf("a stall of the main thread: %.1f MB held once, then %.1f MB more over 2 s\n",
                std::max(0.0, filled - before), figures.stallGrowthMb);
    connector->disconnect();
    return figures;
}

const Figures& Results() {
    static const Figures figures = Measure();
    return figures;
}

void CpuAgainstABareDecoder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Results());
    bench::Verdict(state, "CPU of a 1080p60 desktop, to a bare libavcodec loop", Results().cpuRatio, 1.5);
}

void DroppedPictures(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Results());
    bench::Verdict(state, "percent of decoded pictures dropped", Results().droppedPercent, 1);
}

void CaptureToTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Results());
    bench::Verdict(state, "ms from the PC's capture to our texture, by the clock drawn into the picture",
                   Results().delayMs, 100);
}

void StallOfTheMainThread(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Results());
    bench::Verdict(state, "MB gained over a 2 s stall of the main thread", Results().stallGrowthMb, 8);
}

BENCHMARK(CpuAgainstABareDecoder)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(DroppedPictures)->Iterations(1);
BENCHMARK(CaptureToTexture)->Iterations(1);
BENCHMARK(StallOfTheMainThread)->Iterations(1);

}  // namespace
