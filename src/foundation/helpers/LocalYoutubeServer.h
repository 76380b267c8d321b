#pragma once

#include <string>
#include <utility>

/// How this run reaches its local YouTube server: the port that it listens on, and the secret without which it
/// answers nothing. Any thread.
namespace RidizuZO::LocalYoutubeServer {

/// The setting "YoutubeServerPort" until the server has been given a port of its own: another program of this user
/// may already hold that one.
int Port();
void SetPort(int port);

/// "http://localhost:{port}/".
std::string Address();

/// Made at random at the first call and kept only in memory for the run. It is handed to the server through its
/// environment (which only this user reads, unlike a command line) and never logged.
const std::string& Secret();

/// The header field that every request to the server carries.
std::pair<std::string, std::string> SecretHeader();

}  // namespace RidizuZO::LocalYoutubeServer
