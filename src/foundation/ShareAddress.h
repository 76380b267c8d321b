#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RidizuZO {

/// The address of a file or folder on an SMB or WebDAV server, taken apart. Any thread.
///
///     smb://[vDIALECT/][USER:PASSWORD@]HOST[:PORT][/PATH]
///     http[s]://[USER:PASSWORD@]HOST[:PORT][/PATH]
///
/// Stored addresses carry no credentials. Those made for a request do, unescaped, and so do rows that older versions
/// wrote. Nothing is percent-decoded.
struct ShareAddress {
    struct Credentials {
        std::string user;
        std::string password;
    };

    std::string scheme;   ///< "smb", "http" or "https".
    std::string dialect;  ///< The digits of the dialect folder, such as "302"; empty when there is none.
    std::optional<Credentials> credentials;
    std::string host;
    std::optional<int> port;
    std::string path;  ///< Without the '/' before it.

    static std::optional<ShareAddress> Parse(std::string_view address);

    bool IsSmb() const { return scheme == "smb"; }

    /// With the port only if the address names one: the id of an SMB device.
    std::string HostAndPort() const;

    /// The port, or else the scheme's own.
    int EffectivePort() const;

    /// The address as it may be stored and logged.
    std::string WithoutCredentials() const;

    /// The address for one request. Never store or log it.
    std::string WithCredentials(std::string_view user, std::string_view password) const;
};

/// What the SMB library needs to delete a file.
struct DeleteSMBArgs {
    std::string host;  ///< With its port, if it has one.
    std::string username;
    std::string password;
    std::string path;  ///< With '\' between its parts.
    bool isDir = false;
};

namespace HelperScript {

/// Throws std::invalid_argument unless this is the SMB address of a file. Credentials that it lacks stay empty.
DeleteSMBArgs ParseDeleteSMBArgs(std::string_view address);

}  // namespace HelperScript
}  // namespace RidizuZO
