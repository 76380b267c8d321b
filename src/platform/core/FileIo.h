#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// Owns an open file, pipe or socket.
class FileDescriptor {
public:
    /// Takes what `open` or `socket` returned, failure included.
    explicit FileDescriptor(int descriptor = -1) : _descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }
    ~FileDescriptor();

    int Get() const { return _descriptor; }
    explicit operator bool() const { return _descriptor >= 0; }

    /// Writes every byte, however many calls that takes. On failure errno says why.
    [[nodiscard]] bool Write(std::string_view bytes) const;

private:
    int _descriptor;
};

/// Whole files at a time. Writing throws std::filesystem::filesystem_error when it fails.
namespace files {

/// Absent when the file is missing or cannot be read.
std::optional<std::string> Read(const std::filesystem::path& file);

/// The first line of a small file, such as those of /sys; empty when it cannot be read.
std::string FirstLine(const std::filesystem::path& file);

void Write(const std::filesystem::path& file, std::string_view bytes);

/// Writes a file that only its owner can read. Whenever the process dies, it holds all the old bytes or all the new.
void Replace(const std::filesystem::path& file, std::string_view bytes);

/// Renames a damaged file to a name that is free ("NAME.damaged", "NAME.damaged-2" ...) and returns that.
std::filesystem::path SetAside(const std::filesystem::path& file);

/// These follow links, and say false where std::filesystem would throw.
bool IsFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

}  // namespace files
}  // namespace platform
