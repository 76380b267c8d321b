/*
 * Builds the paths of the app's folders and takes paths, names and keys apart as plain text. The
 * getters start from the platform's folders, and those that go through Made create the folder
 * before they return its path. The functions that split text do not look at the disk, so a path
 * given to them need not exist.
 */
#include "foundation/helpers/Paths.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "foundation/LogHelper.h"
#include "platform/core/FileIo.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"
#include "platform/system/Folders.h"

namespace RidizuZO::HelperScript {
namespace {

namespace fs = std::filesystem;

fs::path Made(fs::path folder) {
    fs::create_directories(folder);
    return folder;
}

std::string AfterLast(std::string_view text, char mark) {
    const std::size_t at = text.rfind(mark);
    // Without the test, npos + 1 would wrap to 0 and a text without the mark would come back
    // whole. ConvertPathToFile relies on just that wrap.
    return at == std::string_view::npos ? "" : std::string(text.substr(at + 1));
}

}  // namespace

std::string GetPersistentDataPath() {
    return folders::Data();
}

std::string GetThumbnailFolderPath() {
    return folders::Cache();
}

std::string GetHomeDirectory() {
    return folders::Storage();
}

std::string GetLogFolderPath() {
    return Made(folders::Data() / "Log");
}

std::string GetDumpFolderPath() {
    return Made(GetLogFolderPath() + "/Dump");
}

std::string GetYouTubeUserPath() {
    const fs::path folder = folders::Data() / "YouTubeUser";
    std::error_code error;
    // With an error code this call does not throw for a file system error, so the path is returned
    // even when the folder could not be made.
    fs::create_directories(folder, error);
    if (error) LogHelper::Error("An error occurred while GetYouTubeUserPath: {}", error.message());
    return folder;
}

std::string GetKeyFilePath() {
    return Made(folders::Private() / "app_keystore") / "file";
}

std::vector<std::string> AndroidExcludeDirectorys() {
    std::vector<std::string> excluded;
    // The '/' at the end keeps the text match in JudgeNeedSkip from taking "DCIM2/" for "DCIM/".
    for (const char* name : {"Alarms/", "Android/", "DCIM/", "Notifications/", "Oculus/", "Ringtones/"}) {
        excluded.push_back(folders::Storage() / name);
    }
    return excluded;
}

bool JudgeNeedSkip(std::string_view path) {
    return std::ranges::any_of(AndroidExcludeDirectorys(),
                               [path](const std::string& folder) { return strings::Contains(path, folder); });
}

std::string ConvertPathToFile(std::string_view path) {
    return std::string(path.substr(path.find_last_of("/\\") + 1));
}

std::string GetFileNameOfPathWithSuffix(std::string_view path) {
    return AfterLast(path, '/');
}

std::string GetFileExtension(std::string_view path) {
    return AfterLast(path, '.');
}

bool IsChildPath(std::string_view parent, std::string_view path) {
    return strings::Contains(path, std::string(parent) + '/');
}

std::string RemovePrefix(std::string_view input, std::string_view prefix) {
    return std::string(input.substr(input.starts_with(prefix) ? prefix.size() : 0));
}

UsbPath SplitUSBPath(std::string_view path) {
    if (!path.starts_with('/')) return {.rest = std::string(path)};
    // "/Volume_2/Films" splits into "Volume_2" and "/Films". For "/Volume_2" the search gives
    // npos, and the cap at the size makes the rest empty where substr would otherwise throw.
    const std::size_t end = std::min(path.find('/', 1), path.size());
    return {std::string(path.substr(1, end - 1)), std::string(path.substr(end))};
}

NumberedName ExtractNumberAndPrefix(std::string_view input) {
    static const Pattern suffix(R"(_(\d+)$)");
    const auto match = suffix.Find(input);
    const auto number = match ? strings::Parse<int>((*match)[1]) : std::nullopt;
    if (!number) LogHelper::Error("ExtractNumberAndPrefix Exception:{}", input);
    // "A_1_22" gives {"A_1", 22}, as only the digits at the very end count. Without a match the
    // whole input becomes the prefix.
    return {std::string(input.substr(0, match ? match->Begin() : 0)), number.value_or(0)};
}

QuillcastFolderKey ParseDirectoryInfo(std::string_view key) {
    // The first three fields can be neither empty nor contain '&'. The last takes whatever
    // remains, so "h&&7&&t&&/a&&b" ends with the path "/a&&b".
    static const Pattern syntax("^([^&]+)&&([^&]+)&&([^&]+)&&(.*)$");
    const auto match = syntax.Find(key);
    if (!match) throw std::invalid_argument(fmt::format("The input string is not in the correct format: {}", key));
    return {(*match)[1], (*match)[2], (*match)[3], (*match)[4]};
}

std::optional<std::string> ExtractIPAddress(std::string_view url) {
    static const Pattern address(R"((?<=//)\d+\.\d+\.\d+\.\d+)");
    if (const auto match = address.Find(url)) return (*match)[0];
    LogHelper::Error("ExtractIPAddress failed:{}", url);
    return std::nullopt;
}

std::string GetDlnaDirDeviceURL(std::string_view address) {
    return std::string(address.substr(0, address.find('\\')));
}

void CreateFile(const std::string& folder, const std::string& name) {
    const std::string file = folder + '/' + name;
    if (files::IsFile(file)) return LogHelper::Debug("{}already exists", name);
    files::Write(file, "");
}

void DeleteFile(const std::string& folder, const std::string& name) {
    const std::string file = folder + '/' + name;
    if (!files::IsFile(file)) return LogHelper::Warning("{} does not exist", name);
    fs::remove(file);
}

void DeleteFileInALLChildPath(const std::string& folder, const std::string& name) {
    for (const auto& child : fs::directory_iterator(folder)) {
        // The link test is needed because is_directory follows links, and a link back to a parent
        // could keep the recursion going.
        if (child.is_symlink() || !child.is_directory()) continue;
        if (const fs::path file = child.path() / name; files::IsFile(file)) {
            fs::remove(file);
        } else {
            // Only a child without the file is searched further: once a/name is deleted, a/b/name
            // stays.
            DeleteFileInALLChildPath(child.path(), name);
        }
    }
}

}  // namespace RidizuZO::HelperScript
