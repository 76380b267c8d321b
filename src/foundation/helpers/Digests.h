#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Digests in the forms that file names and packages carry. Any thread.
namespace RidizuZO::HelperScript {

/// Upper-case pairs of digits, joined by '-'.
std::string GetMD5String(std::string_view text);

/// 64 upper-case digits.
std::string ComputeSHA256OfString(std::string_view text);

/// A digest of the names and sizes of everything below a folder, in byte order of the names, except the files that
/// the input method writes as the user types. Absent, and logged, when the folder cannot be read.
std::optional<std::string> ComputeStructureHashForFolder(const std::string& folder);

}  // namespace RidizuZO::HelperScript
