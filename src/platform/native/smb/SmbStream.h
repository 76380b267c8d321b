#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::smb {

class HelperProcess;

/// One file on an SMB server, read through a helper process that no other stream or request uses meanwhile, so that a
/// slow or dead host holds up no other; it is the idle helper of the server's session when there is one, and goes
/// back to the pool when the stream ends. Reads ahead in blocks that grow while reading goes straight on. A read that
/// the server stops answering waits for it, opening the file anew now and then, and fails only after `StallLimit`. One
/// thread at a time; `Cancel` from any.
class SmbStream {
public:
    /// `address` is "smb://[vDIALECT/]HOST[:PORT]/SHARE/PATH", without a login: the one given to `RememberLogin` for
    /// its host is used. None when the file cannot be opened.
    /// A stream that the player reads `isPlayers`, whose arrivals `PlayerBytesReceived` counts.
    static std::unique_ptr<SmbStream> Open(std::string_view address, bool isPlayers = false);
    ~SmbStream();

    /// How long a read waits for a server that stopped answering.
    static constexpr std::chrono::seconds StallLimit{90};

    std::int64_t Size() const { return _size; }
    /// Bytes read into `buffer`, 0 at the end, -1 on failure, which `TakeStreamFailure` then tells.
    std::int64_t Read(char* buffer, std::int64_t count);
    /// False when the position lies outside the file.
    bool Seek(std::int64_t position);
    /// Ends the helper: a read in progress fails at once, and later ones too.
    void Cancel();

private:
    SmbStream(std::unique_ptr<HelperProcess> helper, std::int64_t size, std::string address, std::string open,
              std::string session, bool isPlayers);

    /// One try of `Read`.
    std::int64_t ReadOnce(char* buffer, std::int64_t count);
    /// A new helper with the file open, in place of one whose server stopped answering.
    bool Reopen();

    /// What its helper's connections have received.
    std::uint64_t Received();
    friend std::uint64_t PlayerBytesReceived();

    std::mutex _helperLock;  // Guards the replacement of _helper against `Cancel` and `PlayerBytesReceived`.
    std::unique_ptr<HelperProcess> _helper;
    const bool _isPlayers;
    std::atomic<bool> _isCancelled = false;
    const std::string _address;  // As it was opened.
    const std::string _open;     // The open command, login included; kept in memory only.
    const std::string _session;  // The helper's, with which it goes back to the pool.
    std::int64_t _size;
    std::int64_t _position = 0;
    /// Asks for the block at `offset`; its answer is read by `TakeBlock`.
    bool RequestBlock(std::int64_t offset);
    bool TakeBlock();

    std::string_view _block;  // What was read ahead, from _blockStart, in the helper's slot _blockSlot.
    std::int64_t _blockStart = 0;
    int _blockSlot = 0;
    /// The block that the helper reads, into the slot other than _blockSlot, while this one is used.
    std::optional<std::int64_t> _requested;
    std::int64_t _blockBytes = 0;  // What the next request asks for; it grows while reading goes on.
};

/// The login with which streams of a host are opened. Kept in memory only. Any thread.
void RememberLogin(const std::string& host, const std::string& user, const std::string& password);

/// Where a login is looked for when none was remembered in this run: the app's saved servers. Called on the
/// player's threads; it returns the user name and the password.
using LoginLookup = std::optional<std::pair<std::string, std::string>> (*)(const std::string& host);
void SetLoginLookup(LoginLookup lookup);

/// Whether a stream of this address, smb:// or the player's own, failed since it was last asked: a player that then
/// reaches the end of the file was cut short. Any thread.
bool TakeStreamFailure(std::string_view address);

/// What the connections of the player's streams have received, counted while they read: it moves as bytes arrive,
/// before a block is whole. Any thread.
std::uint64_t PlayerBytesReceived();

/// The scheme under which the player reads SMB files through these streams.
inline constexpr std::string_view StreamScheme = "zorvixsmb";

/// The player's own address for an smb:// one; any other is returned as it is.
std::string PlayerAddress(std::string_view address);

}  // namespace platform::smb
