/*
 * Brings two packaged configuration files into the data folder and hands back the paths of the
 * copies. A copy carries a stamp near its top, and one whose stamp matches the current version or
 * system is left alone, so edits further down survive. On a mismatch the old copy is deleted first
 * and a newly stamped one is written. The path comes back even when reading or writing failed, so
 * a caller can't take it as proof that the file exists.
 */
#include "playback/player/PlayerConfigFiles.h"

#include <sys/utsname.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/system/Folders.h"

namespace RidizuZO::PlayerConfigFiles {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view VersionMark = "system-version";

// Turns a filesystem error into a logged false. An exception of another type still reaches the
// caller.
bool Write(const fs::path& file, std::string_view text) {
    try {
        files::Replace(file, text);
        return true;
    } catch (const fs::filesystem_error& error) {
        LogHelper::Warning("VideoPlayerCtrl cannot write {}: {}", file.string(), error.what());
        return false;
    }
}

std::string SystemVersion() {
    // Zeroed, so that the fields read as empty strings should `uname` fail.
    utsname system{};
    uname(&system);
    // Two hyphens would end the XML comment that this stands in.
    const auto text = fmt::format("{}-{} {}", HelperScript::GetVersionCode(), system.sysname, system.release);
    return strings::ReplaceAll(text, "--", "-");
}

// The first line with the mark decides, and it must match in full. `resize` cuts the text to five
// lines or pads a shorter one with empty lines, so the packaged file has to carry its mark within
// the first five.
bool IsMarked(std::string_view config, std::string_view systemLine) {
    constexpr std::size_t HeadLines = 5;
    std::vector<std::string> head = strings::Split(config, "\n");
    head.resize(HeadLines);
    const auto mark = std::ranges::find_if(head, [](const auto& line) { return strings::Contains(line, VersionMark); });
    return mark != head.end() && *mark == systemLine;
}

void DeleteFontCaches() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folders::Data(), error)) {
        // The extension starts at the last dot, so "ab12-le64.cache-7" gives ".cache-7", and the
        // prefix fits whatever number follows.
        if (entry.path().extension().string().starts_with(".cache-") && fs::remove(entry.path(), error)) {
            LogHelper::Info("VideoPlayerCtrl old font cache file has been deleted");
        }
    }
}

/// Marks the packaged file with the system, and has fontconfig keep its caches in the data folder.
std::string Localize(std::string_view packaged, const std::string& systemLine) {
    // The ampersand goes first. Done second, it would also escape the ampersand that the
    // replacement for the less-than sign brings in.
    const auto folder = strings::ReplaceAll(strings::ReplaceAll(folders::Data().string(), "&", "&amp;"), "<", "&lt;");
    const std::string cacheLine = "<cachedir>" + folder + "</cachedir>";
    std::vector<std::string> lines = strings::Split(packaged, "\n");
    // Ends at the first cachedir line, so the mark must stand above that line to be replaced.
    for (std::string& line : lines) {
        if (strings::Contains(line, VersionMark)) line = systemLine;
        if (strings::Contains(line, "<cachedir>")) {
            line = cacheLine;
            return fmt::format("{}", fmt::join(lines, "\n"));
        }
    }
    // Without a line of its own, the folder goes in before the end.
    const auto end = std::ranges::find_if(
        lines.rbegin(), lines.rend(), [](const std::string& line) { return strings::Contains(line, "</fontconfig>"); });
    // Searched from the back, so the last closing tag is found. Its whole line is replaced, hence
    // the tag is written again.
    if (end != lines.rend()) *end = cacheLine + "\n</fontconfig>";
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace

std::string UpdateConfigFiles() {
    const fs::path target = folders::Data() / "libzorvix.conf";
    const std::string versionLine = "# version=" + HelperScript::GetVersionCode();
    if (const auto existing = files::Read(target)) {
        const std::string firstLine = existing->substr(0, existing->find('\n'));
        LogHelper::Info("VideoPlayerCtrl Conf File Exist");
        LogHelper::Info("VideoPlayerCtrl Conf File Version:{}", firstLine);
        if (firstLine == versionLine) {
            LogHelper::Info("VideoPlayerCtrl Skip Conf File Override");
            return target;
        }
        LogHelper::Info("VideoPlayerCtrl Delete Old Conf File");
        std::error_code ignored;
        fs::remove(target, ignored);
    }
    const auto packaged = files::Read(folders::Assets() / target.filename());
    // The stamp becomes the first line, where the check above looks for it on the next call.
    const bool isCopied = packaged && Write(target, versionLine + "\n" + *packaged);
    LogHelper::Info("VideoPlayerCtrl Read Conf File {}", isCopied ? "Success" : "Failed");
    return target;
}

std::string UpdateFontConfig() {
    const fs::path target = folders::Data() / "fonts.conf";
    // Includes the app's version code, so an app update renews the file just as a system update
    // does.
    const std::string version = SystemVersion();
    const std::string systemLine = fmt::format("<!-- {}='{}' -->", VersionMark, version);
    if (const auto existing = files::Read(target)) {
        if (IsMarked(*existing, systemLine)) {
            LogHelper::Info("VideoPlayerCtrl fonts.conf cache check sys-version('{}') has not changed", version);
            return target;
        }
        LogHelper::Info("VideoPlayerCtrl fonts.conf reset cache, new sys ver('{}')", version);
        DeleteFontCaches();
        std::error_code ignored;
        fs::remove(target, ignored);  // A stale one is no better than none.
    }
    const auto packaged = files::Read(folders::Assets() / target.filename());
    const bool isCopied = packaged && Write(target, Localize(*packaged, systemLine));
    LogHelper::Info("VideoPlayerCtrl Read Fonts Conf File {}", isCopied ? "Success" : "Failed");
    return target;
}

}  // namespace RidizuZO::PlayerConfigFiles
