#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Prelude.h"

/// HelperScript is the app's library of stateless helpers, one header to a topic. These are the app's folders, marker
/// files and the pieces of paths. Any thread. Failures of the file system are thrown.
namespace RidizuZO::HelperScript {

std::string GetPersistentDataPath();
std::string GetThumbnailFolderPath();

/// The root of the shared storage.
std::string GetHomeDirectory();

constexpr char GetDirectorySplit() {
    return '/';
}

/// These three make their folder when it is missing. The last only logs when it cannot.
std::string GetLogFolderPath();
std::string GetDumpFolderPath();
std::string GetYouTubeUserPath();

/// The credentials file of older versions, in a folder that is made when missing.
std::string GetKeyFilePath();

/// The system folders of the shared storage, each with a '/' at its end.
std::vector<std::string> AndroidExcludeDirectorys();

/// Whether the scan leaves this path alone, because it lies in one of those folders.
bool JudgeNeedSkip(std::string_view path);

/// What follows the last '/' or '\', or else the whole path.
std::string ConvertPathToFile(std::string_view path);

/// What follows the last '/', or else nothing.
std::string GetFileNameOfPathWithSuffix(std::string_view path);

/// What follows the last '.', or else nothing.
std::string GetFileExtension(std::string_view path);

/// Whether `parent` and a '/' occur anywhere in `path`.
bool IsChildPath(std::string_view parent, std::string_view path);

std::string RemovePrefix(std::string_view input, std::string_view prefix);

struct UsbPath {
    std::string firstPart;  ///< The volume; empty when the path does not start with '/'.
    std::string rest;       ///< From the '/' after the volume on.
};
UsbPath SplitUSBPath(std::string_view path);

/// "Volume_2" is {"Volume", 2}. Any other form is logged as an error and has the number 0.
struct NumberedName {
    std::string prefix;
    int number = 0;
};
NumberedName ExtractNumberAndPrefix(std::string_view input);

/// The key of a folder on the PC server is these four, joined by "&&".
struct QuillcastFolderKey {
    std::string ip;
    std::string id;
    std::string quillcastType;
    std::string localfsPath;
};

/// Throws std::invalid_argument for any other text.
QuillcastFolderKey ParseDirectoryInfo(std::string_view key);

/// The IPv4 address that follows "//". Logs an error when there is none.
std::optional<std::string> ExtractIPAddress(std::string_view url);

/// The media server that holds a DLNA folder.
std::string GetDlnaDirDeviceURL(std::string_view address);

/// Makes an empty file, unless there is one.
void CreateFile(const std::string& folder, const std::string& name);
void DeleteFile(const std::string& folder, const std::string& name);

/// Deletes, along each branch below `folder`, the first file of this name. Links to folders are not followed.
void DeleteFileInALLChildPath(const std::string& folder, const std::string& name);

}  // namespace RidizuZO::HelperScript
