// The AirPlay receiver: uxplay in a child process, whose lines of output tell when a sender begins and ends mirroring.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/native/airplay/Airplay.h"
#include "platform/native/airplay/MirrorAudio.h"
#include "platform/native/log/Slog.h"

namespace platform::airplay {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const slog::Logger Log("airplay");

/// A free UDP port on loopback, for the picture, which the player binds when it opens the stream.
std::uint16_t FreePort() {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    const bool bound = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (probe >= 0) close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

std::string Sdp(std::uint16_t videoPort) {
    return fmt::format(
        "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=AirPlay\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
        "m=video {} RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 packetization-mode=1\r\n",
        videoPort);
}

bool Contains(const std::string& line, const char* words) {
    return line.find(words) != std::string::npos;
}

/// What a line of uxplay's says of the mirroring.
enum class Said { Nothing, Ready, Unavailable, Begun, Ended };

Said Meaning(const std::string& line) {
    if (Contains(line, "Initialized server socket")) return Said::Ready;
    if (Contains(line, "No DNS-SD Server found")) return Said::Unavailable;
    if (Contains(line, "begin video stream")) return Said::Begun;
    if (Contains(line, "TEARDOWN") || Contains(line, "tcp socket is closed") || Contains(line, "lost connection")) {
        return Said::Ended;
    }
    return Said::Nothing;
}

void LogFailure(const char* where, const char* what) noexcept {
    try {
        Log.Write(1, std::string(where) + " failed: " + what);
    } catch (...) {
        std::fputs("airplay: a failure could not be logged\n", stderr);
    }
}

/// Runs an entry's body: whatever it throws is logged and turned into -1, since nothing may unwind into the caller.
template <typename Body>
std::int32_t Guarded(const char* where, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        LogFailure(where, error.what());
    } catch (...) {
        LogFailure(where, "unknown exception");
    }
    return -1;
}

class Receiver {
public:
    static Receiver& Instance() {
        static Receiver receiver;
        return receiver;
    }
    ~Receiver() { Stop(); }

    std::atomic<AirplayJsonCallback> listener = nullptr;
    MirrorAudio audio;

    int Start(const std::string& name);
    int Stop();

private:
    bool Spawn(const std::string& name);
    std::optional<std::string> ReadLine(Clock::time_point deadline);
    void Watch();
    void Tell(const nlohmann::json& message);
    void Reap();

    std::mutex _lock;  // Held by Start and Stop, which the app calls on one thread; the watcher never takes it.
    pid_t _pid = -1;
    int _output = -1;
    std::string _pending;  // Output read but not yet a whole line; the starter's, then the watcher's.
    std::uint16_t _videoPort = 0;
    std::thread _watcher;
    bool _isConnected = false;  // The watcher's.
    bool _isReaped = false;     // The watcher's while it runs, then Stop's.
};

bool Receiver::Spawn(const std::string& name) {
    _videoPort = FreePort();
    if (_videoPort == 0 || !audio.Open()) return false;
    const std::string video =
        fmt::format("rtph264pay config-interval=1 pt=96 ! udpsink host=127.0.0.1 port={}", _videoPort);
    const std::string sound = fmt::format(
        "audioconvert ! audioresample ! audio/x-raw,format=S16BE,rate=48000,channels=2 ! rtpL16pay pt=97 ! "
        "udpsink host=127.0.0.1 port={}",
        audio.Port());
    // The picture passes through undecoded: the player decodes it. stdbuf keeps uxplay's lines coming as they are
    // written, not when its buffer fills.
    std::vector<std::string> words{"stdbuf", "-oL",      "-eL", "uxplay",   "-n",  name,  "-nh", "-vp", "h264parse",
                                   "-vd",    "identity", "-vc", "identity", "-vs", video, "-as", sound};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        dup2(pipe[1], STDOUT_FILENO);
        dup2(pipe[1], STDERR_FILENO);
        // Only the standard streams: sockets and files that libraries open without close-on-exec stay here.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipe[1]);
    if (pid < 0) {
        close(pipe[0]);
        return false;
    }
    _pid = pid;
    _isReaped = false;
    _output = pipe[0];
    _pending.clear();
    return true;
}

std::optional<std::string> Receiver::ReadLine(Clock::time_point deadline) {
    while (true) {
        if (const auto end = _pending.find('\n'); end != std::string::npos) {
            std::string line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::string();
        pollfd ready{_output, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char bytes[4096];
        const ssize_t size = read(_output, bytes, sizeof(bytes));
        if (size <= 0) return std::nullopt;  // It ended.
        _pending.append(bytes, static_cast<std::size_t>(size));
    }
}

int Receiver::Start(const std::string& name) {
    Stop();
    const std::scoped_lock guard(_lock);
    if (!Spawn(name)) {
        Log.Write(1, "uxplay cannot be started");
        Reap();
        return -1;
    }
    // Without an mDNS responder uxplay says so and ends at once; with one it goes on quietly.
    const Clock::time_point deadline = Clock::now() + 5s;
    std::optional<Clock::time_point> readyAt;
    while (Clock::now() < deadline && (!readyAt || Clock::now() < *readyAt + 700ms)) {
        const auto line = ReadLine(readyAt ? std::min(deadline, *readyAt + 700ms) : deadline);
        if (!line) break;
        const Said said = Meaning(*line);
        if (said == Said::Unavailable) break;
        if (said == Said::Ready) readyAt = Clock::now();
        if (!line->empty()) Log.Write(4, "uxplay: " + *line);
    }
    bool isRunning = readyAt && Clock::now() >= *readyAt + 700ms;
    if (isRunning) isRunning = waitpid(_pid, nullptr, WNOHANG) == 0;
    if (!isRunning) {
        Log.Write(1, "AirPlay is unavailable: uxplay ended at once (is avahi-daemon running?)");
        Reap();
        return -2;
    }
    Log.Write(3, "AirPlay receiver announced as " + name);
    _isConnected = false;
    _watcher = std::thread([this] {
        Guarded("the watch of uxplay", [this] {
            Watch();
            return 0;
        });
    });
    return 0;
}

void Receiver::Watch() {
    while (true) {
        const auto line = ReadLine(Clock::now() + 500ms);
        if (!line) break;
        // Its output may outlive it, in a child of its own: so its end is also looked for.
        if (line->empty()) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _isReaped = true;
                break;
            }
            continue;
        }
        Log.Write(4, "uxplay: " + *line);
        const Said said = Meaning(*line);
        if (said == Said::Begun && !_isConnected) {
            _isConnected = true;
            audio.Clear();
            Tell({{"Action", "Connected"}, {"URL", Sdp(_videoPort)}});
        } else if (said == Said::Ended && _isConnected) {
            _isConnected = false;
            Tell({{"Action", "Destroyed"}});
        }
    }
    if (_isConnected) Tell({{"Action", "Destroyed"}});  // The receiver died under a mirroring.
    _isConnected = false;
}

void Receiver::Tell(const nlohmann::json& message) {
    const AirplayJsonCallback handler = listener.load();
    if (handler == nullptr) return;
    const std::string text = message.dump();
    handler(text.data(), static_cast<std::int32_t>(text.size()));
}

int Receiver::Stop() {
    const std::scoped_lock guard(_lock);
    if (_pid <= 0) return 1;
    kill(_pid, SIGTERM);
    if (_watcher.joinable()) _watcher.join();
    Reap();
    return 0;
}

void Receiver::Reap() {
    if (_pid > 0 && !_isReaped) {
        for (int tries = 0; tries < 50 && waitpid(_pid, nullptr, WNOHANG) == 0; ++tries) {
            std::this_thread::sleep_for(20ms);
            if (tries == 25) kill(_pid, SIGKILL);
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, WNOHANG);
    }
    if (_output >= 0) close(_output);
    _pid = -1;
    _output = -1;
    audio.Close();
}

}  // namespace
}  // namespace platform::airplay

using platform::airplay::Receiver;

extern "C" {

std::int32_t airplay_start_server(const char* name, void* /*callback*/, AirplayJsonCallback listener) {
    return platform::airplay::Guarded("airplay_start_server", [&] {
        Receiver::Instance().listener = listener;
        return Receiver::Instance().Start(name != nullptr ? name : "");
    });
}

std::int32_t airplay_stop_server() {
    return platform::airplay::Guarded("airplay_stop_server", [] { return Receiver::Instance().Stop(); });
}

std::int32_t raop_rtp_mirror_set_client_streaming_ready() {
    return 0;  // The picture goes to the player's port whether or not it listens yet; the first key frame repeats.
}

void fill_audio_buffer(float* buffer, std::int32_t length) {
    if (buffer == nullptr || length <= 0) return;
    Receiver::Instance().audio.Fill(std::span(buffer, static_cast<std::size_t>(length)));
}
}
