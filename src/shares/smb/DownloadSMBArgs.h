#pragma once

#include <string>

namespace RidizuZO {

/// One file on an SMB server, and the login that reaches it.
struct DownloadSMBArgs {
    std::string host;  ///< The device id: an address, with its port if it has one.
    std::string username;
    std::string password;
    std::string path;  ///< Share, folders and file name, joined by backslashes.
};

}  // namespace RidizuZO
