#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ConstValue.h"
#include "platform/system/Folders.h"
#include "youtube/YtDlpRecords.h"

/// The video-information tool: where its Python runtime comes from, whether it is ready, and its queries for a
/// video, a playlist, a channel or a search, each answered in the tool's own JSON form.
///
/// The tool is the system's yt-dlp program, run as a child process with no shell between: every address follows
/// "--", so none can be read as an option, and the user's configuration of the tool is not read. So the runtime
/// package, which is still looked for and unpacked at start-up, is not needed for it to be ready. Any thread; a query
/// blocks its caller until the tool has answered, at most a minute, and nothing serialises the queries.
namespace RidizuZO::YoutubeDownloader {

inline constexpr std::string_view PythonArch = "python3_arm64-android";

/// Any thread. Set at start-up; every query answers nothing while it is false.
inline std::atomic<bool> IsYTDLPReady = false;

/// Makes the tool ready, and returns 0 when it is: when the program is installed.
int InitYTDLP(const std::filesystem::path& folder);
/// The counterpart of `InitYTDLP`, which nothing needs: the tool holds nothing between queries.
int FinalizeYTDLP();

inline std::filesystem::path PythonInstallDir() {
    return folders::Private() / "python3";
}

/// A cookie file for the tool, which nothing reads or writes.
inline std::filesystem::path CookiePath() {
    return folders::Data() / "youtube_cookies.txt";
}

/// One runtime package: a ZIP and its version text.
struct PythonPackage {
    std::filesystem::path zipFile;
    std::filesystem::path versionFile;
    bool isDownloaded;  ///< Fetched into the cache, and so checked against its published SHA-256 before it is used.
    std::string url;    ///< Where the ZIP is fetched from; empty for a packaged one, or while no host is set.
    std::string descriptionUrl;  ///< Where its version text is fetched from.
};

/// In the order of preference: the one that was downloaded into the cache, then the one that came with the app.
/// Either may be missing.
std::array<PythonPackage, 2> PythonPackages();

/// Fetches a newer downloadable package and its version text into the cache, when the host has one that differs
/// from `prefsVersion`. The ZIP is kept only when its SHA-256 is the published one (the setting that the start-up
/// checks it against again); anything else is logged and dropped. A packaged one is left alone.
std::future<void> DownloadOrUpgrade(const PythonPackage& package, std::string prefsVersion);

/// The first element of a JSON array as the record, or the record's default for an empty array. Throws
/// `std::runtime_error` for a text that is not a JSON array.
template <class Record>
Record LoadJson(std::string_view json);
template <class Record>
Record LoadJsonFile(const std::filesystem::path& path);

std::optional<YtDlp::YoutubeVideoInfo> GetYoutubeVideoInfo(const std::string& videoUrl);
/// Entries `start` to `end`, counted from 1.
std::optional<YtDlp::YoutubePlaylistInfo> GetYoutubePlaylistInfo(const std::string& playlistUrl, int start, int end);
std::optional<YtDlp::YoutubePlaylistInfo> GetYoutubeChannelInfo(const std::string& channelUrl, int start, int end);
std::optional<YtDlp::YoutubePlaylistInfo> SearchVideo(const std::string& keyWord, int start, int end, SearchTag tag);

/// What a search asks the tool for: "ytsearchall:" and the words for the order by relevance alone, else the site's
/// results page with the words and the filter code; none while the site's address is not set.
std::optional<std::string> SearchAddress(const std::string& keyWord, SearchTag tag);

}  // namespace RidizuZO::YoutubeDownloader
