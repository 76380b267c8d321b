#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// The log, which every class writes to:
///
///     LogHelper::Info("Load Local Video: {}", path);
///
/// Writing is for any thread at any time. Errors and warnings always reach the console; while the component lives,
/// lines that pass the user's level reach the dated file too, errors with a stack trace. A line that goes nowhere
/// is not even formatted. Everywhere, registered keywords are masked and addresses lose their user and password.
///
/// The component also starts and stops the worker of CoroutineManager.
class LogHelper final : public SceneSingleton<LogHelper> {
public:
    /// Writes the text as it stands, braces and all.
    static void Log(std::string_view text, LogLevel level = LogLevel::Info);

    template <class... Args>
    static void LogFormat(LogLevel level, fmt::format_string<Args...> format, Args&&... arguments) {
        if (IsWanted(level)) Log(fmt::vformat(format, fmt::make_format_args(arguments...)), level);
    }

    template <LogLevel Level>
    struct Writer {
        template <class... Args>
        void operator()(fmt::format_string<Args...> format, Args&&... arguments) const {
            LogFormat<Args...>(Level, format, std::forward<Args>(arguments)...);
        }
    };
    static constexpr Writer<LogLevel::Error> Error{};
    static constexpr Writer<LogLevel::Warning> Warning{};
    static constexpr Writer<LogLevel::Info> Info{};
    static constexpr Writer<LogLevel::Debug> Debug{};

    /// A line that the file keeps at a warning's or an error's level, so that the default level keeps it, but that
    /// reports nothing wrong, as the start-up report does: the terminal shows it only when asked for everything.
    static void Note(std::string_view text, LogLevel level);
    template <LogLevel Level>
    struct NoteWriter {
        template <class... Args>
        void operator()(fmt::format_string<Args...> format, Args&&... arguments) const {
            if (IsWanted(Level)) Note(fmt::vformat(format, fmt::make_format_args(arguments...)), Level);
        }
    };
    static constexpr NoteWriter<LogLevel::Error> ErrorNote{};
    static constexpr NoteWriter<LogLevel::Warning> WarningNote{};

    /// For skipping arguments that are costly to work out.
    static bool IsWanted(LogLevel level) { return level <= _mostVerbose.load(std::memory_order_relaxed); }

    /// The entry for C code, whose level is a LogLevel's number.
    using LogStaticDelegate = void (*)(const char* text, int level);
    static void LogStaticForCPP(const char* text, int level) noexcept;

    /// Main thread. None, Error, Warning and Info filter the file, and move it to today's; any other is only kept.
    LogLevel CurrentLogLevel() const { return _currentLogLevel; }
    void SetCurrentLogLevel(LogLevel level);

    /// Today's log file, in a folder that is made when missing.
    static std::string LogPath();

    /// Masks a word in every later line, by default with the start of its MD5 digest. Returns 0, or -1 for a word
    /// of fewer than `MinKeywordLength` characters.
    static int SetKeyword(std::string_view keyword, std::optional<std::string> replacement = std::nullopt);

    /// The same for several, where an empty or missing replacement is the default. One short word refuses them all.
    static int SetKeywords(std::span<const std::string> keywords, std::span<const std::string> replacements = {});
    static constexpr std::size_t MinKeywordLength = 4;

    /// A secret as a line may show it: "pa****rd".
    static std::string Encrypt(std::string_view secret);

private:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    /// The process ends without destroying anything, so the mark of an orderly end is written here; the next
    /// start's log upload looks for it.
    void OnApplicationQuit() override;

    static void Write(std::string_view text, LogLevel level, bool isNote);

    static inline std::atomic<LogLevel> _mostVerbose = LogLevel::Warning;
    LogLevel _currentLogLevel = LogLevel::Fatal;
};

}  // namespace RidizuZO
