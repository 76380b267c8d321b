/*
 * Runs one helper program as a child process and talks to it over two pipes and a shared block of
 * memory. Exchange sends a line and reads a line; raw bytes may follow, which ReadBytes takes.
 * Whatever is read beyond a line waits in _buffer, so both readers must go through it in stream
 * order. After a failed exchange or read the helper counts as unusable, because its position in
 * the stream is no longer known.
 */
#include "platform/native/smb/HelperProcess.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/Folders.h"

extern char** environ;

namespace platform::smb {

// Prefers a helper beside the program. The fallback is not checked here: if it is missing too, the
// spawn fails and Start gives null.
std::string HelperPath() {
    const std::filesystem::path& program = folders::Program();
    const std::filesystem::path beside = program / "zorvix-smb";
    if (std::filesystem::exists(beside)) return beside;
    return program / "../libexec/zorvix/zorvix-smb";
}

namespace {

// The slots come first and the received count behind them; the mapping has to cover both.
constexpr size_t SharedBytes = ReceivedCountOffset + 4096;

/// The memory that a helper reads blocks into, and its mapping here; empty when it cannot be made.
struct BlockMemory {
    // There is no destructor: on success the descriptor and mapping pass to the HelperProcess, and
    // each failing path in Start calls Release itself.
    int descriptor = -1;
    char* slots = nullptr;

    static BlockMemory Make() {
        const int descriptor = memfd_create("zorvix-smb-blocks", MFD_CLOEXEC);
        if (descriptor < 0) return {};
        // The size is set before mapping, as touching a page beyond the end of the file raises
        // SIGBUS. A failed ftruncate is folded into MAP_FAILED, so one test handles both.
        void* slots = ftruncate(descriptor, SharedBytes) == 0
                          ? mmap(nullptr, SharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0)
                          : MAP_FAILED;
        if (slots == MAP_FAILED) {
            close(descriptor);
            return {};
        }
        return {descriptor, static_cast<char*>(slots)};
    }

    void Release() {
        if (slots) munmap(slots, SharedBytes);
        if (descriptor >= 0) close(descriptor);
        *this = {};
    }
};

}  // namespace

std::unique_ptr<HelperProcess> HelperProcess::Start() {
    BlockMemory memory = BlockMemory::Make();
    if (!memory.slots) return nullptr;
    // Above the descriptors that the helper is given, so that no dup2 below lands on it before it is passed on.
    const int passedBlocks = fcntl(memory.descriptor, F_DUPFD_CLOEXEC, 10);
    if (passedBlocks < 0) {
        memory.Release();
        return nullptr;
    }
    int toHelper[2], fromHelper[2];
    // Close-on-exec from the start, so that a process spawned meanwhile by another thread does not
    // inherit an end and hold the pipe open.
    if (pipe2(toHelper, O_CLOEXEC) != 0) {
        close(passedBlocks);
        memory.Release();
        return nullptr;
    }
    if (pipe2(fromHelper, O_CLOEXEC) != 0) {
        close(toHelper[0]);
        close(toHelper[1]);
        close(passedBlocks);
        memory.Release();
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies that dup2 makes lack close-on-exec, so these survive into the helper while the
    // originals close.
    posix_spawn_file_actions_adddup2(&actions, toHelper[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromHelper[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, passedBlocks, BlocksDescriptor);
    // Only the standard streams and the blocks: sockets and files that libraries open without close-on-exec stay here.
    posix_spawn_file_actions_addclosefrom_np(&actions, BlocksDescriptor + 1);
    const std::string path = HelperPath();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The helper's ends must be closed here. With fromHelper[1] still open in this process, the
    // helper's death would not end the pipe, and neither read nor IsAlive would notice it.
    close(toHelper[0]);
    close(fromHelper[1]);
    close(passedBlocks);
    if (failed) {
        close(toHelper[1]);
        close(fromHelper[0]);
        memory.Release();
        return nullptr;
    }
    return std::unique_ptr<HelperProcess>(
        new HelperProcess(pid, toHelper[1], fromHelper[0], memory.descriptor, memory.slots));
}

// Asks without waiting. A hang-up is reported by poll even though only POLLIN is requested, so a
// dead helper gives 1, not 0. Leftover bytes in _buffer also rule a helper out.
bool HelperProcess::IsAlive() const {
    pollfd fd{_output, POLLIN, 0};
    // An idle helper has nothing to say: whatever comes now is its end.
    return _usable && _buffer.empty() && poll(&fd, 1, 0) == 0;
}

// Atomic because the memory is shared with another process; relaxed because the number alone is
// wanted and says nothing about which block contents are visible. atomic_ref needs the offset to
// be aligned for a 64-bit value.
std::uint64_t HelperProcess::ReceivedBytes() const {
    return std::atomic_ref(*reinterpret_cast<std::uint64_t*>(_slots + ReceivedCountOffset))
        .load(std::memory_order_relaxed);
}

// Call it only while neither side uses the slots: between the two calls the file is empty and any
// access would raise SIGBUS. If the size cannot be restored, the helper is given up.
void HelperProcess::ClearSlots() {
    // The mapping of both sides stays; the pages come back zeroed when they are next used.
    if (ftruncate(_blocks, 0) != 0 || ftruncate(_blocks, SharedBytes) != 0) Kill();
}

// The kill comes first, or waitpid could block on a helper that is still running. waitpid reaps
// the child, and until then its pid cannot be reused, so the signal reaches the right process.
HelperProcess::~HelperProcess() {
    Kill();
    close(_input);
    close(_output);
    waitpid(_pid, nullptr, 0);
    munmap(_slots, SharedBytes);
    close(_blocks);
}

void HelperProcess::Kill() {
    _usable = false;
    kill(_pid, SIGKILL);
}

// Nothing means that it is over: deadline, error or end of the pipe. 0 means nothing yet, ask
// again.
std::optional<size_t> HelperProcess::ReadSome(char* into, size_t most, Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{_output, POLLIN, 0};
    // Waits at most a second at a time, so that a Kill is noticed: with 2500 ms left, the waits
    // are 1000, 1000 and 500 ms.
    const int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    // Not yet: the caller asks again, and a Kill from another thread ends it.
    if (ready <= 0) return _usable ? std::optional<size_t>(0) : std::nullopt;
    const ssize_t got = read(_output, into, most);
    if (got <= 0) return std::nullopt;
    return static_cast<size_t>(got);
}

// True does not promise new data, only that asking again makes sense. A chunk may run past the
// reply's line into the bytes after it.
bool HelperProcess::Fill(Deadline deadline) {
    char chunk[1 << 16];
    const auto got = ReadSome(chunk, sizeof chunk, deadline);
    if (!got) return false;
    _buffer.append(chunk, *got);
    return true;
}

std::optional<std::string> HelperProcess::Exchange(std::string_view line, Deadline deadline) {
    if (!Send(line)) return std::nullopt;
    return ReadLine(deadline);
}

// The line itself must hold no line break, since that marks its end; dumped JSON escapes them. A
// pipe may take part of the message, so the loop goes on from what was sent.
bool HelperProcess::Send(std::string_view line) {
    if (!_usable) return false;
    std::string message(line);
    message += '\n';
    for (size_t sent = 0; sent < message.size();) {
        const ssize_t n = write(_input, message.data() + sent, message.size() - sent);
        if (n <= 0) {
            _usable = false;
            return false;
        }
        sent += n;
    }
    return true;
}

// With "{}", a line break and "abc" in _buffer, it returns "{}" and leaves "abc" for ReadBytes.
std::optional<std::string> HelperProcess::ReadLine(Deadline deadline) {
    for (;;) {
        if (const auto end = _buffer.find('\n'); end != std::string::npos) {
            std::string reply = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return reply;
        }
        if (!_usable || !Fill(deadline)) {
            // The reply may still arrive later and would then answer the wrong request.
            Kill();
            return std::nullopt;
        }
    }
}

std::optional<std::string> HelperProcess::ReadBytes(size_t count, Deadline deadline) {
    if (_buffer.size() >= count) {
        std::string bytes = _buffer.substr(0, count);
        _buffer.erase(0, count);
        return bytes;
    }
    // A block is read straight into its place, in as few calls as the pipe allows.
    std::string bytes = std::exchange(_buffer, {});
    // With 3000 bytes buffered and 100000 wanted, the remaining 97000 are read in place. Reading
    // no more than count leaves the next reply in the pipe.
    size_t have = bytes.size();
    bytes.resize(count);
    while (have < count) {
        const auto got = _usable ? ReadSome(bytes.data() + have, count - have, deadline) : std::nullopt;
        if (!got) {
            Kill();
            return std::nullopt;
        }
        have += *got;
    }
    return bytes;
}

}  // namespace platform::smb
