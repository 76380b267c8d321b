#pragma once

#include <array>
#include <atomic>
#include <filesystem>

#include "foundation/ConstValue.h"
#include "platform/system/Folders.h"

/// The video-information tool, which runs on a Python runtime of its own. It holds where that runtime comes from and
/// whether it is loaded.
namespace RidizuZO::YoutubeDownloader {

/// Any thread.
inline std::atomic<bool> IsYTDLPReady = false;

/// Makes the tool ready, and returns 0 when it is. The tool here is the system's yt-dlp program, run as a child
/// process with its own Python, so a folder of unpacked runtime is not needed: it is ready when the program is there.
int InitYTDLP(const std::filesystem::path& folder);

inline std::filesystem::path PythonInstallDir() {
    return folders::Private() / "python3";
}

struct PythonPackage {
    std::filesystem::path zipFile;
    std::filesystem::path versionFile;
    bool isDownloaded;
};

/// In the order of preference. Either may be missing.
inline std::array<PythonPackage, 2> PythonPackages() {
    const auto in = [](const std::filesystem::path& folder, bool isDownloaded) {
        return PythonPackage{folder / "python3_arm64-android.zip", folder / "python3_arm64-android.version",
                             isDownloaded};
    };
    return {in(ConstValue::ApplicationCachePath, true), in(folders::Assets(), false)};
}

}  // namespace RidizuZO::YoutubeDownloader
