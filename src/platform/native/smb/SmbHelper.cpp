// zorvix-smb: one SMB client in a process of its own.
//
// The SMB client library is not safe to use from two threads, even through two contexts, so the player runs each
// client in a helper like this one and talks to it over a pipe. Ending the process cancels whatever it was doing; a
// crash in the library costs one request, never the player.
//
// Requests arrive on stdin, one JSON object to a line, and each gets one answer on stdout:
//
//   the player's request envelope ("method" names the browse, download or delete record)
//       -> the reply envelope, one line; a download's bytes follow that line raw, "length" of them
//   {"op":"open","url":"smb://HOST[:PORT]/SHARE/PATH","username":...,"password":...}
//       -> {"status":0,"size":N}
//   {"op":"read","offset":N,"length":N,"slot":K}
//       -> {"status":0,"length":N}, at most 16 MB, fewer at the end of the file; the bytes are in slot K of the memory
//          that the helper is handed at the start as descriptor 3, two slots of 16 MB, and not on the pipe
//   {"op":"close"}
//       -> {"status":0}; the file is closed and the session kept, for the next stream or request
//
// A helper keeps its session with a server from one request to the next, while the host and the login stay the same.
//
// Credentials come only through the pipe: never through the command line, the environment or the log.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <libsmbclient.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

std::uint64_t TcpBytesReceived(int socket);  // TcpReceived.cpp

namespace {

using Json = nlohmann::ordered_json;

constexpr uint32_t StatusSuccess = 0;
constexpr uint32_t StatusObjectNameNotFound = 0xC0000034;
constexpr uint32_t StatusLogonFailure = 0xC000006D;
constexpr uint32_t StatusUnknown = 0xD0000001;
constexpr uint32_t StatusConnection = 0xD0000003;
constexpr uint32_t StatusAuthority = 0xD0000004;
constexpr int ConnectTimeoutMs = 8000;

struct Host {
    std::string address;
    uint16_t port = 445;
};

Host SplitHost(const std::string& id) {
    const auto colon = id.rfind(':');
    if (colon == std::string::npos) return {id};
    return {id.substr(0, colon), static_cast<uint16_t>(std::strtoul(id.c_str() + colon + 1, nullptr, 10))};
}

/// The library decodes percent escapes in its addresses, so a name holding '%' or '#' would change meaning.
std::string Escape(std::string_view segment) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : segment) {
        if (std::isalnum(c) || std::strchr("-._~!$&'()*+,;=@ ", c) || c >= 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Digits[c >> 4];
            out += Digits[c & 15];
        }
    }
    return out;
}

/// The backslash path of the player, share first, as an address below the host.
std::string PathToUrl(const std::string& host, const std::string& path) {
    std::string url = "smb://" + host + "/";
    if (path == "IPC$") return url;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) url += Escape(std::string_view(path).substr(start, end - start)) + "/";
        start = end + 1;
    }
    if (url.back() == '/' && url.size() > host.size() + 7) url.pop_back();
    return url;
}

/// Asks the server which dialect it speaks, with a NEGOTIATE of our own, since the library does not tell.
int NegotiateDialect(const Host& host) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(host.port);
    if (inet_pton(AF_INET, host.address.c_str(), &address.sin_addr) != 1) return 0;
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock < 0) return 0;
    auto waitFor = [sock](short events) {
        pollfd fd{sock, events, 0};
        return poll(&fd, 1, ConnectTimeoutMs) == 1 && !(fd.revents & (POLLERR | POLLHUP | POLLNVAL));
    };
    int dialect = 0;
    if ((connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 || errno == EINPROGRESS) &&
        waitFor(POLLOUT)) {
        static constexpr uint16_t Dialects[] = {0x202, 0x210, 0x300, 0x302, 0x311};
        std::vector<uint8_t> body(64 + 36);
        const uint8_t header[] = {0xFE, 'S', 'M', 'B', 64};
        std::memcpy(body.data(), header, sizeof header);
        body[64] = 36;                                                             // StructureSize
        body[66] = std::size(Dialects);                                            // DialectCount
        body[68] = 1;                                                              // SecurityMode: signing enabled
        for (int i = 0; i < 16; ++i) body[76 + i] = static_cast<uint8_t>(rand());  // ClientGuid
        for (const uint16_t d : Dialects) {
            body.push_back(d & 0xFF);
            body.push_back(d >> 8);
        }
        while (body.size() % 8) body.push_back(0);
        const uint32_t contextOffset = body.size();
        body[92] = contextOffset & 0xFF;  // NegotiateContextOffset
        body[93] = contextOffset >> 8;
        body[96] = 1;  // NegotiateContextCount
        // The pre-authentication integrity context, which a 3.1.1 server requires: SHA-512 and a 32-byte salt.
        const uint8_t context[] = {1, 0, 38, 0, 0, 0, 0, 0, 1, 0, 32, 0, 1, 0};
        body.insert(body.end(), std::begin(context), std::end(context));
        for (int i = 0; i < 32; ++i) body.push_back(static_cast<uint8_t>(rand()));
        std::vector<uint8_t> frame{0, static_cast<uint8_t>(body.size() >> 16), static_cast<uint8_t>(body.size() >> 8),
                                   static_cast<uint8_t>(body.size())};
        frame.insert(frame.end(), body.begin(), body.end());
        uint8_t reply[80];
        size_t got = 0;
        if (send(sock, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size())) {
            while (got < sizeof reply && waitFor(POLLIN)) {
                const ssize_t n = recv(sock, reply + got, sizeof reply - got, 0);
                if (n <= 0) break;
                got += n;
            }
        }
        if (got >= 74 && reply[4] == 0xFE && reply[5] == 'S') dialect = reply[72] | (reply[73] << 8);
    }
    close(sock);
    return dialect;
}

const char* ProtocolName(int dialect) {
    switch (dialect) {
        case 0x202: return "SMB2_02";
        case 0x210: return "SMB2_10";
        case 0x300: return "SMB3_00";
        case 0x302: return "SMB3_02";
        case 0x311: return "SMB3_11";
        default: return nullptr;
    }
}

uint32_t StatusOf(int error) {
    switch (error) {
        case 0: return StatusSuccess;
        case ENOENT:
        case ENOTDIR: return StatusObjectNameNotFound;
        case EACCES:
        case EPERM: return StatusAuthority;
        case ECONNREFUSED:
        case ETIMEDOUT:
        case ENETUNREACH:
        case EHOSTUNREACH:
        case EHOSTDOWN:
        case ECONNRESET:
        case EPIPE: return StatusConnection;
        default: return StatusUnknown;
    }
}

/// The file that a stream reads; it belongs to the client's context, and goes with it.
struct OpenFile {
    SMBCCTX* context = nullptr;
    SMBCFILE* file = nullptr;
    off_t position = 0;  ///< Of the library's file; -1 when unknown.
    off_t size = 0;      ///< As it was when opened; no read goes past it.
} stream;

/// One context at a time, made anew whenever the host, the login or the dialect changes, so that a refused login
/// never rides on a connection that an earlier one opened.
class Client {
public:
    ~Client() { Close(); }

    /// Null when the context cannot be made.
    SMBCCTX* For(const std::string& hostId, const std::string& login, const std::string& password, int& dialect) {
        const Host host = SplitHost(hostId);
        const std::string user = login.empty() ? "anonymous" : login;
        if (!_dialects.contains(hostId)) _dialects[hostId] = NegotiateDialect(host);
        dialect = _dialects[hostId];
        if (_context && hostId == _host && user == _user && password == _password) return _context;
        Close();
        _host = hostId;
        _user = user;
        _password = password;
        _isLoginKnownGood = false;
        _context = smbc_new_context();
        if (!_context) return nullptr;
        smbc_setDebug(_context, 0);
        smbc_setConfiguration(_context, ConfigurationFile().c_str());
        smbc_setOptionUserData(_context, this);
        smbc_setFunctionAuthDataWithContext(_context, &Client::Authenticate);
        smbc_setOptionNoAutoAnonymousLogin(_context, true);
        smbc_setOptionUseKerberos(_context, false);
        smbc_setOptionFallbackAfterKerberos(_context, true);
        smbc_setTimeout(_context, ConnectTimeoutMs);
        smbc_setPort(_context, host.port);
        if (const char* name = ProtocolName(dialect)) smbc_setOptionProtocols(_context, name, name);
        if (!smbc_init_context(_context)) {
            smbc_free_context(_context, 1);
            _context = nullptr;
        }
        return _context;
    }

    void Close() {
        if (_context) smbc_free_context(_context, 1);  // Closes the stream's file too.
        _context = nullptr;
        stream = {};
    }

    bool IsAnonymous() const { return _user.empty() || _user == "anonymous"; }
    /// Whether the server has taken this context's login: after that, a refusal is of a share, not of the login.
    bool IsLoginKnownGood() const { return _isLoginKnownGood; }
    void SetLoginKnownGood() { _isLoginKnownGood = true; }

    /// Forgets what the server spoke, after a connection failed: it may have been upgraded meanwhile.
    void ForgetDialect(const std::string& hostId) { _dialects.erase(hostId); }

private:
    static void Authenticate(SMBCCTX* context, const char*, const char*, char* workgroup, int workgroupLength,
                             char* user, int userLength, char* password, int passwordLength) {
        auto* self = static_cast<Client*>(smbc_getOptionUserData(context));
        const bool anonymous = self->_user.empty() || self->_user == "anonymous";
        std::snprintf(workgroup, workgroupLength, "%s", "WORKGROUP");
        std::snprintf(user, userLength, "%s", anonymous ? "" : self->_user.c_str());
        std::snprintf(password, passwordLength, "%s", anonymous ? "" : self->_password.c_str());
    }

    /// A configuration of our own, so that the system's cannot send name look-ups or broadcasts anywhere.
    static const std::string& ConfigurationFile() {
        static const std::string path = [] {
            // One folder for every helper of this user, so that none is left behind by a helper that is killed.
            std::string dir = "/tmp/zorvix-smb-" + std::to_string(getuid());
            mkdir(dir.c_str(), 0700);
            struct stat info{};
            const bool isOurs = lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
                                (info.st_mode & 077) == 0;
            if (!isOurs) {
                char folder[] = "/tmp/zorvix-smb-XXXXXX";
                if (!mkdtemp(folder)) return std::string("/dev/null");
                dir = folder;
            }
            const std::string file = dir + "/smb.conf";
            // Written aside and renamed, since other helpers may be reading it.
            const std::string written = file + "." + std::to_string(getpid());
            if (FILE* out = std::fopen(written.c_str(), "w")) {
                std::fprintf(out,
                             "[global]\n"
                             "  name resolve order = host\n"
                             "  disable netbios = yes\n"
                             "  client min protocol = SMB2_02\n"
                             "  log level = 0\n"
                             "  lock directory = %1$s\n  state directory = %1$s\n  cache directory = %1$s\n"
                             "  private dir = %1$s\n  ncalrpc dir = %1$s\n",
                             dir.c_str());
                std::fclose(out);
                std::rename(written.c_str(), file.c_str());
            }
            return file;
        }();
        return path;
    }

    SMBCCTX* _context = nullptr;
    std::string _host, _user, _password;
    bool _isLoginKnownGood = false;
    std::map<std::string, int> _dialects;
};

Client client;

void WriteLine(const Json& reply) {
    const std::string line = reply.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void WriteBytes(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

/// The request as its reply echoes it: the player matches a reply by its id and reads its arguments back, but the
/// password has no business travelling twice, nor staying in the reply that the player keeps.
Json Echo(const Json& request) {
    Json echoed = request;
    if (auto arguments = echoed.find("arguments"); arguments != echoed.end() && arguments->is_object())
        arguments->erase("password");
    return echoed;
}

Json Reply(const Json& request, uint32_t status, int dialect, const std::string& message) {
    Json reply{{"version", request.value("version", "1.0")},
               {"method", request.value("method", "")},
               {"request_body", Echo(request)},
               {"status", status}};
    if (dialect != 0) reply["dialect"] = dialect;
    if (!message.empty()) reply["message"] = message;
    reply["results"] = Json::array();
    return reply;
}

/// Tells a refused login from a share that this login may not open, which the library reports alike.
/// A guest who may list the shares but not open this one is asked to sign in, as a refused logon is.
uint32_t DeniedStatus(SMBCCTX* context, const std::string& host, const std::string& path, bool isAnonymous) {
    if (path == "IPC$" || isAnonymous) return StatusLogonFailure;
    if (client.IsLoginKnownGood()) return StatusAuthority;
    const std::string root = "smb://" + host + "/";
    SMBCFILE* shares = smbc_getFunctionOpendir(context)(context, root.c_str());
    if (!shares) return StatusLogonFailure;
    smbc_getFunctionClosedir(context)(context, shares);
    return StatusAuthority;
}

uint32_t Failure(SMBCCTX* context, const std::string& host, const std::string& path, int error) {
    if (error == EACCES || error == EPERM) return DeniedStatus(context, host, path, client.IsAnonymous());
    if (StatusOf(error) == StatusConnection) client.ForgetDialect(host);
    return StatusOf(error);
}

void Browse(const Json& request) {
    const Json& args = request.at("arguments");
    const std::string host = args.at("host"), path = args.at("path");
    int dialect = 0;
    SMBCCTX* context = client.For(host, args.value("username", ""), args.value("password", ""), dialect);
    if (!context) return WriteLine(Reply(request, StatusUnknown, dialect, "no SMB context"));
    const std::string address = SplitHost(host).address;
    if (path != "IPC$" && !client.IsAnonymous() && !client.IsLoginKnownGood()) {
        // The login is tried on the share list first: a folder that refuses it could be a share that this login may
        // not open, and telling the two apart afterwards would send a wrong password twice, which a server's lock-out
        // counts.
        errno = 0;
        SMBCFILE* shares = smbc_getFunctionOpendir(context)(context, ("smb://" + address + "/").c_str());
        // A server that lists no shares at all may still open the folder, which then decides.
        if (shares) {
            smbc_getFunctionClosedir(context)(context, shares);
            client.SetLoginKnownGood();
        } else if (const int error = errno; error == EACCES || error == EPERM) {
            return WriteLine(Reply(request, StatusLogonFailure, dialect, std::strerror(error)));
        }
    }
    const std::string url = PathToUrl(address, path);
    errno = 0;
    SMBCFILE* dir = smbc_getFunctionOpendir(context)(context, url.c_str());
    if (!dir) {
        const int error = errno;
        return WriteLine(
            Reply(request, Failure(context, SplitHost(host).address, path, error), dialect, std::strerror(error)));
    }
    if (!client.IsAnonymous()) client.SetLoginKnownGood();
    Json reply = Reply(request, StatusSuccess, dialect, "");
    // Not the variant that fills a stat: it connects anew for every entry, which costs a large folder most of its time.
    auto readdirplus = smbc_getFunctionReaddirPlus(context);
    if (path == "IPC$") {
        while (const smbc_dirent* entry = smbc_getFunctionReaddir(context)(context, dir)) {
            if (entry->smbc_type != SMBC_FILE_SHARE) continue;
            reply["results"].push_back(Json{{"filename", entry->name},
                                            {"isDirectory", true},
                                            {"filesize", 0},
                                            {"aTime", 0},
                                            {"mTime", 0},
                                            {"cTime", 0},
                                            {"bTime", 0}});
        }
    } else {
        // A large folder's entries are written out as they come, which costs a fraction of building them as objects.
        std::string results;
        const auto number = [&results](const char* key, uint64_t value) {
            results += ",\"";
            results += key;
            results += "\":";
            results += std::to_string(value);
        };
        constexpr uint16_t DirectoryAttribute = 0x10;
        while (const libsmb_file_info* entry = readdirplus(context, dir)) {
            if (!std::strcmp(entry->name, ".") || !std::strcmp(entry->name, "..")) continue;
            results += results.empty() ? "{\"filename\":" : ",{\"filename\":";
            results += Json(entry->name).dump();
            results += entry->attrs & DirectoryAttribute ? ",\"isDirectory\":true" : ",\"isDirectory\":false";
            number("filesize", entry->size);
            number("aTime", static_cast<uint64_t>(entry->atime_ts.tv_sec));
            number("mTime", static_cast<uint64_t>(entry->mtime_ts.tv_sec));
            number("cTime", static_cast<uint64_t>(entry->ctime_ts.tv_sec));
            number("bTime", static_cast<uint64_t>(entry->btime_ts.tv_sec));
            results += '}';
        }
        smbc_getFunctionClosedir(context)(context, dir);
        // The envelope ends in its empty "results": the entries go in there.
        std::string line = reply.dump();
        line.insert(line.size() - 2, results);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        return;
    }
    smbc_getFunctionClosedir(context)(context, dir);
    WriteLine(reply);
}

/// Reads a whole file into memory.
bool ReadAll(SMBCCTX* context, const std::string& url, std::string& bytes, int& error) {
    SMBCFILE* file = smbc_getFunctionOpen(context)(context, url.c_str(), O_RDONLY, 0);
    if (!file) {
        error = errno;
        return false;
    }
    char buffer[1 << 16];
    ssize_t n = 0;
    while ((n = smbc_getFunctionRead(context)(context, file, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
    error = n < 0 ? errno : 0;
    smbc_getFunctionClose(context)(context, file);
    return n == 0;
}

void Download(const Json& request) {
    const Json& args = request.at("arguments");
    const std::string host = args.at("host"), path = args.at("path");
    int dialect = 0;
    SMBCCTX* context = client.For(host, args.value("username", ""), args.value("password", ""), dialect);
    std::string bytes;
    int error = EINVAL;
    if (!context || !ReadAll(context, PathToUrl(SplitHost(host).address, path), bytes, error)) {
        return WriteLine(Reply(request,
                               context ? Failure(context, SplitHost(host).address, path, error) : StatusUnknown,
                               dialect, std::strerror(error)));
    }
    Json reply = Reply(request, StatusSuccess, dialect, "");
    reply["results"].push_back(Json{{"buffer", 0}, {"length", bytes.size()}});
    WriteLine(reply);
    WriteBytes(bytes);
}

void Delete(const Json& request) {
    const Json& args = request.at("arguments");
    const std::string host = args.at("host"), path = args.at("path");
    int dialect = 0;
    SMBCCTX* context = client.For(host, args.value("username", ""), args.value("password", ""), dialect);
    if (!context) return WriteLine(Reply(request, StatusUnknown, dialect, "no SMB context"));
    const std::string url = PathToUrl(SplitHost(host).address, path);
    const bool removed = args.value("isDir", false) ? smbc_getFunctionRmdir(context)(context, url.c_str()) == 0
                                                    : smbc_getFunctionUnlink(context)(context, url.c_str()) == 0;
    const int error = removed ? 0 : errno;
    Json reply = Reply(request, removed ? StatusSuccess : Failure(context, SplitHost(host).address, path, error),
                       dialect, removed ? "" : std::strerror(error));
    const auto slash = path.find_last_of('\\');
    reply["results"].push_back(Json{{"filename", slash == std::string::npos ? path : path.substr(slash + 1)}});
    WriteLine(reply);
}

/// The memory that the stream reads its blocks from, as the stream's descriptor 3 holds it; none for other helpers.
constexpr int BlocksDescriptor = 3;
constexpr int BlockSlots = 2;
constexpr size_t BlockSlotBytes = 16 << 20;
constexpr size_t ReceivedCountOffset = BlockSlots * BlockSlotBytes;
char* Slots() {
    static char* const slots = []() -> char* {
        struct stat info{};
        if (fstat(BlocksDescriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size < static_cast<off_t>(ReceivedCountOffset + sizeof(uint64_t)))
            return nullptr;
        void* mapped = mmap(nullptr, ReceivedCountOffset + sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED,
                            BlocksDescriptor, 0);
        return mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    }();
    return slots;
}

void Open(const Json& command) {
    const std::string url = command.at("url");
    // smb://HOST[:PORT]/SHARE/PATH, as the player gives it, with no login in it.
    const std::string rest = url.substr(std::min<size_t>(url.size(), 6));
    const std::string host = rest.substr(0, rest.find('/'));
    int dialect = 0;
    stream.context = client.For(host, command.value("username", ""), command.value("password", ""), dialect);
    if (stream.file) smbc_getFunctionClose(stream.context)(stream.context, stream.file);
    stream.file = nullptr;
    std::string path = rest.substr(std::min(rest.size(), host.size() + 1));
    std::string escaped = "smb://" + SplitHost(host).address + "/";
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        escaped += Escape(std::string_view(path).substr(start, end - start));
        if (end < path.size()) escaped += '/';
        start = end + 1;
    }
    errno = 0;
    if (stream.context)
        stream.file = smbc_getFunctionOpen(stream.context)(stream.context, escaped.c_str(), O_RDONLY, 0);
    if (!stream.file) return WriteLine(Json{{"status", StatusOf(errno ? errno : EINVAL)}});
    // The server took the login for a file of its share: a listing through this session need not try it again.
    if (!client.IsAnonymous()) client.SetLoginKnownGood();
    struct stat info{};
    smbc_getFunctionFstat(stream.context)(stream.context, stream.file, &info);
    stream.position = 0;
    stream.size = info.st_size;
    WriteLine(Json{{"status", 0}, {"size", static_cast<int64_t>(info.st_size)}});
}

/// Up to `length` bytes from `offset` into `into`: fewer at the end of the file. None, with errno set, when the
/// library fails.
std::optional<size_t> ReadAt(off_t offset, size_t length, char* into) {
    // The library splits a large read into several in flight, and one that starts past the end leaves the file
    // unreadable after a seek.
    length = std::min<size_t>(length, std::max<off_t>(0, stream.size - offset));
    if (length == 0) return 0;
    if (offset != stream.position) {
        stream.position = -1;
        if (smbc_getFunctionLseek(stream.context)(stream.context, stream.file, offset, SEEK_SET) < 0) return {};
    }
    size_t got = 0;
    while (got < length) {
        const ssize_t n = smbc_getFunctionRead(stream.context)(stream.context, stream.file, into + got, length - got);
        if (n < 0) {
            stream.position = -1;
            return {};
        }
        if (n == 0) break;
        got += n;
    }
    stream.position = offset + static_cast<off_t>(got);
    return got;
}

/// Closes the stream's file; the session stays for whatever this helper serves next.
void CloseFile() {
    if (stream.file) smbc_getFunctionClose(stream.context)(stream.context, stream.file);
    stream.file = nullptr;
    WriteLine(Json{{"status", 0}});
}

/// While a block is read, counts what the helper's connections receive, ten times a second, into the memory after
/// the slots: a block of 16 MB from a slow server takes long to be whole, and the player tells its user what arrives
/// meanwhile. Only sockets are looked at, never the library.
class ReceivedCounter {
public:
    ReceivedCounter() {
        for (int descriptor = STDERR_FILENO + 1; descriptor < 256; ++descriptor) {
            struct stat info{};
            if (fstat(descriptor, &info) == 0 && S_ISSOCK(info.st_mode)) _sockets.push_back(descriptor);
        }
        if (!_sockets.empty()) _counting = std::jthread([this](std::stop_token stop) { Count(stop); });
    }
    ~ReceivedCounter() {
        if (_counting.joinable()) {
            _counting.request_stop();
            _counting.join();
        }
        Store();
    }

private:
    void Count(std::stop_token stop) {
        std::mutex lock;
        std::condition_variable_any wake;
        std::unique_lock held(lock);
        while (!stop.stop_requested()) {
            wake.wait_for(held, stop, std::chrono::milliseconds(100), [] { return false; });
            Store();
        }
    }

    void Store() const {
        uint64_t received = 0;
        for (const int socket : _sockets) received += TcpBytesReceived(socket);
        std::atomic_ref(*reinterpret_cast<uint64_t*>(Slots() + ReceivedCountOffset))
            .store(received, std::memory_order_relaxed);
    }

    std::vector<int> _sockets;
    std::jthread _counting;
};

void Read(const Json& command) {
    const off_t offset = command.at("offset").get<int64_t>();
    // A read of 16 MB goes to the server as two of its largest, both in flight at once.
    const size_t length = std::min<size_t>(command.at("length").get<size_t>(), BlockSlotBytes);
    const int slot = command.at("slot").get<int>();
    if (!stream.file || !Slots() || slot < 0 || slot >= BlockSlots || offset < 0)
        return WriteLine(Json{{"status", StatusUnknown}, {"length", 0}});
    std::optional<size_t> got;
    int error = 0;
    {
        const ReceivedCounter counter;
        got = ReadAt(offset, length, Slots() + slot * BlockSlotBytes);
        error = errno;
    }
    if (!got) return WriteLine(Json{{"status", StatusOf(error)}, {"length", 0}});
    WriteLine(Json{{"status", 0}, {"length", *got}});
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    // A download then goes down the pipe in few steps.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    std::string line;
    while (std::getline(std::cin, line)) {
        Json request;
        try {
            request = Json::parse(line);
            const std::string method = request.value("method", "");
            const std::string op = request.value("op", "");
            if (method.ends_with("+BrowseSMBArgs")) {
                Browse(request);
            } else if (method.ends_with("+DownloadSMBArgs")) {
                Download(request);
            } else if (method.ends_with("+DeleteSMBArgs")) {
                Delete(request);
            } else if (op == "open") {
                Open(request);
            } else if (op == "read") {
                Read(request);
            } else if (op == "close") {
                CloseFile();
            } else {
                WriteLine(Reply(request, StatusUnknown, 0, "unknown request"));
            }
        } catch (const std::exception& error) {
            WriteLine(Reply(request.is_object() ? request : Json::object(), StatusUnknown, 0, error.what()));
        }
        std::fflush(stdout);
    }
    return 0;
}
