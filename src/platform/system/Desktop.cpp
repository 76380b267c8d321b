#include "platform/system/Desktop.h"

#include <array>
#include <cstdlib>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::desktop {

bool OpenUrl(std::string_view url) {
    // The opener would as readily run a local file, and some addresses come from servers.
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;

    std::string program = "xdg-open";
    std::string address(url);
    const std::array<char*, 3> arguments{program.data(), address.data(), nullptr};
    // Only the standard streams: sockets and files that libraries open without close-on-exec stay here.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;

    // It may live as long as the browser does.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

std::string MessageLocale() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string_view locale = value;
        return std::string(locale.substr(0, locale.find_first_of(".@:")));
    }
    return {};
}

}  // namespace platform::desktop
