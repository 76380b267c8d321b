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

/// Loads the runtime in a folder, and returns 0 if it did. This program embeds no interpreter, so it loads none.
inline int InitYTDLP(const std::filesystem::path& /*folder*/) {
    return -1;
}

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
