/*
 * Reads a ZIP file through libzip and unpacks its entries one at a time. The archive handle lives
 * as long as the object and is released with zip_discard, which closes it without writing anything
 * back. Extract vets the entry's name, then has Read load the whole entry into memory before the
 * file is written.
 */
#include "platform/system/ZipArchive.h"

#include <array>
#include <stdexcept>

#include <zip.h>

#include "platform/core/FileIo.h"

namespace platform {

namespace fs = std::filesystem;

ZipArchive::ZipArchive(const fs::path& file) : _archive(zip_open(file.c_str(), ZIP_RDONLY, nullptr), zip_discard) {
    if (!_archive) throw std::runtime_error(file.string() + " cannot be read as a ZIP archive");
}

std::size_t ZipArchive::EntryCount() const {
    return zip_get_num_entries(_archive.get(), 0);
}

std::string ZipArchive::EntryName(std::size_t index) const {
    const char* name = zip_get_name(_archive.get(), index, 0);
    if (!name) throw std::runtime_error(zip_strerror(_archive.get()));
    return name;
}

bool ZipArchive::Extract(std::size_t index, const fs::path& folder, Existing existing) const {
    // Normalizing folds inner dots first, so "a/../../b" becomes "../b" and is refused by its
    // first component, while "a/../b" becomes "b" and passes.
    const fs::path name = fs::path(EntryName(index)).lexically_normal();
    if (name.empty() || name.is_absolute() || *name.begin() == "..") return false;

    const fs::path target = folder / name;
    fs::create_directories(target.parent_path());
    // A folder entry such as "a/b/" has no filename, and its parent path is "a/b", so the line
    // above has already made it.
    if (target.has_filename() && (existing == Existing::Overwrite || !fs::exists(target))) {
        files::Write(target, Read(index));
    }
    return true;
}

std::string ZipArchive::Read(std::size_t index) const {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(_archive.get(), index, 0),
                                                                   zip_fclose);
    if (!entry) throw std::runtime_error(zip_strerror(_archive.get()));

    std::string bytes;
    std::array<char, 1 << 16> block;
    // A count of 0 is the end of the entry; an error is negative, so it enters the body and is
    // thrown there.
    while (const zip_int64_t count = zip_fread(entry.get(), block.data(), block.size())) {
        if (count < 0) throw std::runtime_error(zip_file_strerror(entry.get()));
        bytes.append(block.data(), count);
    }
    return bytes;
}

}  // namespace platform
