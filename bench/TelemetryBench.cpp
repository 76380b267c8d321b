#include <fstream>

#include "Verdict.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/sink/Sink.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Folders.h"
#include "support/Files.h"
#include "support/Stage.h"
#include "telemetry/logs/LogUploadHelper.h"

namespace {

using namespace RidizuZO;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uintmax_t FolderBytes = 200 << 20;
constexpr int LogFiles = 20;
constexpr double FrameAt90Hz = 1.0 / 90;

/// Lines as the log writes them, with a counter so that they do not pack to nothing.
void WriteLog(const fs::path& file, std::uintmax_t bytes, bool endsInOrder) {
    std::ofstream out(file, std::ios::binary);
    std::uintmax_t written = 0;
    for (std::uint64_t line = 0; written < bytes; ++line) {
        const std::string text = fmt::format(
            "2026-12-29 04:{:02}:{:02}.{:03} [info] zorvix/4242: FileScrollView shows row {} of {} at {:x}\n",
            line / 60 % 60, line % 60, line % 1000, line % 977, line * 7919 % 100'003, line * 2654435761u);
        out << text;
        written += text.size();
    }
    if (endsInOrder) out << "2026-12-29 05:00:00.000 [warn] zorvix/4242: ApplicationQuit\n";
}

/// The longest frame of those that `frame` runs until `isDone`, in seconds.
template <class Frame, class Done>
double LongestFrame(Frame frame, Done isDone) {
    double longest = 0;
    const auto deadline = Clock::now() + std::chrono::minutes(3);
    while (!isDone() && Clock::now() < deadline) {
        const auto start = Clock::now();
        frame();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return longest;
}

/// After a crash, a start reads the day's log, packs a log folder of 200 MB and uploads it. All the while the
/// headset must get its frames: the longest frame is measured against one frame at 90 Hz. The longest frame of the
/// idle scene for as long again stands beside it, for what the machine's other work does to any frame.
void PackingAndUploadingTheLogs(benchmark::State& state) {
    test::TempFolder folder;
    fs::create_directories(folder / "storage");
    fs::create_directories(folder / "data");
    platform::folders::Open({.storage = folder / "storage", .data = folder / "data"});
    const fs::path logs = HelperScript::GetLogFolderPath();
    for (int index = 1; index < LogFiles; ++index) {
        WriteLog(logs / fmt::format("zorvix_201812{:02}.log", index), FolderBytes / LogFiles, true);
    }
    WriteLog(LogHelper::LogPath(), FolderBytes / LogFiles, false);
    test::WriteFile(logs / "Crash.log", "the last run did not end in order");
    test::WriteFile(fs::path(HelperScript::GetDumpFolderPath()) / "crash_1_2.dmp", "SIGSEGV");

    test::Sink sink;
    PlayerPrefsSetting::SetLogUploadAddress(sink.Url("/upload/Prod/uploader"));

    test::Stage stage;
    const auto frame = [&] { stage.Step(); };
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::SceneObject::Create("LogUpload").Add<LogUploadHelper>();
        const double busy = LongestFrame(frame, [] { return LogUploadHelper::Singleton()->IsDone(); });
        const auto busyTime = Clock::now() - start;
        const double seconds = std::chrono::duration<double>(busyTime).count();
        const auto idleEnd = Clock::now() + busyTime;
        const double idle = LongestFrame(frame, [&] { return Clock::now() > idleEnd; });
        if (sink.Requests("/upload").empty()) {
            state.SkipWithError(fmt::format("nothing was uploaded: judged {}, archive {}", LogUploadHelper::ErrorRecord,
                                            fs::exists(LogUploadHelper::UploadZipFile()))
                                    .c_str());
        }
        bench::Verdict(state,
                       fmt::format("longest frame while 200 MB of logs are read, packed and sent in {:.1f} s, in 90 Hz "
                                   "frames (idle: {:.2f})",
                                   seconds, idle / FrameAt90Hz),
                       busy / FrameAt90Hz, 1);
    }
}
BENCHMARK(PackingAndUploadingTheLogs)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
