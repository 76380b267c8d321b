/*
 * Puts packaged data into place for the Python runtime, the casting renderer and the input method.
 * Each installer first asks whether its data is already there, by a version, by the files present
 * or by a hash, and then fills the gap from a ZIP archive or the app's assets. The outcome goes
 * into a flag that other code reads, so an expected failure leaves a feature off while start-up
 * goes on. Unpacking goes through one helper that logs a refused entry and carries on with the
 * rest.
 */
#include "shell/startup/RuntimeData.h"

#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Digests.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/core/Crypto.h"
#include "platform/core/FileIo.h"
#include "platform/system/Folders.h"
#include "platform/system/ZipArchive.h"
#include "shell/startup/AppFiles.h"
#include "textentry/RimePlugin.h"
#include "youtube/YoutubeDownloader.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;

constexpr float RuntimeShare = 0.5f;

std::string ReadOrThrow(const fs::path& file) {
    auto bytes = files::Read(file);
    if (!bytes) throw std::runtime_error(file.string() + " cannot be read");
    return std::move(*bytes);
}

void Extract(const ZipArchive& archive, std::size_t index, const fs::path& folder, ZipArchive::Existing existing) {
    if (!archive.Extract(index, folder, existing)) {
        LogHelper::Error("Refused the ZIP entry {}, which leaves its folder", archive.EntryName(index));
    }
}

/// Absent for a package that is missing, or is downloaded and not the one that the settings name: it is code.
std::optional<std::string> ReadTrustedZip(const YoutubeDownloader::PythonPackage& package) {
    auto zip = files::Read(package.zipFile);
    // A package not marked as downloaded is returned without a digest check, and a failed read
    // passes on its empty result.
    if (!zip || !package.isDownloaded) return zip;
    const std::string digest = HelperScript::ComputeSHA256OfString(*zip);
    if (strings::EqualsIgnoreCase(digest, PlayerPrefsSetting::GetPythonPackageSHA256())) return zip;
    LogHelper::Warning("Ignoring the downloaded python package, whose SHA-256 is {}", digest);
    return std::nullopt;
}

Routine UnpackRuntime(fs::path zipFile, fs::path folder, std::function<void(float)> advance) {
    LogHelper::Warning("Extracting python zip...");
    if (HelperScript::GetDeviceInfo() != "Quest") {
        ExtractZipWithoutOverwriting(zipFile, folder);
        co_return advance(RuntimeShare);
    }
    // The slowest headset would stand still for seconds.
    const ZipArchive archive(zipFile);
    for (std::size_t index = 0; index < archive.EntryCount(); ++index) {
        Extract(archive, index, folder, ZipArchive::Existing::Overwrite);
        // An archive of 200 entries moves the bar by 0.0025 per frame. An empty one skips the
        // loop, so the division never meets zero.
        advance(RuntimeShare / static_cast<float>(archive.EntryCount()));
        co_await NextFrame();
    }
}

std::string WithIdentity(const std::string& description) {
    pugi::xml_document document;
    const bool isXml = document.load_buffer(description.data(), description.size());
    const pugi::xml_node device = document.select_node("//*[local-name()='device']").node();
    // The query goes by local name, so a prefixed element such as d:device matches too. Absent
    // nodes are null in pugixml, and set() on them returns false, so a missing UDN or friendlyName
    // ends in the throw.
    if (!isXml || !device.child("UDN").text().set(("uuid:" + crypto::NewUuid()).c_str()) ||
        !device.child("friendlyName").text().set(MediaRenderer::DeviceName)) {
        throw std::runtime_error("description.xml describes no device");
    }
    std::ostringstream text;
    document.save(text);
    return text.str();
}

}  // namespace

void ExtractZipWithoutOverwriting(const fs::path& zipFile, const fs::path& folder) {
    const ZipArchive archive(zipFile);
    for (std::size_t index = 0; index < archive.EntryCount(); ++index) {
        Extract(archive, index, folder, ZipArchive::Existing::Keep);
    }
}

Routine InstallPythonRuntime(std::function<int(const fs::path&)> init, std::function<void(float)> advance) {
    const fs::path folder = YoutubeDownloader::PythonInstallDir();
    const std::string installed = PlayerPrefsSetting::GetPythonVersion();
    // The folder's presence stands for a complete installation. That holds because a failed
    // attempt deletes the folder before the loop goes on.
    bool isInstalledWhole = files::IsFolder(folder);

    for (const auto& package : YoutubeDownloader::PythonPackages()) {
        const auto version = files::Read(package.versionFile);
        // A missing version file gives an empty optional, which equals no string. After a failed
        // attempt isInstalledWhole is false, so a later package cannot take this short way.
        if (version == installed && isInstalledWhole) {
            LogHelper::Warning("Loading python package: {}", installed);
            YoutubeDownloader::IsYTDLPReady = init(folder) == 0;
            co_return advance(RuntimeShare);
        }
        const auto zip = version ? ReadTrustedZip(package) : std::nullopt;
        if (!zip) continue;

        LogHelper::Warning("Upgrading python: {} => {}", installed, *version);
        isInstalledWhole = false;
        DirectorySafeDelete(folder);
        DirectorySafeCreate(folder);
        try {
            // Writes the bytes already in memory, so what is unpacked is what ReadTrustedZip
            // returned, even if the source file changes meanwhile.
            files::Write(folder / package.zipFile.filename(), *zip);
            co_await UnpackRuntime(folder / package.zipFile.filename(), folder, advance);
            YoutubeDownloader::IsYTDLPReady = init(folder) == 0;
        } catch (const std::runtime_error& error) {
            LogHelper::Error("Unpacking the python package failed: {}", error.what());
        }
        if (YoutubeDownloader::IsYTDLPReady) {
            LogHelper::Warning("Upgrade python package successfully: {} => {}", installed, *version);
            // Recorded last, once init has accepted the folder, so an interrupted upgrade leaves
            // the older version in the settings.
            co_return PlayerPrefsSetting::SetPythonVersion(*version);
        }
        // The next start must not take what is left for the version that the settings name.
        DirectorySafeDelete(folder);
    }
}

void InstallRendererFiles() try {
    const fs::path folder = MediaRenderer::DescriptionInstallDir();
    if (!DirectorySafeCreate(folder)) return;
    for (const std::string_view name :
         {"description.xml", "AVTransportSCPD.xml", "ConnectionManagerSCPD.xml", "RenderingControlSCPD.xml"}) {
        // An existing file is kept, so the identifier that WithIdentity once drew stays the same
        // from one start to the next.
        if (files::IsFile(folder / name)) continue;
        const std::string packaged = ReadOrThrow(folders::Assets() / "MediaRenderer" / name);
        files::Replace(folder / name, name == "description.xml" ? WithIdentity(packaged) : packaged);
    }
    MediaRenderer::IsReady = true;
} catch (const std::runtime_error& error) {
    LogHelper::Warning("Casting is off: {}", error.what());
}

void InstallInputMethodData() try {
    const fs::path folder = RimePlugin::rimePath();
    if (!DirectorySafeCreate(folder)) return;

    const auto hash = HelperScript::ComputeStructureHashForFolder(folder);
    LogHelper::Info("Combined SHA-256: {}", hash.value_or(""));
    // A folder that yields no hash is treated like one with the wrong hash, and is unpacked anew.
    if (hash && strings::EqualsIgnoreCase(*hash, HelperScript::expectedRimeSHA)) {
        LogHelper::Info("Target folder already contains correct files. Skipping download and unzip.");
    } else {
        DirectorySafeDelete(folder);
        // Unpacked into the parent, so the archive has to carry the folder itself as its top
        // level.
        ExtractZipWithoutOverwriting(RimePlugin::sourceZipFile(), folder.parent_path());
        LogHelper::Info("Successfully downloaded and unzipped rime folder.");
    }
    RimePlugin::RimeReady = true;
    RimePlugin::RimeStartUpSuccess = RimePlugin::RimeStartUp(folder);
} catch (const std::runtime_error& error) {
    LogHelper::Error("Failed to download ZIP: {}", error.what());
}

}  // namespace RidizuZO
