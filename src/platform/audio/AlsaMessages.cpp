#include "platform/audio/AlsaMessages.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include <alsa/asoundlib.h>
#include <fmt/format.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

// A caller that fails tells the user itself, and ALSA's own account of why is only of use in the log.
__attribute__((format(printf, 5, 6))) void Report(const char* file, int line, const char* function, int error,
                                                  const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    std::string message = fmt::format("ALSA {}:{} {}: {}", file, line, function, text.data());
    if (error != 0) message += fmt::format(" ({})", snd_strerror(error));
    console::Info(message);
}

}  // namespace

void RouteAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(Report); });
}

}  // namespace platform
