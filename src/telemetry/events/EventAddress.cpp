#include "telemetry/events/EventAddress.h"

#include "foundation/ShareAddress.h"

namespace RidizuZO {

std::string WithoutLogins(std::string_view address) {
    // A share's address may put its dialect folder before the login, which only the share reader knows.
    if (const auto share = ShareAddress::Parse(address); share && share->credentials)
        return share->WithoutCredentials();
    std::string clean;
    std::size_t from = 0;
    for (std::size_t scheme = address.find("://"); scheme != std::string_view::npos;
         scheme = address.find("://", from)) {
        const std::size_t hostStart = scheme + 3;
        clean += address.substr(from, hostStart - from);
        const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
        const std::string_view authority = address.substr(hostStart, hostEnd - hostStart);
        // The last '@' of the authority ends the login, as a password may hold '@' unescaped.
        const std::size_t at = authority.rfind('@');
        from = at == std::string_view::npos ? hostStart : hostStart + at + 1;
    }
    clean += address.substr(from);
    return clean;
}

}  // namespace RidizuZO
