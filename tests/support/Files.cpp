/*
 * Gives tests scratch folders, whole-file reading and writing, shell commands and polling. Ffmpeg
 * runs through Shell and quotes only its output path, so a caller's arguments reach the shell as
 * they are and may use its variables. Failures come out as exceptions, except that Eventually
 * returns false.
 */
#include "support/Files.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

namespace test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string name = fs::temp_directory_path() / "zorvix-XXXXXX";
    // mkdtemp replaces the six X's inside `name` itself, so the real path is known only after this
    // call.
    if (!mkdtemp(name.data())) throw std::runtime_error("Cannot make a temporary folder");
    _path = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("Cannot read " + file.string());
    return {std::istreambuf_iterator<char>(stream), {}};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    if (!(std::ofstream(file, std::ios::binary) << bytes)) throw std::runtime_error("Cannot write " + file.string());
}

std::string Quote(std::string_view text) {
    std::string word = "'";
    // Nothing can be escaped within single quotes, so a quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) word += c == '\'' ? std::string(R"('\'')") : std::string(1, c);
    return word + "'";
}

std::string Shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("Cannot start: " + command);
    std::string output;
    std::array<char, 65536> block{};
    while (size_t count = fread(block.data(), 1, block.size(), pipe)) output.append(block.data(), count);
    if (pclose(pipe) != 0) throw std::runtime_error(fmt::format("Failed: {}\n{}", command, output));
    return output;
}

fs::path Ffmpeg(const std::string& arguments, const fs::path& output) {
    fs::create_directories(output.parent_path());
    Shell(fmt::format("ffmpeg -nostdin -loglevel error -y {} {} 2>&1", arguments, Quote(output.native())));
    return output;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tried before the deadline is checked, so it runs at least once even with no
    // patience.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test
