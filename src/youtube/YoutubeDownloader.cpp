#include "youtube/YoutubeDownloader.h"

#include <cstdlib>

#include <unistd.h>

#include "foundation/LogHelper.h"
#include "platform/core/Strings.h"

namespace RidizuZO::YoutubeDownloader {
namespace {

/// The program's path, found on PATH as a shell would.
std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder : platform::strings::Split(path ? path : "/usr/bin:/bin", ":")) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace

int InitYTDLP(const std::filesystem::path& /*folder*/) {
    if (const auto program = FindProgram("yt-dlp")) {
        LogHelper::Info("yt-dlp is ready: {}", program->string());
        return 0;
    }
    LogHelper::Warning("yt-dlp is not installed");
    return -1;
}

}  // namespace RidizuZO::YoutubeDownloader
