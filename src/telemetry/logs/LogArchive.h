#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace RidizuZO::logarchive {

/// How a folder goes into an archive.
enum class Layout {
    Tree,  ///< Each file under its path relative to the folder.
    Flat,  ///< Each file under its own name at the top; of two with one name, the newer stays.
};

/// The most that an archive takes of a folder: past it the oldest files are left out, so that a folder that has
/// grown for months still makes an archive that a slow link can send.
inline constexpr std::uintmax_t SizeLimit = std::uintmax_t{64} << 20;

/// Writes a ZIP archive of every file in the folder and its sub-folders, newest first up to `limit` bytes, as each
/// file stood when packing began (a file that grows meanwhile goes in at its earlier size). The archive is replaced
/// whole, and a failure leaves none. Returns false on failure, with the reason in `error`. Any thread; it blocks.
bool Pack(const std::filesystem::path& folder, const std::filesystem::path& archive, Layout layout, std::string& error,
          std::uintmax_t limit = SizeLimit);

}  // namespace RidizuZO::logarchive
