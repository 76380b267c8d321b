/*
 * Appends masked, timestamped lines to one log file and renders stack traces as text. All loggers
 * share a single state behind one mutex: the open file, the highest level kept and the keywords to
 * replace. A line is masked first, then checked against the level and written under the lock.
 * Until SetOption succeeds, and again after Terminate, the level is -1 and each line is dropped.
 */
#include "platform/native/log/Slog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "platform/core/FileIo.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"
#include "platform/core/Ticks.h"
#include "platform/core/Utf8.h"

namespace platform::slog {
namespace {

/// By level, from -1.
constexpr auto LevelNames =
    std::to_array<std::string_view>({"no", "fatal", "error", "warn", "info", "status", "v", "debug", "trace", "stats"});

// Equal lengths fall back to alphabetical order, since the map would take two keywords that
// compare as equal for the same key.
struct LongestFirst {
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    }
};

struct State {
    std::mutex lock;  // Guards the rest.
    FileDescriptor file;
    int maxLevel = -1;
    std::map<std::string, std::string, LongestFirst> keywords;  // So that a word inside another does not break it up.

    // Credentials stand in addresses unescaped. So after "user:" everything up to the last '@' of the address goes,
    // slashes and blanks too, unless what follows the colon is a port.
    const Pattern userPart{R"((?i)(?:smb://v\d+/|://)\K(?:[^/:@\n]*:(?!\d{1,5}(?:[/\s]|$))(?:(?!://).)*@|[^/\s]*@))"};
};

/// Never destroyed, since other threads may log while the process ends.
State& TheState() {
    static State* const state = std::make_unique<State>().release();
    return *state;
}

// Falls back in steps: the bare address if no module holds it, module and offset if no symbol is
// known, the raw symbol if it cannot be demangled.
std::string DescribeFrame(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return fmt::to_string(address);
    if (!info.dli_sname) {
        const auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
        return fmt::format("{}+{:#x}", std::filesystem::path(info.dli_fname).filename().string(), offset);
    }
    // The demangler allocates its result with malloc, hence std::free, and returns null for names
    // that are not mangled C++, such as those of C functions.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr), std::free);
    return readable ? readable.get() : info.dli_sname;
}

}  // namespace

// Mask takes the same non-recursive mutex, so it must run before the lock here; calling it inside
// would deadlock.
void Logger::Write(int level, std::string_view text) const {
    const std::string masked = Mask(text);
    const Ticks now = ticks::LocalNow();

    State& state = TheState();
    std::scoped_lock lock(state.lock);
    // Also keeps the index into LevelNames valid: maxLevel is at most 8, so level + 1 stays within
    // 1 to 9.
    if (level < 0 || level > state.maxLevel) return;
    std::ignore = state.file.Write(fmt::format("{}.{:03} [{}] {}/{}: {}\n", ticks::Format(now),
                                               now % ticks::PerSecond / ticks::PerMillisecond, LevelNames[level + 1],
                                               _tag, gettid(), masked));
}

bool SetOption(std::string_view filter, const std::filesystem::path& file) {
    const auto level = std::ranges::find(LevelNames, filter, [](auto name) { return fmt::format("all={}", name); });
    if (level == LevelNames.end()) return false;
    FileDescriptor output(open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!output) return false;

    State& state = TheState();
    std::scoped_lock lock(state.lock);
    state.file = std::move(output);
    // Names start at level -1, so "all=warn" is found at index 3 and gives 2, while "all=no" gives
    // -1.
    state.maxLevel = static_cast<int>(level - LevelNames.begin()) - 1;
    return true;
}

void Terminate() {
    State& state = TheState();
    std::scoped_lock lock(state.lock);
    state.file = FileDescriptor();
    state.maxLevel = -1;
    state.keywords.clear();
}

void SetKeyword(std::string keyword, std::string replacement) {
    State& state = TheState();
    std::scoped_lock lock(state.lock);
    state.keywords.insert_or_assign(std::move(keyword), std::move(replacement));
}

std::string Mask(std::string_view text) {
    State& state = TheState();
    std::string masked(text);
    {
        std::scoped_lock lock(state.lock);
        // Replacements run one after another, so a shorter keyword is also replaced inside the
        // text that a longer one put in.
        for (const auto& [keyword, replacement] : state.keywords) {
            masked = strings::ReplaceAll(masked, keyword, replacement);
        }
    }
    return strings::Contains(masked, "@") ? state.userPart.Replace(utf8::Repair(masked), "") : masked;
}

std::string StackTrace() {
    std::array<void*, 24> frames{};
    const int count = backtrace(frames.data(), frames.size());
    std::vector<std::string> lines;
    // Frame 0 is this function itself, which leaves at most 23 callers.
    for (int frame = 1; frame < count; ++frame) lines.push_back("  at " + DescribeFrame(frames[frame]));
    return fmt::to_string(fmt::join(lines, "\n"));
}

}  // namespace platform::slog
