/*
 * Passes text to and from the installed desktop functions, or keeps it in a buffer of its own
 * while there are none.
 */
#include "platform/system/Clipboard.h"

namespace platform::clipboard {
namespace {

std::string ownBuffer;
std::function<std::string()> desktopGet;
std::function<void(std::string_view)> desktopSet;

}  // namespace

std::string Get() {
    return desktopGet ? desktopGet() : ownBuffer;
}

void Set(std::string_view text) {
    if (desktopSet) return desktopSet(text);
    ownBuffer = text;
}

// Get and Set each test only their own function, so give both or neither.
void Install(std::function<std::string()> get, std::function<void(std::string_view)> set) {
    desktopGet = std::move(get);
    desktopSet = std::move(set);
}

}  // namespace platform::clipboard
