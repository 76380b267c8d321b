#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// The header fields of a request or an answer: name and value, in the order in which they travel.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The value of the first field of that name, whatever its letter case.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

}  // namespace platform
