#pragma once

#include <filesystem>
#include <map>
#include <string>

/// Runs a JavaScript program with Node.js in a child process that dies with ours: the stand-in for a runner library
/// that would run it inside this process. Any thread.
namespace RidizuZO::NodeRunner {

/// The descriptor under which the program finds the socket that it is given.
inline constexpr int GivenSocket = 3;
/// The descriptor from which the program reads the secret that it is given, to its end. A pipe, since a variable of
/// the environment stays readable in the process's /proc/PID/environ for as long as it runs.
inline constexpr int GivenSecret = 4;

/// Writes the program to `file` (readable by this user alone), runs it with these variables added to our
/// environment, and returns only when it ends: true when it exited with 0. "NodejsStart returned: {0}" is logged.
/// What the program prints goes to `logFile`. A `socket` that is not -1 is the program's as `GivenSocket`; it is
/// closed here in every case. A `secret` that is not empty is the program's to read from `GivenSecret`.
bool JsStart(const std::string& program, const std::filesystem::path& file,
             const std::map<std::string, std::string>& environment, const std::filesystem::path& logFile,
             int socket = -1, const std::string& secret = {});

}  // namespace RidizuZO::NodeRunner
