#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>

/// The requests that a PC server answers over HTTP, and the addresses of its files. Any thread.
namespace RidizuZO::PcServerApi {

/// Every request of the browser goes to this port, whatever port the device record names for pairing.
inline constexpr int Port = 8018;

/// Extra parameters of a node query: "localfs_path" or "relative_path".
using Parameters = std::map<std::string, std::string>;

/// The body of a node query, `query` being "children", "inner_files" or "info". Without parameters it carries
/// "parameters": null, as the server expects.
std::string NodeQuery(const std::string& id, const std::string& query,
                      const std::optional<Parameters>& parameters = {});

/// "http://ip:8018" and a path.
std::string Address(const std::string& ip, std::string_view path);
inline std::string NodeAddress(const std::string& ip) {
    return Address(ip, "/node_info");
}

/// Where a file on the PC is played and downloaded from: its path escaped whole, so that the query holds one
/// parameter however the path is spelt.
std::string FileAddress(const std::string& ip, std::string_view pcPath);

/// The body of the reply to a request with `body`, or to a GET when that is empty. Absent for every failure, which
/// is logged: an address that does not parse, no answer, a status outside 2xx.
std::future<std::optional<std::string>> FetchNodeInfoSync(std::string url, std::string body = {});

/// Whether a PC server answers at `ip`: it answers 400 to an empty question, which nothing else does. Blocks.
bool IsPcServer(const std::string& ip);

/// Whether an address that a PC hands over may go to the player: http or https only.
bool IsPlayableAddress(std::string_view url);

}  // namespace RidizuZO::PcServerApi
