// SMB against a private Samba server, each figure a ratio to smbclient's own doing of the same in the same run.
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Verdict.h"
#include "foundation/jobs/CoroutineManager.h"
#include "peers/samba/SambaServer.h"
#include "platform/native/smb/Brellon.h"
#include "platform/native/smb/SmbStream.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/smb/SMBManager.h"
#include "support/Process.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

std::string SmbClient(const test::SambaServer& server, const std::string& share, const std::string& command) {
    return fmt::format("smbclient //127.0.0.1/{} -p {} -U alice%{} -c {} >/dev/null 2>&1", share, server.Port(),
                       test::SambaServer::Password, test::Quote(command));
}

void WaitFor(const Handle& job) {
    while (job && !job.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

/// Listing a folder of 10,000 files into an empty library, against smbclient listing it.
void ListingIntoTheLibrary(benchmark::State& state) {
    test::SambaServer server;
    for (int index = 0; index < 10'000; ++index) {
        test::WriteFile(server.Share("Films") / fmt::format("Episode {:05}.mp4", index), std::string(5000, 'e'));
    }
    test::TestLibrary library;
    CoroutineManager::Initial();
    auto& hub = platform::SceneObject::Create("Network").Add<NetworkManager>();
    auto device = std::make_shared<SMBDeviceInfo>();
    device->PathOrUrl = server.Host();
    hub.SetCurDeviceInfo(device);
    // From here on no helper is kept for the next request, so that each listing connects anew, as smbclient does.
    ZORVIXShutdownSamba();
    for (auto _ : state) {
        // Taken in turns, so that a machine that others share weighs on both alike; the quickest of each counts.
        double ours = std::numeric_limits<double>::infinity(), reference = ours;
        for (int round = 0; round < 3; ++round) {
            library.Close();
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(library.File().string() + suffix);
            library.Open();
            ours = std::min(ours, bench::Seconds([&] {
                                WaitFor(SMBManager::DoBrowseSMBFolder(server.Host(), "alice",
                                                                      test::SambaServer::Password, "Films", false));
                            }));
            reference = std::min(reference, bench::Seconds([&] { test::Shell(SmbClient(server, "Films", "ls")); }));
        }
        bench::Verdict(state, "listing 10,000 files into the library / smbclient ls", ours / reference, 3);
    }
    CoroutineManager::Final();
}
BENCHMARK(ListingIntoTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

/// CPU seconds of this process and of its children that have ended, as `getrusage` counts them.
double CpuSeconds(int who) {
    rusage use{};
    getrusage(who, &use);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

/// Reading a film through the player's stream, against smbclient fetching it.
void ReadingAFilm(benchmark::State& state) {
    test::SambaServer server;
    constexpr int64_t Size = 256 << 20;
    test::Shell(
        fmt::format("head -c {} /dev/urandom > {}", Size, test::Quote((server.Share("Films") / "Film.mkv").string())));
    platform::smb::RememberLogin(server.Host(), "alice", test::SambaServer::Password);
    const test::TempFolder fetched;
    for (auto _ : state) {
        std::vector<char> buffer(1 << 18);
        // Taken in turns, so that a machine that others share weighs on both alike; the quickest of each counts.
        double ours = std::numeric_limits<double>::infinity(), reference = ours;
        // The CPU of each side, this process and the stream's helper against smbclient's, summed over the rounds.
        double ourCpu = 0, referenceCpu = 0;
        for (int round = 0; round < 5; ++round) {
            const double self = CpuSeconds(RUSAGE_SELF), children = CpuSeconds(RUSAGE_CHILDREN);
            ours = std::min(ours, bench::Seconds([&] {
                                const auto stream =
                                    platform::smb::SmbStream::Open("smb://" + server.Host() + "/Films/Film.mkv");
                                while (stream && stream->Read(buffer.data(), buffer.size()) > 0) {
                                }
                            }));
            const double afterOurs = CpuSeconds(RUSAGE_CHILDREN);
            ourCpu += CpuSeconds(RUSAGE_SELF) - self + afterOurs - children;
            reference =
                std::min(reference, bench::Seconds([&] {
                             test::Shell(SmbClient(server, "Films",
                                                   fmt::format("get Film.mkv {}", (fetched / "Film.mkv").string())));
                         }));
            referenceCpu += CpuSeconds(RUSAGE_CHILDREN) - afterOurs;
        }
        state.counters["stream s"] = ours;
        state.counters["smbclient s"] = reference;
        state.counters["stream cpu s"] = ourCpu / 5;
        state.counters["smbclient cpu s"] = referenceCpu / 5;
        bench::Verdict(state, "smbclient get's rate / the stream's rate", ours / reference, 1.1);
    }
}
BENCHMARK(ReadingAFilm)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A stream of one server goes on at its pace while requests to a host that never answers wait for their deadline.
void ADeadHostDelaysNoOtherShare(benchmark::State& state) {
    test::SambaServer server;
    constexpr int64_t Size = 64 << 20;
    test::Shell(
        fmt::format("head -c {} /dev/urandom > {}", Size, test::Quote((server.Share("Films") / "Film.mkv").string())));
    platform::smb::RememberLogin(server.Host(), "alice", test::SambaServer::Password);
    const auto read = [&] {
        std::vector<char> buffer(1 << 18);
        const auto stream = platform::smb::SmbStream::Open("smb://" + server.Host() + "/Films/Film.mkv");
        while (stream && stream->Read(buffer.data(), buffer.size()) > 0) {
        }
    };
    for (auto _ : state) {
        const double alone = bench::Seconds(read);
        // A host that takes connections and never says a word, asked for its shares by several streams at once.
        std::vector<std::thread> stuck;
        const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(silent, 16);
        socklen_t length = sizeof address;
        getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
        const std::string dead = fmt::format("smb://127.0.0.1:{}/Films/Film.mkv", ntohs(address.sin_port));
        for (int index = 0; index < 4; ++index) {
            stuck.emplace_back([dead] { platform::smb::SmbStream::Open(dead); });
        }
        const double beside = bench::Seconds(read);
        for (std::thread& thread : stuck) thread.join();
        close(silent);
        bench::Verdict(state, "reading a film beside a dead host / alone", beside / alone, 1.5);
    }
}
BENCHMARK(ADeadHostDelaysNoOtherShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace RidizuZO
