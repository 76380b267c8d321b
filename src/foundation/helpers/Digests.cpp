/*
 * Produces upper-case MD5 and SHA-256 text, and a fingerprint of a folder. The fingerprint hashes
 * a listing of relative paths and sizes, so a change of content that keeps a file's size goes
 * unnoticed.
 */
#include "foundation/helpers/Digests.h"

#include <filesystem>
#include <map>

#include "foundation/LogHelper.h"
#include "platform/core/Crypto.h"
#include "platform/core/Strings.h"

namespace RidizuZO::HelperScript {
namespace {

bool IsUserData(std::string_view path) {
    // Skipping a ".userdb" directory does not stop the iterator from entering it, so its contents
    // are matched separately.
    return path.ends_with(".userdb") || strings::Contains(path, ".userdb/") || path.ends_with("user.yaml");
}

}  // namespace

std::string GetMD5String(std::string_view text) {
    return strings::ToUpper(crypto::ToHex(crypto::Md5(text), "-"));
}

std::string ComputeSHA256OfString(std::string_view text) {
    return strings::ToUpper(crypto::ToHex(crypto::Sha256(text)));
}

std::optional<std::string> ComputeStructureHashForFolder(const std::string& folder) try {
    // Directory iteration has no fixed order; the sorted map makes equal folders give equal
    // digests.
    std::map<std::string, std::string> sizes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(folder);
        if (!IsUserData(path)) sizes[path] = entry.is_directory() ? "" : fmt::format("{}|", entry.file_size());
    }
    std::string structure;
    // A five-byte file "a" adds "a|5|", a directory "b" adds "b|".
    for (const auto& [path, size] : sizes) structure += fmt::format("{}|{}", path, size);
    return ComputeSHA256OfString(structure);
} catch (const std::filesystem::filesystem_error& error) {
    LogHelper::Error("SHA 256 An error occurred: {}", error.what());
    return std::nullopt;
}

}  // namespace RidizuZO::HelperScript
