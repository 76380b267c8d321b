#pragma once

#include <filesystem>

#include "foundation/Prelude.h"
#include "platform/system/Folders.h"

/// The input method for Chinese, Japanese and Korean. It holds where its data is, and whether start-up has put that
/// in place. Main thread.
namespace RidizuZO::RimePlugin {

inline std::filesystem::path sourceZipFile() {
    return folders::Assets() / "rime.zip";
}

inline std::filesystem::path rimePath() {
    return folders::Private() / "rime";
}

inline bool RimeReady = false;
inline bool RimeStartUpSuccess = false;

/// The folder that it was started on; empty before that.
inline std::filesystem::path DataFolder;

inline void RimeStartUp(const std::filesystem::path& folder) {
    DataFolder = folder;
}

}  // namespace RidizuZO::RimePlugin
