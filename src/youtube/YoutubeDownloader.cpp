/*
 * Answers questions about videos, playlists, channels and searches by running the yt-dlp program
 * and reading the JSON it prints. A query passes through Ask, which stops it unless IsYTDLPReady
 * is set, then Query, which builds the command line, then RunTool, which forks, collects the
 * output under a time and a size limit and reaps the child; LoadJson turns the text into a record.
 * Queries keep nothing between calls, and each blocks its own thread. Separately, PythonPackages
 * names the runtime archives and DownloadOrUpgrade fetches the downloadable one on the thread
 * pool.
 */
#include "youtube/YoutubeDownloader.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Digests.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"

extern char** environ;

namespace RidizuZO::YoutubeDownloader {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace YtDlp;

constexpr auto QueryTimeout = std::chrono::seconds(60);
constexpr std::size_t MaxReply = 64 << 20;

/// The program's path, found on PATH as a shell would.
std::optional<fs::path> FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder : strings::Split(path ? path : "/usr/bin:/bin", ":")) {
        // An empty element of PATH means the working directory to a shell; it is skipped, so
        // "/a::/b" tries /a and /b only.
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

/// A pipe's two ends, closed when they go.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        // Close-on-exec keeps both ends out of programs that other threads start meanwhile; a
        // stray copy of the writing end would hold back the end of the output.
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe() {
        for (const int end : ends)
            if (end >= 0) ::close(end);
    }
    // The -1 left behind keeps the destructor from closing the number again, when it may already
    // belong to another file.
    void CloseWriting() { ::close(std::exchange(ends[1], -1)); }
};

/// What the tool printed, when it ended well within the time-out. What it prints on its error stream is dropped.
std::optional<std::string> RunTool(const fs::path& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program.string());
    // The pointers lead into the strings of `arguments`, which must not change from here on. The
    // array is built before the fork because the child of a process with several threads may not
    // allocate memory safely before it execs.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Made before the fork, so that a pipe that fails throws while there is no child to clean up.
    Pipe output;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::dup2(output.ends[1], STDOUT_FILENO);
        // Only the standard streams: sockets and files that libraries open without close-on-exec stay here.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    // While this process held a writing end of its own, the read below would never see the end of
    // the output.
    output.CloseWriting();

    std::string reply;
    // One deadline for the whole reply, not for each block: output that arrives after 59 seconds
    // leaves one second for the rest.
    const auto deadline = std::chrono::steady_clock::now() + QueryTimeout;
    bool isCut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{.fd = output.ends[0], .events = POLLIN};
        // With no time left poll is not called, since a negative time-out would make it wait for
        // ever; the 0 is then handled as a time-out.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            isCut = true;
            break;
        }
        char block[65536];
        const ssize_t read = ::read(output.ends[0], block, sizeof block);
        if (read < 0 && errno == EINTR) continue;
        // Zero is the end of the output. A read error ends the loop as well, and the exit status
        // below decides whether the reply counts.
        if (read <= 0) break;
        reply.append(block, static_cast<std::size_t>(read));
        // Checked after the block is appended, so the text can pass the 67,108,864 bytes of
        // MaxReply by up to one block before the tool is stopped.
        if (reply.size() > MaxReply) {
            isCut = true;
            break;
        }
    }
    // Killed before the wait, which would otherwise last as long as the tool does. The child has
    // not been reaped yet, so its number cannot belong to another process.
    if (isCut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (isCut) {
        LogHelper::Warning("yt-dlp took too long or said too much, and was stopped");
        return std::nullopt;
    }
    // Covers a tool that a signal ended, one that reported an error, and the 127 with which the
    // child leaves when execve fails.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return reply;
}

/// Runs a query as the tool's command line, and answers as the library would: a JSON array whose first element is
/// the information, or nothing.
std::optional<std::string> Query(const YoutubeQuery& query, bool isList) {
    // Looked up for each query, so a tool that has gone since start-up gives no answer instead of
    // a stale path.
    const std::optional<fs::path> program = FindProgram("yt-dlp");
    if (!program) return std::nullopt;
    std::vector<std::string> arguments{"--ignore-config", "--no-warnings", "--no-progress", "--dump-single-json"};
    if (isList) arguments.emplace_back("--flat-playlist");
    // Only these two options have a flag here; another name in the map is passed over in silence.
    // {"playliststart", 1} becomes "--playlist-start 1".
    if (query.options) {
        for (const auto& [name, flag] :
             {std::pair{"playliststart", "--playlist-start"}, std::pair{"playlistend", "--playlist-end"}}) {
            if (const auto found = query.options->find(name); found != query.options->end()) {
                arguments.emplace_back(flag);
                arguments.push_back(std::to_string(found->second));
            }
        }
    }
    // Whatever the address holds, it is never read as an option.
    arguments.emplace_back("--");
    arguments.push_back(query.url);
    const std::optional<std::string> reply = RunTool(*program, std::move(arguments));
    if (!reply) return std::nullopt;
    // The tool prints a bare object, and LoadJson expects an array around it. A tool that succeeds
    // but prints nothing gives "[]", which LoadJson answers with a default record.
    return "[" + *reply + "]";
}

// Two kinds of failure reach the caller differently: a tool that is not ready, is missing or fails
// gives nothing, while output that is not valid JSON makes LoadJson throw.
template <class Record>
std::optional<Record> Ask(const YoutubeQuery& query, bool isList, std::string_view nullLog) {
    if (!IsYTDLPReady) return std::nullopt;
    LogHelper::Debug("yt-dlp query: {}", Json(query).dump());
    const std::optional<std::string> reply = Query(query, isList);
    if (!reply) {
        LogHelper::Info("{}", nullLog);
        return std::nullopt;
    }
    return LoadJson<Record>(*reply);
}

YoutubeQuery ListQuery(const std::string& url, int start, int end) {
    return {.url = url, .options = std::map<std::string, int>{{"playliststart", start}, {"playlistend", end}}};
}

}  // namespace

// Only reports whether the program is there; it does not set IsYTDLPReady, without which every
// query stays empty.
int InitYTDLP(const fs::path& /*folder*/) {
    if (const auto program = FindProgram("yt-dlp")) {
        LogHelper::Info("yt-dlp is ready: {}", program->string());
        return 0;
    }
    LogHelper::Warning("yt-dlp is not installed");
    return -1;
}

int FinalizeYTDLP() {
    return 0;
}

std::array<PythonPackage, 2> PythonPackages() {
    const std::string host = PlayerPrefsSetting::GetDeviceApiHost();
    // An empty `url` leaves both addresses empty, and DownloadOrUpgrade takes that as nothing to
    // fetch.
    const auto in = [](const fs::path& folder, bool isDownloaded, std::string url) {
        const std::string name(PythonArch);
        return PythonPackage{folder / (name + ".zip"), folder / (name + ".version"), isDownloaded,
                             url.empty() ? "" : url + name + ".zip", url.empty() ? "" : url + name + ".version"};
    };
    return {in(ConstValue::ApplicationCachePath, true, host.empty() ? "" : host + "/s3/1.1.8/"),
            in(folders::Assets(), false, "")};
}

std::future<void> DownloadOrUpgrade(const PythonPackage& package, std::string prefsVersion) {
    // The package is copied into the task, which may outlive the caller's. The exceptions of the
    // fetch and the check are caught and logged inside, so a future that completes does not tell
    // whether anything was downloaded.
    return ThreadPool::Shared().Run([package, prefsVersion = std::move(prefsVersion)] {
        if (!package.isDownloaded || package.url.empty()) return;
        try {
            const std::string version = HelperScript::HttpRequest(package.descriptionUrl).get();
            // Any difference counts as new, with no ordering of versions: a host that goes back to
            // an older text has its package fetched too.
            if (version == prefsVersion) {
                LogHelper::Warning("Already using the latest version: {}", version);
                return;
            }
            LogHelper::Warning("Downloading python package from server: {}", version);
            const std::string zip = HelperScript::HttpRequest(package.url).get();
            // It is code that the next start would run: only the published package is kept.
            const std::string digest = HelperScript::ComputeSHA256OfString(zip);
            const std::string published = PlayerPrefsSetting::GetPythonPackageSHA256();
            // While no digest is published nothing can match, and every package is refused.
            if (published.empty() || !strings::EqualsIgnoreCase(digest, published)) {
                throw std::runtime_error("the package's SHA-256 " + digest + " is not the published one");
            }
            // The version text goes last, so a ZIP that cannot be written does not leave a newer
            // version beside the old archive.
            files::Replace(package.zipFile, zip);
            files::Replace(package.versionFile, version);
            LogHelper::Warning("Download python package successfully: {}", package.zipFile.string());
        } catch (const std::exception& error) {
            LogHelper::Error("Download failed: {}", error.what());
        }
    });
}

template <class Record>
Record LoadJson(std::string_view json) {
    // Parsing without exceptions gives a discarded value for malformed text; that is not an array
    // either, so both cases end in the same runtime_error.
    const Json array = Json::parse(json, nullptr, false);
    if (!array.is_array()) throw std::runtime_error("The reply of yt-dlp is not a JSON array");
    if (array.empty()) return Record{};
    return array.front().get<Record>();
}

template <class Record>
Record LoadJsonFile(const fs::path& path) {
    const std::optional<std::string> text = files::Read(path);
    if (!text) throw std::runtime_error(path.string() + " cannot be read");
    return LoadJson<Record>(*text);
}

// The template bodies are in this source file only, so a further record type needs its own lines
// here, or its users fail to link.
template YoutubeVideoInfo LoadJson<YoutubeVideoInfo>(std::string_view);
template YoutubePlaylistInfo LoadJson<YoutubePlaylistInfo>(std::string_view);
template YoutubeVideoInfo LoadJsonFile<YoutubeVideoInfo>(const fs::path&);
template YoutubePlaylistInfo LoadJsonFile<YoutubePlaylistInfo>(const fs::path&);

std::optional<YoutubeVideoInfo> GetYoutubeVideoInfo(const std::string& videoUrl) {
    return Ask<YoutubeVideoInfo>({.url = videoUrl}, false, "GetVideoInfo return nullptr");
}

std::optional<YoutubePlaylistInfo> GetYoutubePlaylistInfo(const std::string& playlistUrl, int start, int end) {
    return Ask<YoutubePlaylistInfo>(ListQuery(playlistUrl, start, end), true, "GetPlaylistInfo return nullptr");
}

std::optional<YoutubePlaylistInfo> GetYoutubeChannelInfo(const std::string& channelUrl, int start, int end) {
    return GetYoutubePlaylistInfo(channelUrl, start, end);
}

std::optional<std::string> SearchAddress(const std::string& keyWord, SearchTag tag) {
    // Compared as a whole: relevance together with a feature flag is not equal, and goes to the
    // results page with a filter code. The words are not percent-encoded here because this is a
    // search term for the tool, not a web address.
    if (tag == SearchTag::Relevance) return "ytsearchall:" + keyWord;
    const std::string site = PlayerPrefsSetting::GetYoutubeWebHost();
    if (site.empty()) return std::nullopt;
    try {
        // The filter code is in the form that the page takes already.
        return fmt::format("{}/results?search_query={}&sp={}", site, strings::PercentEncode(keyWord),
                           HelperScript::GetSpStringByTag(tag));
    } catch (const std::out_of_range&) {
        LogHelper::Warning("No search filter has the tags {}", static_cast<int>(tag));
        return std::nullopt;
    }
}

std::optional<YoutubePlaylistInfo> SearchVideo(const std::string& keyWord, int start, int end, SearchTag tag) {
    // Ask checks this again; testing it here first avoids building and logging an address that
    // will not be used.
    if (!IsYTDLPReady) return std::nullopt;
    const std::optional<std::string> address = SearchAddress(keyWord, tag);
    if (!address) return std::nullopt;
    LogHelper::Info("currentSearch queryUrl:{}", *address);
    return Ask<YoutubePlaylistInfo>(ListQuery(*address, start, end), true, "SearchVideo return nullptr");
}

}  // namespace RidizuZO::YoutubeDownloader
