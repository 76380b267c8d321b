#pragma once

#include <filesystem>
#include <functional>

#include "platform/scene/Routine.h"

/// The steps of start-up that put packaged data into the private folder. Each does its work only when the data is
/// missing or out of date, logs what goes wrong, and tells how it went by a flag of the data's user. Main thread.
namespace RidizuZO {

/// Unpacks the first of `YoutubeDownloader::PythonPackages` that `init` accepts, by returning 0 for its folder, and
/// sets `IsYTDLPReady`. `advance` is told of progress, in shares that add up to a half for each package.
platform::Routine InstallPythonRuntime(std::function<int(const std::filesystem::path&)> init,
                                       std::function<void(float)> advance);

/// Copies the descriptions of the DLNA renderer, giving it an identity of its own, and sets `MediaRenderer::IsReady`.
void InstallRendererFiles();

/// Unpacks the input method's dictionaries, sets `RimePlugin::RimeReady`, and starts it.
void InstallInputMethodData();

/// Entries that would leave the folder are logged and left out. Throws when the archive is damaged.
void ExtractZipWithoutOverwriting(const std::filesystem::path& zipFile, const std::filesystem::path& folder);

}  // namespace RidizuZO
