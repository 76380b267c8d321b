#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

/// Files, outside programs and waiting: what tests and benchmarks of every layer need.
namespace test {

/// A new, empty folder that goes with everything in it when this object does.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

std::string ReadFile(const std::filesystem::path& file);

/// Makes the folders on the way.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// One shell word that stands for `text`.
std::string Quote(std::string_view text);

/// Runs a shell command and returns what it printed. Throws when it fails.
std::string Shell(const std::string& command);

/// Runs `ffmpeg ARGUMENTS OUTPUT` quietly, makes the folders on the way, and returns `output`.
std::filesystem::path Ffmpeg(const std::string& arguments, const std::filesystem::path& output);

/// Polls until the condition holds; false when it never did. The patience is long because machines can be busy.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition,
                              std::chrono::seconds patience = std::chrono::seconds(60));

}  // namespace test
