/*
 * Filters log lines by level and sends them to the console, the file or both. Log, Note and
 * LogStaticForCPP end in Write, which drops a line less urgent than _mostVerbose before any work
 * is done. SetCurrentLogLevel moves that limit together with the file's filter. The limit is
 * static, so lines can be written before the component wakes and after it is destroyed. SetKeyword
 * registers words to be masked, and Encrypt masks a single value for its caller.
 */
#include "foundation/LogHelper.h"

#include <algorithm>

#include "foundation/helpers/Paths.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"
#include "platform/core/Ticks.h"
#include "platform/core/Utf8.h"
#include "platform/native/log/Slog.h"

namespace RidizuZO {
namespace {

// As long as an MD5 digest in hex, so a longer keyword still gets the whole digest by default.
constexpr std::size_t MaxReplacementLength = 32;

// Null means that the level has no filter of its own, and SetCurrentLogLevel then leaves the file
// as it is.
const char* FilterOf(LogLevel level) {
    switch (level) {
        case LogLevel::None: return "all=no";
        case LogLevel::Error: return "all=error";
        case LogLevel::Warning: return "all=warn";
        case LogLevel::Info: return "all=info";
        default: return nullptr;
    }
}

/// At the first start this takes over the on/off switch of older versions.
LogLevel StoredLevel() {
    if (!preferences::HasKey(PlayerPrefsSetting::GetUserLogLevel.key)) {
        // With no switch stored either, the default 1 counts as on and gives Warning.
        const bool wasOn = preferences::GetInt("LogLevel", 1) != 0;
        PlayerPrefsSetting::SetUserLogLevel(fmt::underlying(wasOn ? LogLevel::Warning : LogLevel::None));
    }
    return static_cast<LogLevel>(PlayerPrefsSetting::GetUserLogLevel());
}

bool IsTooShort(std::string_view keyword) {
    return utf8::Length(keyword) < LogHelper::MinKeywordLength;
}

}  // namespace

void LogHelper::SingletonAwake() {
    SetCurrentLogLevel(StoredLevel());
    CoroutineManager::Initial();
}

void LogHelper::SingletonDestroy() {
    // The worker stops while the file is still open, and the last line has to come before
    // Terminate closes the log.
    CoroutineManager::Final();
    Log("ApplicationQuit");
    slog::Terminate();
    // Later errors and warnings still pass IsWanted and so reach the console.
    _mostVerbose = LogLevel::Warning;
}

void LogHelper::OnApplicationQuit() {
    // As a warning, so that the default level keeps it.
    Note("ApplicationQuit", LogLevel::Warning);
}

void LogHelper::Log(std::string_view text, LogLevel level) {
    Write(text, level, false);
}

void LogHelper::Note(std::string_view text, LogLevel level) {
    Write(text, level, true);
}

void LogHelper::Write(std::string_view text, LogLevel level, bool isNote) {
    static const slog::Logger logger("zorvix");
    if (!IsWanted(level)) return;

    const bool echoes = level == LogLevel::Error || level == LogLevel::Warning;
    // A note is no fault, so the console gets it as information whatever its level.
    if (echoes && isNote) {
        console::Info(slog::Mask(text));
    } else if (level == LogLevel::Error) {
        console::Error(slog::Mask(text));
    } else if (level == LogLevel::Warning) {
        console::Warning(slog::Mask(text));
    }
    if (level == LogLevel::Error) {
        return logger.Write(fmt::underlying(level), fmt::format("{} ## \n{}", text, slog::StackTrace()));
    }
    logger.Write(fmt::underlying(level), text);
}

void LogHelper::LogStaticForCPP(const char* text, int level) noexcept {
    // An exception leaving this noexcept function would end the process, hence the guard. Null
    // text becomes an empty line.
    console::Guard([&] { Log(text ? text : "", static_cast<LogLevel>(level)); });
}

void LogHelper::SetCurrentLogLevel(LogLevel level) {
    // Written before the change, so the old limit decides whether this line appears.
    ErrorNote("SetLogLevel From: {} to: {}", _currentLogLevel, level);
    _currentLogLevel = level;
    if (const char* filter = FilterOf(level)) {
        if (!slog::SetOption(filter, LogPath())) console::Warning("The log file cannot be opened");
        // Even at None the limit stays at Warning: the file's filter drops such lines, but the
        // console still needs them.
        _mostVerbose = std::max(level, LogLevel::Warning);
    }
}

std::string LogHelper::LogPath() {
    return HelperScript::GetLogFolderPath() + ticks::Format(ticks::LocalNow(), "/zorvix_%Y%m%d.log");
}

int LogHelper::SetKeyword(std::string_view keyword, std::optional<std::string> replacement) {
    if (IsTooShort(keyword)) return -1;
    if (!replacement) replacement = crypto::ToHex(crypto::Md5(keyword));
    // Given replacements are cut as well: "secret" with "hidden-word" is masked as "hidden", six
    // characters for six.
    const std::size_t length = std::min(utf8::Length(keyword), MaxReplacementLength);
    slog::SetKeyword(std::string(keyword), std::string(utf8::Substring(*replacement, 0, length)));
    return 0;
}

int LogHelper::SetKeywords(std::span<const std::string> keywords, std::span<const std::string> replacements) {
    // Checked before the first word is registered, so -1 means that none was. An empty list is
    // refused too.
    if (keywords.empty() || std::ranges::any_of(keywords, IsTooShort)) return -1;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (i < replacements.size() && !replacements[i].empty()) {
            slog::SetKeyword(keywords[i], replacements[i]);
        } else {
            SetKeyword(keywords[i]);
        }
    }
    return 0;
}

std::string LogHelper::Encrypt(std::string_view secret) {
    const std::size_t length = utf8::Length(secret);
    // At most a third shows at each end, so the count of stars cannot go below zero: "hello" gives
    // "h***o", and two characters or fewer give stars alone.
    const std::size_t shown = std::min<std::size_t>(length / 3, 2);
    return fmt::format("{}{}{}", utf8::Substring(secret, 0, shown), std::string(length - 2 * shown, '*'),
                       utf8::Substring(secret, length - shown));
}

}  // namespace RidizuZO
