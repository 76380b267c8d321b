#include "platform/system/Desktop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileIo.h"

namespace platform::desktop {
namespace {

/// The two letters of the region that a locale names, "en_GB.UTF-8" giving "GB"; empty when it names none, as "C".
std::string RegionOfLocale(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos || locale.size() < underscore + 3) return {};
    std::string region(locale.substr(underscore + 1, 2));
    if (!std::ranges::all_of(region, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) return {};
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

/// The country of the system's time zone, "Europe/Berlin" giving "DE", from the system's table of zones.
std::string RegionOfTimeZone() {
    std::string zone;
    if (const char* tz = std::getenv("TZ"); tz && *tz) zone = tz[0] == ':' ? tz + 1 : tz;
    if (zone.empty()) {
        std::error_code error;
        const std::string link = std::filesystem::read_symlink("/etc/localtime", error).string();
        if (const std::size_t at = link.find("zoneinfo/"); at != std::string::npos) zone = link.substr(at + 9);
    }
    if (zone.empty()) zone = platform::files::FirstLine("/etc/timezone");
    if (zone.empty()) return {};
    // Each line: the country's code, the coordinates and the zone, by tabs.
    const auto table = platform::files::Read("/usr/share/zoneinfo/zone.tab");
    if (!table) return {};
    std::istringstream lines(*table);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first != 2 || second == std::string::npos) continue;
        const std::size_t end = line.find('\t', second + 1);
        if (line.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1) == zone)
            return line.substr(0, 2);
    }
    return {};
}

}  // namespace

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

std::string Region() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            if (std::string region = RegionOfLocale(value); !region.empty()) return region;
        }
    }
    if (const char* languages = std::getenv("LANGUAGE")) {
        std::istringstream list(languages);
        for (std::string language; std::getline(list, language, ':');) {
            if (std::string region = RegionOfLocale(language); !region.empty()) return region;
        }
    }
    for (const char* settings : {"/etc/locale.conf", "/etc/default/locale"}) {
        std::istringstream lines(platform::files::Read(settings).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("LANG=")) continue;
            std::string value = line.substr(5);
            std::erase(value, '"');
            if (std::string region = RegionOfLocale(value); !region.empty()) return region;
        }
    }
    std::string region = RegionOfTimeZone();
    return region.empty() ? "US" : region;
}

}  // namespace platform::desktop
