/*
 * Judges at start-up how the previous run ended and, if it ended badly, packs and sends its logs.
 * SingletonAwake measures the log and starts Work, which either resends a waiting archive, marks a
 * first run, clears up after a normal end, or packs and goes on to UploadZip. Slow steps go to the
 * thread pool while the routine polls their futures once it is resumed. The crash log on disk
 * carries the state from one run to the next, so the order in which it is deleted and written
 * again matters.
 */
#include "telemetry/logs/LogUploadHelper.h"

#include <fstream>

#include <unistd.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/analytics/MultipartForm.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/FileIo.h"
#include "platform/core/ThreadPool.h"
#include "platform/core/Ticks.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Folders.h"
#include "platform/system/SystemInfo.h"
#include "telemetry/logs/LogArchive.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;

constexpr double ProbeSeconds = 5;

/// 1601-01-01, where the file times of Windows begin, on the clock of `Ticks`.
constexpr Ticks FileTimeEpoch = 504'911'232'000'000'000;

// Uses the error-code forms, so a missing or unreadable folder gives an empty or shortened list
// instead of an exception.
std::vector<fs::path> Dumps() {
    std::vector<fs::path> dumps;
    std::error_code error;
    for (fs::directory_iterator item(HelperScript::GetDumpFolderPath(), error), end; !error && item != end;
         item.increment(error)) {
        if (item->path().extension() == ".dmp") dumps.push_back(item->path());
    }
    return dumps;
}

void RemoveQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

void DeleteCrashFiles() {
    RemoveQuietly(LogUploadHelper::CrashLogFile());
    for (const fs::path& dump : Dumps()) RemoveQuietly(dump);
}

/// Whether the day's log, as far as `size` bytes, tells of a run that did not end in order.
bool EndedAbnormally(const fs::path& log, std::uintmax_t size) {
    std::ifstream file(log, std::ios::binary);
    std::string text(size, '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to what was really read. If the file could not be opened, the text is empty
    // and the run is judged abnormal below.
    text.resize(static_cast<std::size_t>(file.gcount()));

    std::vector<std::string_view> lines;
    // The condition is <= so that the piece after the last newline counts as a line too: "a\n"
    // gives "a" and an empty line. The loop below passes over such blank endings, including a lone
    // "\r".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    auto last = lines.rbegin();
    while (last != lines.rend() && (last->empty() || *last == "\r")) ++last;
    // A log with nothing but blank lines holds no sign of an orderly end.
    if (last == lines.rend()) return true;
    const auto has = [](std::string_view line, std::string_view what) { return line.find(what) != line.npos; };
    if (has(*last, "ApplicationQuit") || has(*last, "Input Focus Lost In Application")) return false;
    for (auto line = std::next(last); line != lines.rend(); ++line) {
        if (has(*line, "Input Focus Lost In Application")) return false;
        if (has(*line, "Input Focus Acquired In Application")) return true;
    }
    return true;
}

/// The marker of this run, which only an orderly end leaves to be deleted as stale.
void StartCrashLog() {
    try {
        files::Replace(LogUploadHelper::CrashLogFile(),
                       fmt::format("Run of process {} started {} UTC; no orderly end yet.\n", getpid(),
                                   ticks::Format(ticks::UtcNow())));
    } catch (const std::exception& error) {
        // Without the mark, the next start takes a crash of this run for an orderly end; nothing else suffers.
        console::Info(error.what());
    }
}

// The last number is the current time counted from FileTimeEpoch, so a clock reading five ticks
// past that epoch gives 5.
std::string UploadFileName() {
    const std::string device = SystemInfo::Read().uniqueIdentifier;
    return fmt::format("Oculus_Quest_{}({})_{}_{}.zip", HelperScript::GetVersion(), HelperScript::GetVersionCode(),
                       device, ticks::UtcNow() - FileTimeEpoch);
}

bool Send(const std::string& url, const fs::path& archive) {
    // The whole archive is held in memory and copied into the form, so memory use grows with its
    // size.
    const auto bytes = files::Read(archive);
    if (!bytes) return false;
    MultipartForm form;
    form.AddFile("file", UploadFileName(), "text/plain", *bytes);
    HttpRequest request{.url = url, .method = "POST"};
    request.headers.emplace_back("Content-Type", form.ContentType());
    request.body = form.Finish();
    const HttpResponse response = HttpClient(std::chrono::minutes(10)).Send(std::move(request));
    // Any answer with a status below 400 counts as sent, so 302 does and 404 does not. The caller
    // deletes the archive on true.
    return response.outcome == HttpResponse::Outcome::Answered && response.status < 400;
}

}  // namespace

fs::path LogUploadHelper::CrashLogFile() {
    return fs::path(HelperScript::GetLogFolderPath()) / "Crash.log";
}

fs::path LogUploadHelper::UploadZipFile() {
    return folders::Data() / "ZORVIXLog.zip";
}

void LogUploadHelper::SingletonAwake() {
    std::error_code error;
    const fs::path log = LogHelper::LogPath();
    // The size is taken now, before this run adds its own lines, and EndedAbnormally reads no
    // further than that. A failed size query counts as 0.
    const std::uintmax_t size = fs::exists(log) ? fs::file_size(log, error) : 0;
    StartRoutine(Work(error ? 0 : size));
}

Routine LogUploadHelper::Work(std::uintmax_t logSize) {
    if (PlayerPrefsSetting::GetLogUploadAddress().empty()) {
        _isDone = true;
        co_return;
    }
    // A waiting archive comes before any judging, since packing again would replace it before it
    // was sent.
    if (files::IsFile(UploadZipFile())) {
        // What the last run left waits for a start that has sent the archive.
        if (!files::IsFile(CrashLogFile())) StartCrashLog();
        co_return co_await UploadZip();
    }
    // With neither a mark nor a dump there is no earlier run to judge, as on a first start.
    if (!files::IsFile(CrashLogFile()) && Dumps().empty()) {
        StartCrashLog();
        _isDone = true;
        co_return;
    }
    const fs::path log = LogHelper::LogPath();
    auto judging =
        ThreadPool::Shared().Run([log, logSize] { return files::IsFile(log) && EndedAbnormally(log, logSize); });
    // Polling keeps the main thread free; get() below would block if it were called before the
    // future is ready.
    co_await Until([&] { return IsReady(judging); });
    ErrorRecord = judging.get();
    if (!ErrorRecord) {
        // Deletes before marking, because DeleteCrashFiles also removes the crash log and would
        // take the new mark with it.
        DeleteCrashFiles();
        StartCrashLog();
        _isDone = true;
        co_return;
    }
    auto packing = ThreadPool::Shared().Run([] {
        std::string reason;
        const bool packed =
            logarchive::Pack(HelperScript::GetLogFolderPath(), UploadZipFile(), logarchive::Layout::Tree, reason);
        // A failed packing leaves the crash files for the next start, which tries again.
        if (packed) DeleteCrashFiles();
        return packed;
    });
    co_await Until([&] { return IsReady(packing); });
    const bool packed = packing.get();
    // Must wait for the packing to finish: the pool task deletes the crash log on success, so a
    // mark written earlier would be lost. It is written after a failed packing as well.
    StartCrashLog();
    if (!packed) {
        _isDone = true;
        co_return;
    }
    co_await UploadZip();
}

Routine LogUploadHelper::UploadZip() {
    const std::string primary = PlayerPrefsSetting::GetLogUploadAddress();
    const std::string alternative = PlayerPrefsSetting::GetLogUploadAlternativeAddress();
    const std::string probeAddress = PlayerPrefsSetting::GetLogUploadProbeAddress();
    // A probe that is still out after its time sends to the alternative, even one that is not set: then nothing goes,
    // and the archive waits for the next start.
    std::string endpoint = primary;
    // Without a probe address the primary is used untested. With one, only finishing in time
    // matters: the probe's result is not looked at.
    if (!probeAddress.empty()) {
        const double start = Clock::Now();
        PendingRequest probe = HttpClient().Start({.url = probeAddress});
        while (!probe.IsDone()) {
            if (Clock::Now() - start > ProbeSeconds) {
                endpoint = alternative;
                break;
            }
            co_await NextFrame();
        }
        // Reached both after the timeout and after an answer, so a slow probe does not stay out
        // while the archive is sent.
        probe.Cancel();
    }
    auto sending =
        ThreadPool::Shared().Run([endpoint] { return !endpoint.empty() && Send(endpoint, UploadZipFile()); });
    co_await Until([&] { return IsReady(sending); });
    if (sending.get()) RemoveQuietly(UploadZipFile());
    _isDone = true;
}

}  // namespace RidizuZO
