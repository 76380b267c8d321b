/*
 * Writes a text dump when a fatal signal arrives, then lets the signal take its former course.
 * CrashHandlerStart prepares the folder's path and, once per process, has Install put
 * OnFatalSignal in place for each signal of the table. The handler reads what was prepared: the
 * path, the spare stack and the former actions. An atomic thread id lets one thread write the dump
 * while others wait.
 */
#include "platform/native/crash/CrashHandler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <csignal>

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/compile.h>
#include <sys/prctl.h>
#include <unistd.h>

// All that runs after a signal keeps to system calls and to memory that it already has: the heap may be what broke.

namespace platform {
namespace {

struct FatalSignal {
    int number;
    const char* name;
    // Filled by Install; the handler puts it back before it raises the signal again.
    struct sigaction previous;
};

std::array fatalSignals = {
    FatalSignal{SIGSEGV, "SIGSEGV"}, FatalSignal{SIGBUS, "SIGBUS"},   FatalSignal{SIGILL, "SIGILL"},
    FatalSignal{SIGFPE, "SIGFPE"},   FatalSignal{SIGABRT, "SIGABRT"}, FatalSignal{SIGTRAP, "SIGTRAP"},
};

using Text = std::array<char, PATH_MAX>;

Text folder;
std::array<char, 256 * 1024> spareStack;
std::atomic<pid_t> dumpingThread = 0;

/// Cut short if need be, and always terminated.
Text Format(const auto& format, const auto&... arguments) {
    // Zeroed, and filled to one byte less than its size, so the last byte stays the terminator.
    Text text{};
    fmt::format_to_n(text.data(), text.size() - 1, format, arguments...);
    return text;
}

void Write(int file, std::string_view text) {
    [[maybe_unused]] const auto written = write(file, text.data(), text.size());
}

void WriteBacktrace(int dump) {
    std::array<void*, 128> frames{};
    // This variant writes straight to the descriptor, where backtrace_symbols would allocate its
    // result.
    backtrace_symbols_fd(frames.data(), backtrace(frames.data(), frames.size()), dump);
}

void WriteModules(int dump) {
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    Text chunk;
    for (ssize_t count = 0; (count = read(maps, chunk.data(), chunk.size())) > 0;) {
        Write(dump, {chunk.data(), static_cast<std::size_t>(count)});
    }
    close(maps);
}

void WriteDump(const FatalSignal& fatal, const siginfo_t& info) {
    // The path is built on the stack; O_EXCL makes the open fail rather than overwrite a dump of
    // the same second and process.
    const Text path = Format(FMT_COMPILE("{}/crash_{}_{}.dmp"), folder.data(), time(nullptr), getpid());
    const int dump = open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (dump < 0) return;

    std::array<char, 16> thread{};
    prctl(PR_GET_NAME, thread.data());
    // A positive code comes from the kernel. For a signal sent by kill or raise, the address field
    // shares its storage with the sender's ids, so it is not read.
    const bool isFault = info.si_code > 0;
    const Text summary = Format(FMT_COMPILE("Signal: {}\nAddress: {}\nThread: {} ({})\n\nBacktrace:\n"), fatal.name,
                                isFault ? info.si_addr : nullptr, gettid(), thread.data());
    Write(dump, summary.data());
    WriteBacktrace(dump);
    Write(dump, "\nModules:\n");
    WriteModules(dump);
    close(dump);
}

void OnFatalSignal(int number, siginfo_t* info, void*) {
    const FatalSignal& fatal = *std::ranges::find(fatalSignals, number, &FatalSignal::number);
    pid_t first = 0;
    // On failure the exchange puts the holder's id into `first`. If that is this very thread, the
    // dump itself crashed with another signal, and it goes straight on to the former action.
    if (dumpingThread.compare_exchange_strong(first, gettid())) {
        WriteDump(fatal, *info);
    } else if (first != gettid()) {
        sleep(5);  // The thread that crashed first ends the process, once its dump is whole.
    }
    sigaction(number, &fatal.previous, nullptr);
    // The signal is blocked while its handler runs, so the raised one is delivered on return,
    // under the restored action.
    raise(number);
}

void Install() {
    // The first backtrace loads the unwinder, which allocates.
    void* frame = nullptr;
    backtrace(&frame, 1);

    stack_t present{};
    sigaltstack(nullptr, &present);
    const stack_t spare{.ss_sp = spareStack.data(), .ss_size = spareStack.size()};
    // A stack that is already set up for this thread is kept.
    if (present.ss_flags & SS_DISABLE) sigaltstack(&spare, nullptr);

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (FatalSignal& fatal : fatalSignals) sigaction(fatal.number, &action, &fatal.previous);
}

}  // namespace

void CrashHandlerStart(const std::filesystem::path& dumpFolder) {
    std::error_code ignored;  // Without the folder there is no dump, and the app runs all the same.
    std::filesystem::create_directories(dumpFolder, ignored);
    // Made absolute now, so that a later change of the working directory does not move the dumps.
    folder = Format(FMT_COMPILE("{}"), std::filesystem::absolute(dumpFolder, ignored).native());

    static std::atomic_flag isInstalled;
    // A second call changes just the folder. Installing twice would save OnFatalSignal as its own
    // former action, and the raise would then come back to it.
    if (!isInstalled.test_and_set()) Install();
}

}  // namespace platform
