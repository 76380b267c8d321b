#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

struct zip;

namespace platform {

/// A ZIP file that is open for reading, on one thread at a time. A damaged one throws std::runtime_error.
class ZipArchive {
public:
    enum class Existing { Keep, Overwrite };

    explicit ZipArchive(const std::filesystem::path& file);

    std::size_t EntryCount() const;
    std::string EntryName(std::size_t index) const;

    /// Unpacks one entry, a file or a folder, below `folder`. False, with nothing written, when its name leads out of
    /// that folder. No entry ever becomes a link.
    [[nodiscard]] bool Extract(std::size_t index, const std::filesystem::path& folder, Existing existing) const;

private:
    std::string Read(std::size_t index) const;

    std::unique_ptr<zip, void (*)(zip*)> _archive;
};

}  // namespace platform
