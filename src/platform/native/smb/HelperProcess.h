#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform::smb {

/// One running helper, zorvix-smb, the two pipes to it and the memory into which it reads a stream's blocks. It serves
/// one exchange at a time, and keeps its signed-in session with a server from one to the next. Destroying it kills
/// the process and reaps it. One thread at a time.
class HelperProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    /// Null when the program cannot be started. The helper is given its block memory (`BlockSlots` of
    /// `BlockSlotBytes`) as its descriptor `BlocksDescriptor`; it takes pages only as blocks are read into them.
    static std::unique_ptr<HelperProcess> Start();
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    /// Sends one line, which must hold no line break, and reads the reply line. None when the helper ended, broke the
    /// protocol or the deadline passed; the helper is unusable from then on.
    std::optional<std::string> Exchange(std::string_view line, Deadline deadline);
    /// The two halves of an exchange, for a caller that asks ahead of its need.
    bool Send(std::string_view line);
    std::optional<std::string> ReadLine(Deadline deadline);
    /// The raw bytes that follow some replies.
    std::optional<std::string> ReadBytes(size_t count, Deadline deadline);

    bool IsUsable() const { return _usable; }
    /// Whether an idle helper is still there to answer: one that ended, or was ended, while it waited has closed its
    /// end of the pipe.
    bool IsAlive() const;
    /// The block memory, as this process maps it.
    char* Slots() const { return _slots; }
    /// Gives back the pages that blocks took, once no stream uses them.
    void ClearSlots();
    /// What the helper's connections have received, as it last counted it while reading a block. Any thread.
    std::uint64_t ReceivedBytes() const;
    /// Ends the exchange that another thread is waiting in; it then fails at once.
    void Kill();
    pid_t Pid() const { return _pid; }

private:
    HelperProcess(pid_t pid, int input, int output, int blocks, char* slots)
        : _pid(pid), _input(input), _output(output), _blocks(blocks), _slots(slots) {}
    /// Appends what the helper has written by the deadline to the buffer.
    bool Fill(Deadline deadline);
    /// Reads what has come, at most `most` bytes: 0 when nothing has by the next check, none when the exchange ends.
    std::optional<size_t> ReadSome(char* into, size_t most, Deadline deadline);

    pid_t _pid;
    int _input;   // We write requests here.
    int _output;  // And read replies here.
    int _blocks;  // The block memory, shared with the helper.
    char* _slots;
    std::string _buffer;
    std::atomic<bool> _usable = true;
};

/// The memory that a stream shares with its helper: the helper reads each block from the server straight into a slot
/// that the stream names, and only the reply line goes down the pipe. Two slots, so that one block is read while the
/// stream uses the other.
inline constexpr int BlocksDescriptor = 3;
inline constexpr int BlockSlots = 2;
inline constexpr std::int64_t BlockSlotBytes = 16 << 20;
/// After the slots: a count that the helper keeps, while it reads a block, of the bytes that its connections have
/// received, so that what arrives shows before the block is whole.
inline constexpr std::int64_t ReceivedCountOffset = BlockSlots * BlockSlotBytes;

/// Where the helper program is: beside ours in the build tree, in libexec once installed.
std::string HelperPath();

}  // namespace platform::smb
