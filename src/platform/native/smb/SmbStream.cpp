#include "platform/native/smb/SmbStream.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/native/smb/HelperPool.h"

namespace platform::smb {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// A read after a seek or at the start asks for a block that a slow network brings in a moment; each block that follows
// straight on asks for twice as much, up to a size that the library splits into two of the server's largest reads and
// keeps both in flight, as smbclient does. One read at a time, even of 8 MB, leaves the server idle between them.
constexpr std::int64_t FirstBlockBytes = 4 << 20;
constexpr std::int64_t LargestBlockBytes = BlockSlotBytes;
constexpr auto OpenDeadline = std::chrono::seconds(20);
constexpr auto ReadDeadline = std::chrono::seconds(30);
constexpr auto CloseDeadline = std::chrono::seconds(5);
/// Between tries to open the file anew, while its server does not answer.
constexpr auto RetryPause = std::chrono::seconds(1);

struct Login {
    std::string user;
    std::string password;
};

std::mutex loginLock;
std::atomic<LoginLookup> lookupLogin = nullptr;
std::map<std::string, Login, std::less<>>& Logins() {
    static auto* logins = new std::map<std::string, Login, std::less<>>;  // Guarded by loginLock.
    return *logins;
}

std::mutex failureLock;
std::set<std::string, std::less<>>& Failures() {
    static auto* failures = new std::set<std::string, std::less<>>;  // Guarded by failureLock.
    return *failures;
}

std::mutex playersLock;
std::set<SmbStream*>& Players() {
    static auto* players = new std::set<SmbStream*>;  // Guarded by playersLock, taken before a stream's own lock.
    return *players;
}

/// "smb://v311/10.0.0.5:4450/Films/a.mkv" without its dialect folder: "smb://10.0.0.5:4450/Films/a.mkv".
std::string WithoutDialect(std::string_view address) {
    std::string rest(address.substr(address.find("://") + 3));
    const auto slash = rest.find('/');
    if (slash != std::string::npos && rest.size() > 1 && rest[0] == 'v' &&
        rest.find_first_not_of("0123456789", 1) == slash) {
        rest.erase(0, slash + 1);
    }
    return "smb://" + rest;
}

}  // namespace

void SetLoginLookup(LoginLookup lookup) {
    lookupLogin = lookup;
}

void RememberLogin(const std::string& host, const std::string& user, const std::string& password) {
    std::lock_guard lock(loginLock);
    Logins().insert_or_assign(host, Login{user, password});
}

bool TakeStreamFailure(std::string_view address) {
    std::lock_guard lock(failureLock);
    return Failures().erase(PlayerAddress(address)) > 0;
}

std::string PlayerAddress(std::string_view address) {
    if (!address.starts_with("smb://")) return std::string(address);
    return std::string(StreamScheme) + std::string(address.substr(3));
}

std::uint64_t PlayerBytesReceived() {
    std::uint64_t received = 0;
    std::lock_guard players(playersLock);
    for (SmbStream* stream : Players()) received += stream->Received();
    return received;
}

std::uint64_t SmbStream::Received() {
    std::lock_guard lock(_helperLock);
    return _helper ? _helper->ReceivedBytes() : 0;
}

std::unique_ptr<SmbStream> SmbStream::Open(std::string_view address, bool isPlayers) {
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) return nullptr;
    const std::string url = WithoutDialect(address);
    const std::string host = url.substr(6, url.find('/', 6) - 6);
    std::optional<Login> login;
    {
        std::lock_guard lock(loginLock);
        if (const auto found = Logins().find(host); found != Logins().end()) login = found->second;
    }
    if (const LoginLookup lookup = lookupLogin; !login && lookup) {
        if (const auto saved = lookup(host)) login = Login{saved->first, saved->second};
    }
    if (!login) login = Login{};
    if (login->user.empty()) login->user = "anonymous";
    // Through the session that listed the file's folder, when its helper is idle: a session of its own would cost
    // the server a connection, a process and a logon for every film that is looked into.
    std::string session = HelperPool::Session(host, login->user, login->password);
    auto helper = HelperPool::Shared().Take(session);
    if (!helper) return nullptr;
    const Json command{{"op", "open"}, {"url", url}, {"username", login->user}, {"password", login->password}};
    const auto asked = Clock::now();
    auto line = helper->Exchange(command.dump(), asked + OpenDeadline);
    // A helper that was idle may have ended meanwhile, which shows at once; a new one decides.
    if (!line && Clock::now() - asked < std::chrono::seconds(1) && (helper = HelperProcess::Start())) {
        line = helper->Exchange(command.dump(), Clock::now() + OpenDeadline);
    }
    if (!helper) return nullptr;
    const Json reply = line ? Json::parse(*line, nullptr, false) : Json();
    if (!reply.is_object() || reply.value("status", 1u) != 0) {
        // A file that is not there leaves the session as good as it was.
        if (reply.is_object()) HelperPool::Shared().Give(std::move(helper), session);
        return nullptr;
    }
    {
        std::lock_guard lock(failureLock);
        Failures().erase(PlayerAddress(address));
    }
    return std::unique_ptr<SmbStream>(new SmbStream(std::move(helper), reply.value("size", std::int64_t{0}),
                                                    PlayerAddress(address), command.dump(), std::move(session),
                                                    isPlayers));
}

SmbStream::SmbStream(std::unique_ptr<HelperProcess> helper, std::int64_t size, std::string address, std::string open,
                     std::string session, bool isPlayers)
    : _helper(std::move(helper)),
      _isPlayers(isPlayers),
      _address(std::move(address)),
      _open(std::move(open)),
      _session(std::move(session)),
      _size(size) {
    if (!_isPlayers) return;
    std::lock_guard players(playersLock);
    Players().insert(this);
}

SmbStream::~SmbStream() {
    if (_isPlayers) {
        std::lock_guard players(playersLock);
        Players().erase(this);
    }
    // A helper that answers is handed back with the file closed, so that the next stream or request of the same
    // server goes on in its session; the block read ahead is let in first, as a seek does. One that is slower than
    // that is ended.
    if (_isCancelled || !_helper) return;
    const auto deadline = Clock::now() + CloseDeadline;
    if (_requested && !_helper->ReadLine(deadline)) return;
    const auto line = _helper->Exchange(R"({"op":"close"})", deadline);
    const Json reply = line ? Json::parse(*line, nullptr, false) : Json();
    if (reply.is_object() && reply.value("status", 1u) == 0) HelperPool::Shared().Give(std::move(_helper), _session);
}

void SmbStream::Cancel() {
    _isCancelled = true;
    std::lock_guard lock(_helperLock);
    _helper->Kill();
}

bool SmbStream::Reopen() {
    // Not through an idle session: this server's just stopped answering.
    auto helper = HelperProcess::Start();
    if (!helper) return false;
    const auto line = helper->Exchange(_open, Clock::now() + OpenDeadline);
    const Json reply = line ? Json::parse(*line, nullptr, false) : Json();
    if (!reply.is_object() || reply.value("status", 1u) != 0) return false;
    std::lock_guard lock(_helperLock);
    if (_isCancelled) return false;
    // The helper that is replaced is ended and reaped here, so nothing it was reading lands in a slot afterwards.
    _helper = std::move(helper);
    _requested.reset();
    _block = {};
    _blockStart = 0;
    return true;
}

bool SmbStream::Seek(std::int64_t position) {
    if (position < 0 || position > _size) return false;
    _position = position;
    return true;
}

bool SmbStream::RequestBlock(std::int64_t offset) {
    // Never into the slot of the block in use: the caller may still be reading it.
    const Json command{{"op", "read"}, {"offset", offset}, {"length", _blockBytes}, {"slot", 1 - _blockSlot}};
    if (!_helper->Send(command.dump())) return false;
    _requested = offset;
    return true;
}

bool SmbStream::TakeBlock() {
    const auto deadline = Clock::now() + ReadDeadline;
    const std::int64_t offset = *std::exchange(_requested, std::nullopt);
    const auto line = _helper->ReadLine(deadline);
    const Json reply = line ? Json::parse(*line, nullptr, false) : Json();
    if (!reply.is_object() || reply.value("status", 1u) != 0) return false;
    const std::int64_t length = reply.value("length", std::int64_t{-1});
    if (length < 0 || length > BlockSlotBytes) {
        _helper->Kill();
        return false;
    }
    _blockSlot = 1 - _blockSlot;
    _block = std::string_view(_helper->Slots() + _blockSlot * BlockSlotBytes, static_cast<size_t>(length));
    _blockStart = offset;
    return true;
}

std::int64_t SmbStream::Read(char* buffer, std::int64_t count) {
    const auto stalledSince = Clock::now();
    for (;;) {
        const std::int64_t n = ReadOnce(buffer, count);
        if (n >= 0 || _isCancelled) return n;
        // The player waits on its read-ahead meanwhile, and shows that it waits once that runs dry.
        if (Clock::now() - stalledSince >= StallLimit) break;
        std::this_thread::sleep_for(RetryPause);
        if (!_isCancelled) Reopen();
    }
    std::lock_guard lock(failureLock);
    Failures().insert(_address);
    return -1;
}

std::int64_t SmbStream::ReadOnce(char* buffer, std::int64_t count) {
    if (_position >= _size) return 0;
    const auto inBlock = [&] {
        return _position >= _blockStart && _position < _blockStart + static_cast<std::int64_t>(_block.size());
    };
    if (!inBlock()) {
        // The block asked ahead is the one wanted when reading goes straight on; after a seek it is dropped.
        const bool goesStraightOn = _requested && *_requested == _position;
        if (_requested && !goesStraightOn && !TakeBlock()) return -1;
        _blockBytes = goesStraightOn ? std::min(_blockBytes * 2, LargestBlockBytes) : FirstBlockBytes;
        if (!_requested && !RequestBlock(_position)) return -1;
        if (!TakeBlock()) return -1;
        if (_block.empty()) return 0;
        const std::int64_t next = _blockStart + static_cast<std::int64_t>(_block.size());
        if (next < _size && !RequestBlock(next)) return -1;
        if (!inBlock()) return -1;
    }
    const std::int64_t offset = _position - _blockStart;
    const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(_block.size()) - offset);
    std::memcpy(buffer, _block.data() + offset, static_cast<size_t>(n));
    _position += n;
    return n;
}

}  // namespace platform::smb
