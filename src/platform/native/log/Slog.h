#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The writer of the log file. Any thread.
///
/// Each line is in the file when its call returns, since the app quits by killing its process. Nothing here fails:
/// lines that cannot be written are lost.
namespace platform::slog {

/// The source of a line, which names it in the file.
class Logger {
public:
    explicit Logger(std::string tag) : _tag(std::move(tag)) {}

    /// Appends "DATE TIME [LEVEL] TAG/THREAD: TEXT", masked, if the filter lets it pass. Levels run from 0 (fatal)
    /// through error, warn and info to 8 (stats).
    void Write(int level, std::string_view text) const;

private:
    std::string _tag;
};

/// From now on lines go to `file`, if they pass `filter`: "all=" and the name of the least grave level to keep, or
/// "all=no". Returns false, and changes nothing, when the filter is malformed or the file cannot be opened.
bool SetOption(std::string_view filter, const std::filesystem::path& file);

/// Closes the file and forgets the keywords.
void Terminate();

/// Later lines carry `replacement` wherever `keyword` occurs.
void SetKeyword(std::string keyword, std::string replacement);

/// The text as the file would hold it: without the user part of any address, and with keywords replaced.
std::string Mask(std::string_view text);

/// The callers of this function, one to a line, by name where the program exports one and else by module and offset.
std::string StackTrace();

}  // namespace platform::slog
