/*
 * Reads and writes whole files through POSIX calls, with a descriptor that closes itself on each
 * way out of a function. A failed read comes back as an absent value, whereas failed writes and
 * renames throw. WriteError takes its reason from errno, so it has to run before another call can
 * change that.
 */
#include "platform/core/FileIo.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

FileDescriptor::~FileDescriptor() {
    // -1 marks an object that owns nothing, while 0 is a valid descriptor.
    if (_descriptor >= 0) close(_descriptor);
}

bool FileDescriptor::Write(std::string_view bytes) const {
    // One call may take only part: of 10 bytes it takes 4, and the next turn offers the other 6.
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(_descriptor, bytes.data(), bytes.size()));
        if (written < 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

namespace files {
namespace {

fs::filesystem_error WriteError(const fs::path& file) {
    return {"Cannot write", file, std::error_code(errno, std::generic_category())};
}

}  // namespace

std::optional<std::string> Read(const fs::path& file) {
    const FileDescriptor input(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input) return std::nullopt;

    std::string bytes;
    std::array<char, 1 << 16> block;
    // A short read is not yet the end of the file; only a count of 0 is.
    while (const ssize_t count = TEMP_FAILURE_RETRY(read(input.Get(), block.data(), block.size()))) {
        if (count < 0) return std::nullopt;
        bytes.append(block.data(), count);
    }
    return bytes;
}

std::string FirstLine(const fs::path& file) {
    const std::string bytes = Read(file).value_or("");
    // Without a line break, find gives npos and substr keeps the whole text.
    return bytes.substr(0, bytes.find('\n'));
}

void Write(const fs::path& file, std::string_view bytes) {
    const FileDescriptor output(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!output || !output.Write(bytes)) throw WriteError(file);
}

void Replace(const fs::path& file, std::string_view bytes) {
    // No fsync: settings are written while a slider moves, and a frame must not wait for the disk. File systems
    // write the bytes before a rename that replaces a file.
    const std::string draft = file.string() + ".new";
    const FileDescriptor output(open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!output || !output.Write(bytes)) throw WriteError(file);
    // The draft lies in the same folder because a rename cannot cross file systems. Until here the
    // old file is untouched.
    fs::rename(draft, file);
}

fs::path SetAside(const fs::path& file) {
    fs::path aside = file.string() + ".damaged";
    for (int number = 2; fs::exists(aside); ++number) aside = fmt::format("{}.damaged-{}", file.string(), number);
    fs::rename(file, aside);
    return aside;
}

bool IsFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool IsFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

}  // namespace files
}  // namespace platform
