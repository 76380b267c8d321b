/*
 * Collects the machine's description afresh at each call, from the kernel's own calls and from
 * small system files that `Lookup` searches with a pattern.
 */
#include "platform/system/SystemInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/core/Crypto.h"
#include "platform/core/FileIo.h"
#include "platform/core/Pattern.h"

namespace platform {
namespace {

/// The first group of the first match in a file.
std::string Lookup(const char* file, const char* expression) {
    const auto match = Pattern(expression).Find(files::Read(file).value_or(""));
    // A file that cannot be read is searched as empty text, so it too ends as "unknown".
    return match ? (*match)[1] : "unknown";
}

}  // namespace

SystemInfo SystemInfo::Read() {
    utsname kernel{};
    uname(&kernel);
    const std::string distribution = Lookup("/etc/os-release", R"re(PRETTY_NAME="?([^"\n]+))re");
    // Memory is pages times page size, shifted from bytes to mebibytes: 4194304 pages of 4096
    // bytes give 16384. The identifier is cut from a hash, so the machine's own ID is not shown.
    return {
        .deviceName = kernel.nodename,
        .deviceModel = Lookup("/sys/class/dmi/id/product_name", "(.+)"),
        .uniqueIdentifier = crypto::ToHex(crypto::Sha256("zorvix" + Lookup("/etc/machine-id", "(.+)")).substr(0, 16)),
        .operatingSystem = fmt::format("{}, {} {} {}", distribution, kernel.sysname, kernel.release, kernel.machine),
        .processor = Lookup("/proc/cpuinfo", R"(model name\s*: (.+))"),
        .memoryMegabytes = sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20,
    };
}

}  // namespace platform
