#pragma once

#include <filesystem>

#include <fmt/format.h>

#include "support/Files.h"

namespace bench {

/// A storage of `files` videos, ten to a folder, which take no room on the disk.
inline void Populate(const std::filesystem::path& storage, int files) {
    for (int index = 0; index < files; ++index) {
        const auto file = storage / fmt::format("Series {}/Season {}/Episode {}.mp4", index / 500, index / 10, index);
        test::WriteFile(file, "");
        std::filesystem::resize_file(file, 1 << 20);
    }
}

}  // namespace bench
