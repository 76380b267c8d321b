/*
 * Finds a header field by a linear scan that compares names letter by letter in lower case, and
 * returns a copy of its value.
 */
#include "platform/net/HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    for (const auto& [field, value] : headers) {
        if (std::ranges::equal(field, name, {}, lower, lower)) return value;
    }
    return std::nullopt;
}

}  // namespace platform
